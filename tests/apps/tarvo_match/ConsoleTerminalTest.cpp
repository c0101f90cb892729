// Drives the console match that "./tarvo play" starts (a person against the delayed random brain) in a
// real pseudo-terminal, as a person would: reads up to each prompt, types a line, reads again.

#include <chrono>
#include <csignal>
#include <cstring>
#include <pty.h>
#include <regex>
#include <poll.h>
#include <string>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "support/ChildProcess.h"

namespace {

class Terminal {
 public:
  // Starts build/bin/tarvo_match with the arguments in a new pseudo-terminal.
  explicit Terminal(const std::vector<std::string>& p_arguments) {
    const std::string program = std::string(ZLM_BIN_DIR) + "/tarvo_match";
    std::vector<std::string> words{program};
    words.insert(words.end(), p_arguments.begin(), p_arguments.end());
    winsize size{};
    size.ws_row = 50;
    size.ws_col = 160;
    m_child = forkpty(&m_master, nullptr, nullptr, &size);
    if (m_child == 0) {
      std::vector<char*> argv = ZlmTest::CStringArray(words);
      execv(program.c_str(), argv.data());
      _exit(127);
    }
  }
  ~Terminal() {
    if (m_child > 0 && !m_exited) {
      kill(m_child, SIGKILL);
      waitpid(m_child, nullptr, 0);
    }
    if (m_master >= 0) close(m_master);
  }

  bool Started() const { return m_child > 0 && m_master >= 0; }

  // Reads until the screen shows p_text after what was read before; false after p_limit without it (a
  // guard against a hung program, not a pacing wait: the read returns as soon as the text is there).
  bool ReadUntil(const std::string& p_text, std::chrono::seconds p_limit = std::chrono::seconds(60)) {
    const auto deadline = std::chrono::steady_clock::now() + p_limit;
    for (;;) {
      const auto found = m_screen.find(p_text, m_mark);
      if (found != std::string::npos) {
        m_mark = found + p_text.size();
        return true;
      }
      const auto left =
          std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
      if (left.count() <= 0 || !ReadSome(static_cast<int>(left.count()))) return false;
    }
  }

  void Type(const std::string& p_line) {
    const std::string text = p_line + "\n";
    ASSERT_EQ(write(m_master, text.data(), text.size()), static_cast<ssize_t>(text.size()));
  }
  // The end-of-file key of the terminal.
  void TypeEndOfInput() {
    const char eof = 4;
    ASSERT_EQ(write(m_master, &eof, 1), 1);
  }

  // Reads to the end and returns the exit code (-1 when it did not exit by itself in time).
  int Wait(std::chrono::seconds p_limit = std::chrono::seconds(60)) {
    const auto deadline = std::chrono::steady_clock::now() + p_limit;
    while (std::chrono::steady_clock::now() < deadline) {
      int status = 0;
      if (waitpid(m_child, &status, WNOHANG) == m_child) {
        m_exited = true;
        while (ReadSome(0)) {}
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
      }
      ReadSome(100);
    }
    return -1;
  }

  const std::string& Screen() const { return m_screen; }
  // What was read since the last prompt looked for, up to the one just found.
  std::string Between(std::size_t p_from, std::size_t p_to) const { return m_screen.substr(p_from, p_to - p_from); }
  std::string Since(std::size_t p_at) const { return m_screen.substr(p_at); }
  std::size_t Mark() const { return m_mark; }

 private:
  bool ReadSome(int p_milliseconds) {
    pollfd poller{m_master, POLLIN, 0};
    if (poll(&poller, 1, p_milliseconds) <= 0) return false;
    char bytes[4096];
    const ssize_t count = read(m_master, bytes, sizeof bytes);
    if (count <= 0) return false;
    // The terminal ends lines with a carriage return too; the screen keeps plain line breaks.
    for (ssize_t i = 0; i < count; ++i)
      if (bytes[i] != '\r') m_screen += bytes[i];
    return true;
  }

