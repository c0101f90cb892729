// What the console shows against what the match does: every cost it prints is what paying takes, and
// the layout it draws is the pyramid the rules use, within the terminal's width, numbered for the age.
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ConsoleBoard.h"
#include "ConsoleText.h"
#include "ContentOptions.h"
#include "MatchRunner.h"
#include "game/model/BoardCardsContainer.h"
#include "game/model/CardElement.h"
#include "game/model/CardSlot.h"
#include "game/model/CardsPyramid.h"
#include "game/model/GameAccessors.h"
#include "game/model/ObelonElement.h"
#include "game/model/PlayerResources.h"
#include "game/model/PlayerSO.h"
#include "game/model/PlayersControllerSO.h"
#include "platform/engine/AssetDatabase.h"
#include "platform/engine/Engine.h"

namespace Tarvo {
namespace {

class ConsoleMatchTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    Zelmor::Engine::Engine::Boot(Zelmor::Engine::EngineConfig::Headless("tarvo_console_match"),
                                 std::vector<std::string>{});
  }
  static void TearDownTestSuite() { Zelmor::Engine::Engine::Shutdown(); }
  static MatchOptions Options() { return ContentMatchOptions(); }
  static int Run(const MatchOptions& p_options, const MoveCheck& p_check, std::string* o_out = nullptr) {
    std::ostringstream out, err;
    const int code = RunMatches(
        p_options, out, err, [] { Zelmor::Engine::Engine::RunFrame(); }, nullptr, p_check);
    if (o_out != nullptr) *o_out = out.str();
    return code;
  }
};

std::size_t WidestLine(const std::string& p_text) {
  std::istringstream lines(p_text);
  std::size_t widest = 0;
  for (std::string line; std::getline(lines, line);) widest = std::max(widest, DisplayWidth(line));
  return widest;
}

// Over seeded matches, after every move, each card the layout offers and each monument still to build
// costs, for each side, exactly what paying it takes from that side; a card a chain link makes free is
// shown free and names the card that gave the link.
TEST_F(ConsoleMatchTest, EveryShownCostIsWhatPayingTakes) {
  int paid = 0, chained = 0, fixed = 0, raised = 0, monuments = 0;
  std::vector<std::string> faults;
  MatchOptions options = Options();
  options.games = 24;
  options.seed = 300;
  const auto check = [&](int p_move, Zelmor::Engine::AssetDatabase& p_db) {
    auto* players = p_db.Get<PlayersControllerSO>("players/controller");
    auto* accessors = p_db.Get<GameAccessors>("model/accessors");
    const CardsPyramid* pyramid = accessors->BoardCards()->CardsPyramid();
    for (PlayerSO* player : {players->Player(), players->Opponent()}) {
      auto fault = [&](const std::string& p_what) {
        if (faults.size() < 10)
          faults.push_back("move " + std::to_string(p_move) + ", " + player->Pseudo() + ": " + p_what);
      };
      // Pays and gives the coins back; the check changes nothing.
      auto pays = [&](const ShownCost& p_cost, auto* p_element, const std::string& p_name) {
        const int before = player->Gold();
        if (before < p_cost.coins) return;
        player->Pay(p_element);
        const int taken = before - player->Gold();
        player->AddGold(taken);
        if (taken != p_cost.coins)
          fault(p_name + " shows " + std::to_string(p_cost.coins) + ", paying takes " + std::to_string(taken));
        const std::string text = CostText(p_cost, player);
        if (p_cost.coins > 0 && text.rfind(std::to_string(p_cost.coins) + " coin", 0) != 0)
          fault(p_name + ": \"" + text + "\"");
        for (const auto& bought : p_cost.purchase.ResourcesToBuy()) {
          const PlayerResources::ResourceCost rule = player->Resources()->GetResourceCostStruct(bought.Resource);
          if (rule.Fixed) {
            ++fixed;
            if (text.find("(fixed)") == std::string::npos) fault(p_name + " bought at a fixed price: \"" + text + "\"");
          } else if (bought.Cost > rule.BaseCost) {
            ++raised;
            const std::string why =
                "(" + std::to_string(rule.BaseCost) + " + " + std::to_string(bought.Cost - rule.BaseCost) + ")";
            if (text.find(why) == std::string::npos) fault(p_name + " bought dearer: \"" + text + "\" lacks " + why);
          }
        }
        ++paid;
      };
      if (pyramid != nullptr)
        for (CardElement* card : pyramid->PlayableCards()) {
          const ShownCost cost = CardCostFor(player, card);
          if (cost.link != nullptr) {
            ++chained;
            if (!player->HasChainLink(card->LinkCost()) || cost.coins != 0 || cost.linkCard == nullptr ||
                cost.linkCard->ChainLink() != card->LinkCost())
              fault(card->Name() + ": a chain build that the rules would not give for free");
            const std::string text = CostText(cost, player);
            if (text != "free (chain from " + DisplayName(cost.linkCard) + ")")
              fault(card->Name() + ": \"" + text + "\"");
            continue;
          }
          if (card->LinkCost() != nullptr && player->HasChainLink(card->LinkCost()))
            fault(card->Name() + ": chain not shown");
          pays(cost, card, card->Name());
        }
      for (ObelonElement* obelon : player->Obelons()) {
        if (obelon == nullptr || obelon->IsBuild()) continue;
        ++monuments;
        pays(ObelonCostFor(player, obelon), obelon, obelon->Name());
      }
    }
  };
  ASSERT_EQ(Run(options, check), k_exitOk);
  EXPECT_TRUE(faults.empty()) << faults.size() << " faults, first: " << faults.front();
  // The matches held every kind of cost.
  EXPECT_GT(paid, 1000);
  EXPECT_GT(chained, 10);
  EXPECT_GT(fixed, 10);
  EXPECT_GT(raised, 100);
  EXPECT_GT(monuments, 100);
}

// Each age's layout drawn as its pyramid: every covering card half a card to the side of each card it
// covers and a row nearer the front; numbers 1 to 20 in reading order; every line within 80 columns,
// and within a narrow terminal each card whole on some line.
TEST_F(ConsoleMatchTest, TheLayoutsAreDrawnAsTheirPyramidsWithinTheWidth) {
  Zelmor::Engine::AssetDatabase db;
  MatchOptions options = Options();
  options.games = 1;
  options.seed = 5;
  std::map<std::string, std::vector<LayoutCell>> layouts;
  std::map<std::string, std::string> drawings;
  const auto check = [&](int, Zelmor::Engine::AssetDatabase& p_db) {
    for (const char* id : {"layouts/ageI", "layouts/ageII", "layouts/ageIII"}) {
      const auto* pyramid = p_db.Get<CardsPyramid>(id);
      ASSERT_NE(pyramid, nullptr) << id;
      if (layouts.count(id) != 0) continue;
      layouts[id] = LayoutCells(*pyramid);
      for (std::size_t width : {80u, 30u})
        drawings[std::string(id) + " " + std::to_string(width)] = LayoutText(*pyramid, width);
      const std::vector<LayoutCell>& cells = layouts[id];
      ASSERT_EQ(cells.size(), pyramid->Slots().size()) << id;
      std::map<std::size_t, LayoutCell> bySlot;
      std::set<int> numbers;
      for (std::size_t i = 0; i < cells.size(); ++i) {
        bySlot[cells[i].slot] = cells[i];
        numbers.insert(cells[i].number);
        if (i > 0) {
          const LayoutCell& previous = cells[i - 1];
          EXPECT_TRUE(previous.row < cells[i].row ||
                      (previous.row == cells[i].row && previous.halfColumn + 2 <= cells[i].halfColumn))
              << id << ": number " << cells[i].number << " out of reading order";
        }
      }
      EXPECT_EQ(numbers.size(), cells.size());
      EXPECT_EQ(*numbers.begin(), 1);
      EXPECT_EQ(*numbers.rbegin(), static_cast<int>(cells.size()));
      for (std::size_t s = 0; s < pyramid->Slots().size(); ++s)
        for (const int32_t index : pyramid->Slots()[s]->IndexRecouvre()) {
          const auto c = static_cast<std::size_t>(index);
          EXPECT_GT(bySlot[s].row, bySlot[c].row) << id << ": slot " << s << " over " << c;
          EXPECT_EQ(std::abs(bySlot[s].halfColumn - bySlot[c].halfColumn), 1) << id << ": slot " << s << " over " << c;
        }
    }
  };
  ASSERT_EQ(Run(options, check), k_exitOk);
  ASSERT_EQ(layouts.size(), 3u);
  for (const auto& [name, text] : drawings) {
    const std::size_t width = name.back() == '0' && name[name.size() - 2] == '8' ? 80 : 30;
    EXPECT_LE(WidestLine(text), width) << name << "\n" << text;
    // Every card whole on some line: twenty cells, each a number, a bracketed or marked number, or "--".
    int cells = 0;
    std::istringstream words(text);
    for (std::string word; words >> word;)
      if (word == "--" || word.find_first_not_of("[]#0123456789") == std::string::npos) ++cells;
    EXPECT_EQ(cells, 20) << name << "\n" << text;
  }
}