  int m_master = -1;
  pid_t m_child = -1;
  bool m_exited = false;
  std::string m_screen;
  std::size_t m_mark = 0;
};

TEST(ConsolePlayerTest, PlaysMovesAndAsksAgainAfterAMalformedLine) {
  // The arguments "./tarvo play" gives, with a fixed seed.
  Terminal terminal({"--seat1", "human", "--seat2", "delayed:random", "--seed", "11"});
  ASSERT_TRUE(terminal.Started());

  // Three monument picks, each answered at its prompt; the computer picks in between.
  for (int pick = 0; pick < 3; ++pick) {
    ASSERT_TRUE(terminal.ReadUntil("=== Player, your turn: draft a monument ===")) << terminal.Screen();
    ASSERT_TRUE(terminal.ReadUntil("Player> ")) << terminal.Screen();
    terminal.Type("1");
    ASSERT_TRUE(terminal.ReadUntil(": Player drafts ")) << terminal.Screen();
  }

  // A malformed line: a clear message, then the same prompt, and the order still open.
  ASSERT_TRUE(terminal.ReadUntil("Player> ")) << terminal.Screen();
  const std::size_t before = terminal.Mark();
  terminal.Type("draft the shiny one");
  ASSERT_TRUE(terminal.ReadUntil("Cannot read your input: write it \"draft N\" with one number"))
      << terminal.Since(before);
  ASSERT_TRUE(terminal.ReadUntil("Player> ")) << terminal.Since(before);
  EXPECT_EQ(terminal.Since(before).find(": Player drafts "), std::string::npos);
  terminal.Type("draft 1");
  ASSERT_TRUE(terminal.ReadUntil(": Player drafts ")) << terminal.Since(before);

  // The end of input at a prompt ends the match cleanly.
  ASSERT_TRUE(terminal.ReadUntil("Player> ")) << terminal.Screen();
  terminal.TypeEndOfInput();
  EXPECT_EQ(terminal.Wait(), 5) << terminal.Screen();
  EXPECT_NE(terminal.Screen().find("The input ended before the match was over"), std::string::npos);
}

// A pattern whose spaces match any run of blanks and line breaks: told lines wrap at the terminal's width.
std::regex Loose(const std::string& p_pattern) {
  std::string pattern;
  for (const char c : p_pattern) pattern += c == ' ' ? std::string(R"(\s+)") : std::string(1, c);
  return std::regex(pattern);
}

// The move a person would pick from the screen before the prompt: a card its chain makes free, else a
// red card, else a monument, else any build, else the first move.
std::string Pick(const std::string& p_screen, std::string& o_chainCard) {
  const std::string moves = p_screen.substr(p_screen.rfind("Legal moves:"));
  const std::regex moveLine(R"(\n  (\d+)\) ([^\n]*))");
  std::vector<std::pair<std::string, std::string>> listed;
  for (auto it = std::sregex_iterator(moves.begin(), moves.end(), moveLine); it != std::sregex_iterator(); ++it)
    listed.emplace_back((*it)[1], (*it)[2]);
  std::smatch found;
  for (const auto& [number, text] : listed)
    if (text.rfind("build card", 0) == 0 &&
        std::regex_search(text, found, std::regex(R"(\((.*), free \(chain from (.*)\)\)$)"))) {
      o_chainCard = found[1];
      return number;
    }
  o_chainCard.clear();
  for (const auto& [number, text] : listed)
    if (std::regex_search(text, found, std::regex(R"(^build card (\d+) )")) &&
        p_screen.find("\n[" + std::string(found[1]) + "] ") != std::string::npos &&
        std::regex_search(p_screen, std::regex("\\n\\[" + std::string(found[1]) + "\\] [^\\n]*\\(red\\)")))
      return number;
  for (const auto& [number, text] : listed)
    if (text.rfind("monument", 0) == 0) return number;
  for (const auto& [number, text] : listed)
    if (text.rfind("build card", 0) == 0) return number;
  return "1";
}

// A whole seeded match at the terminal, against the random brain: a card its chain link makes free is
// offered free and built without a coin paid, and the match tells the looting of coins, a player playing
// again and the end of each age with who chooses who starts the next.
TEST(ConsolePlayerTest, AWholeMatchTellsChainsLootingPlayAgainAndTheEndOfEachAge) {
  Terminal terminal({"--seat1", "human", "--seat2", "random", "--seed", "1"});
  ASSERT_TRUE(terminal.Started());
  int chainBuilds = 0;
  for (int turn = 0; turn < 200; ++turn) {
    const std::size_t from = terminal.Mark();
    if (!terminal.ReadUntil("Player> ")) break;
    const std::string screen = terminal.Between(from, terminal.Mark());
    std::string chainCard;
    terminal.Type(Pick(screen, chainCard));
    if (chainCard.empty()) continue;
    // The free build's own lines, up to the next move: through the chain, and no payment.
    const std::size_t at = terminal.Mark();
    ASSERT_TRUE(terminal.ReadUntil(": Player builds " + chainCard + "\n")) << terminal.Since(at);
    ASSERT_TRUE(terminal.ReadUntil("\nmove ")) << terminal.Since(at);
    const std::string told = terminal.Since(at);
    EXPECT_TRUE(std::regex_search(told, Loose("\n  Player builds it free, through the chain from "))) << told;
    EXPECT_FALSE(std::regex_search(told, Loose("\n  Player pays "))) << told;
    ++chainBuilds;
  }
  EXPECT_EQ(terminal.Wait(), 0) << terminal.Screen().substr(terminal.Screen().size() - 2000);
  const std::string& screen = terminal.Screen();
  EXPECT_GT(chainBuilds, 0);
  EXPECT_TRUE(
      std::regex_search(screen, Loose(R"(\n  (Player|Opponent) loses \d+ coins?: the pawn entered a looting zone\.)")));
  EXPECT_TRUE(std::regex_search(screen, Loose(R"(\n  (Player|Opponent) plays again\.)")));
  for (const char* age : {"1", "2"}) {
    EXPECT_TRUE(
        std::regex_search(screen, Loose(std::string(R"(\nEnd of age )") + age +
                                        R"(: [^;]*; points so far: Player \d+ points?, Opponent \d+ points?\.)")))
        << age;
    EXPECT_TRUE(std::regex_search(screen, Loose(std::string(R"(\n(Player|Opponent) chooses who starts age )") +
                                                std::to_string(std::stoi(age) + 1) + ": ")))
        << age;
  }
  EXPECT_NE(screen.find("game over after "), std::string::npos);
}

}  // namespace