// In play, each card keeps its number for the whole age, and the whole board, every age, fits 80 columns.
TEST_F(ConsoleMatchTest, CardNumbersStayForTheAgeAndTheBoardFitsTheWidth) {
  MatchOptions options = Options();
  options.games = 3;
  options.seed = 21;
  std::map<const CardElement*, int> numbers;
  int age = 0, checked = 0;
  std::set<int> ages;
  std::vector<std::string> faults;
  const auto check = [&](int, Zelmor::Engine::AssetDatabase& p_db) {
    auto* accessors = p_db.Get<GameAccessors>("model/accessors");
    auto* players = p_db.Get<PlayersControllerSO>("players/controller");
    const CardsPyramid* pyramid = accessors->BoardCards()->CardsPyramid();
    if (pyramid == nullptr) return;
    if (accessors->BoardCards()->Age() != age) {
      age = accessors->BoardCards()->Age();
      numbers.clear();
    }
    ages.insert(age);
    for (const CardSlot* slot : pyramid->Slots()) {
      if (slot->IsEmpty()) continue;
      const int number = LayoutNumber(*pyramid, slot->Card());
      const auto [at, fresh] = numbers.emplace(slot->Card(), number);
      if (!fresh && at->second != number && faults.size() < 10)
        faults.push_back(slot->Card()->Name() + " went from " + std::to_string(at->second) + " to " +
                         std::to_string(number));
      ++checked;
    }
    const std::string board = BoardText(accessors, players->Player(), 80) +
                              ChoicesText(ListChoices(ConsoleOrder::BuildOrSell, players->Player(), accessors), 80);
    if (WidestLine(board) > 80 && faults.size() < 10) faults.push_back("a line wider than 80 columns:\n" + board);
  };
  ASSERT_EQ(Run(options, check), k_exitOk);
  EXPECT_TRUE(faults.empty()) << faults.front();
  EXPECT_EQ(ages, (std::set<int>{1, 2, 3}));
  EXPECT_GT(checked, 1000);
}

// The lines told after the moves agree with the moves that follow: a symbol pair is followed by that
// player's token pick, who chooses the next age's first player is the one who then chooses, and a
// monument the 7th one sent out of the game is never built.
TEST_F(ConsoleMatchTest, TheToldEventsAgreeWithTheMovesThatFollow) {
  MatchOptions options = Options();
  options.quiet = false;
  options.games = 30;
  options.seed = 700;
  std::string out;
  ASSERT_EQ(Run(options, {}, &out), k_exitOk);
  // Told lines wrap; join each line's continuations to it.
  std::vector<std::string> lines;
  std::istringstream in(out);
  for (std::string line; std::getline(in, line);) {
    if (!lines.empty() && line.rfind("    ", 0) == 0)
      lines.back() += " " + line.substr(4);
    else
      lines.push_back(line);
  }
  const std::regex pair(R"(^  (\w+) has a pair of .* symbols: a progress token to take\.$)");
  const std::regex chooses(R"(^(\w+) chooses who starts age (\d): )");
  const std::regex seventh(R"(^  The 7th monument is built: these leave the game: (.*)\.$)");
  const std::regex move(R"(^move \d+: (\w+) (.*)$)");
  int pairs = 0, choices = 0, sevenths = 0;
  std::vector<std::string> faults, gone;
  std::string expectTokenBy, expectChoiceBy;
  for (const std::string& line : lines) {
    std::smatch found;
    if (line.rfind("match ", 0) == 0) gone.clear();
    if (std::regex_search(line, found, move)) {
      if (!expectTokenBy.empty() && (found[1] != expectTokenBy || std::string(found[2]).rfind("takes token ", 0) != 0))
        faults.push_back("after a pair of " + expectTokenBy + ": " + line);
      if (!expectChoiceBy.empty() &&
          (found[1] != expectChoiceBy || std::string(found[2]).find(" to start the next age") == std::string::npos))
        faults.push_back(expectChoiceBy + " was to choose: " + line);
      for (const std::string& monument : gone)
        if (std::string(found[2]).rfind("builds monument " + monument + " with ", 0) == 0)
          faults.push_back("built after it left: " + line);
      expectTokenBy.clear();
      expectChoiceBy.clear();
    } else if (std::regex_search(line, found, pair)) {
      expectTokenBy = found[1];
      ++pairs;
    } else if (std::regex_search(line, found, chooses)) {
      expectChoiceBy = found[1];
      ++choices;
    } else if (std::regex_search(line, found, seventh)) {
      ++sevenths;
      const std::string list = found[1];
      static const std::regex entry(R"(([^,]+?) \((\w+)\))");
      for (auto it = std::sregex_iterator(list.begin(), list.end(), entry); it != std::sregex_iterator(); ++it)
        gone.push_back(std::regex_replace(std::string((*it)[1]), std::regex("^ +"), ""));
    }
  }
  EXPECT_TRUE(faults.empty()) << faults.size() << " faults, first: " << faults.front();
  EXPECT_GT(pairs, 5);
  EXPECT_GT(choices, 20);
  EXPECT_GT(sevenths, 5);
}

}  // namespace
}  // namespace Tarvo