namespace {

// What a person types while the computer thinks is dropped with one line, not played at the next order;
// a move typed at a tip's question is kept for the order instead of answering the tip.
TEST(ConsolePlayerTest, InputOutOfTurnIsDroppedAndATipPromptKeepsAMove) {
  Terminal terminal({"--mode", "vsComputerEasy", "--seat1", "human", "--seat2", "delayed:random:1", "--seed", "4"});
  ASSERT_TRUE(terminal.Started());
  // The draft (the computer, the person twice, the computer): the person's two picks, then a line typed
  // while the computer takes its second to pick.
  for (int pick = 0; pick < 2; ++pick) {
    ASSERT_TRUE(terminal.ReadUntil("Guest> ")) << terminal.Screen();
    terminal.Type("1");
  }
  ASSERT_TRUE(terminal.ReadUntil("move 3: Guest drafts ")) << terminal.Screen();
  terminal.Type("2");
  ASSERT_TRUE(terminal.ReadUntil("Not your turn: \"2\" was dropped.")) << terminal.Screen();
  const std::size_t dropped = terminal.Mark();
  ASSERT_TRUE(terminal.ReadUntil("Guest> ")) << terminal.Since(dropped);
  terminal.Type("1");
  ASSERT_TRUE(terminal.ReadUntil(": Guest drafts ")) << terminal.Since(dropped);
  // Answer every order with the first move; at the first tip's question, type the move instead.
  bool tipSeen = false;
  for (int turn = 0; turn < 60 && !tipSeen; ++turn) {
    const std::size_t from = terminal.Mark();
    ASSERT_TRUE(terminal.ReadUntil("> ")) << terminal.Since(from);
    const std::string asked = terminal.Since(from);
    tipSeen = asked.find("[tip] Enter: hide") != std::string::npos;
    terminal.Type("1");
    if (!tipSeen) continue;
    // The line goes to the order: the seat's prompt, then the move, with no error between.
    const std::size_t at = terminal.Mark();
    ASSERT_TRUE(terminal.ReadUntil("move ")) << terminal.Since(at);
    ASSERT_TRUE(terminal.ReadUntil(": Guest ")) << terminal.Since(at);
    EXPECT_EQ(terminal.Since(at).find("Cannot read"), std::string::npos) << terminal.Since(at);
    EXPECT_EQ(terminal.Since(at).find("Not your turn"), std::string::npos) << terminal.Since(at);
  }
  EXPECT_TRUE(tipSeen) << terminal.Screen().substr(terminal.Screen().size() > 3000 ? terminal.Screen().size() - 3000
                                                                                   : 0);
  terminal.TypeEndOfInput();
  EXPECT_EQ(terminal.Wait(), 5);
  EXPECT_TRUE(std::regex_search(
      terminal.Screen(),
      Loose(
          R"(The input ended before the match was over, after \d+ moves; points so far: Guest \d+ points?, Apprentice \d+ points?\.)")));
}

}  // namespace
