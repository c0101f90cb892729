/*
 * Runs a server program as a child whose output one reader thread drains into m_output under
 * m_mutex; the constructor, WaitForOutput and StopReader wait for news of it on m_outputChanged.
 * The exit status is collected once, by IsRunning or Kill, and kept in m_exitCode, which the other
 * process calls go by. Teardown has a fixed order: close the input, kill the child, stop the
 * reader, then close the stop pipe that the reader polls.
 */
#include "server/support/MasterServerProcess.h"

#include <cstdlib>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>

#include "support/SpawnChild.h"

namespace ZlmTest {

namespace {

constexpr std::string_view k_startedLine = "Serveur démarré ";

// The port of "Serveur démarré ip:port." in p_output, 0 while there is none.
std::uint16_t StartedPort(const std::string& p_output) {
  const auto at = p_output.find(k_startedLine);
  if (at == std::string::npos) return 0;
  const auto end = p_output.find('\n', at);
  if (end == std::string::npos) return 0;
  const std::string line = p_output.substr(at + k_startedLine.size(), end - at - k_startedLine.size());
  const auto colon = line.rfind(':');
  if (colon == std::string::npos) return 0;
  unsigned long port = 0;
  for (std::size_t i = colon + 1; i < line.size() && line[i] >= '0' && line[i] <= '9'; ++i)
    port = port * 10 + static_cast<unsigned long>(line[i] - '0');
  return port > 0 && port < 65536 ? static_cast<std::uint16_t>(port) : 0;
}

// Gives a value for a signal too, so a set m_exitCode means that the child has been reaped.
std::optional<int> ExitCodeOf(int p_status) {
  if (WIFEXITED(p_status)) return WEXITSTATUS(p_status);
  return -1;
}

}  // namespace

std::string MasterServerProcess::ExecutablePath(const std::string& p_program) {
  return std::string(ZLM_BIN_DIR) + "/" + p_program;
}

std::uint16_t MasterServerProcess::FreePort() {
  const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
  if (fd < 0) throw std::runtime_error("socket failed");
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = 0;
  socklen_t length = sizeof address;
  if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    ::close(fd);
    throw std::runtime_error("no free port");
  }
  ::close(fd);
  return ntohs(address.sin_port);
}

MasterServerProcess::MasterServerProcess(Options p_options)
    : m_options(std::move(p_options)), m_folder(m_options.program + "_") {
  // The block closes the file before the child starts, so the child finds the whole text.
  if (!m_options.config.empty()) {
    std::ofstream out(ConfigPath(), std::ios::binary | std::ios::trunc);
    out << m_options.config;
  }
  std::vector<std::string> arguments{ExecutablePath(m_options.program)};
  if (m_options.passConfigPath) arguments.insert(arguments.end(), {"-c", ConfigPath().string()});
  if (!m_options.ip.empty()) arguments.insert(arguments.end(), {"-ip", m_options.ip});
  if (m_options.port >= 0) arguments.insert(arguments.end(), {"-p", std::to_string(m_options.port)});
  arguments.insert(arguments.end(), m_options.extraArguments.begin(), m_options.extraArguments.end());
  // With port 0 this stays 0 until the started line is read, and for good when waitForStart is
  // false.
  if (m_options.port > 0) m_port = static_cast<std::uint16_t>(m_options.port);

  ChildStart start;
  start.arguments = arguments;
  start.folder = m_folder.String();
  start.environment = m_options.environment;
  // The MongoDB driver starts with the program and keeps its counters in a shared-memory segment named
  // by the pid; segments of killed servers stay behind, and a later server given the same pid warns on
  // its output that it falls back to plain memory. Plain memory from the start, without the warning.
  if (std::getenv("MONGOC_DISABLE_SHM") == nullptr) start.environment.emplace_back("MONGOC_DISABLE_SHM", "1");

  int output[2];
  if (::pipe2(output, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
  if (::pipe2(m_stopReading, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
  int input[2] = {-1, -1};
  if (m_options.pipeInput && ::pipe2(input, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
  if (input[0] >= 0) start.input = input[0];
  start.output = output[1];
  start.error = output[1];
  const SpawnedChild spawned = SpawnChild(start);
  m_pid = spawned.pid;
  ::close(output[1]);
  // The parent keeps only its own pipe ends. An open write end of the output here would keep the
  // reader from ever seeing the end of the output.
  if (input[0] >= 0) ::close(input[0]);
  m_input = input[1];
  if (m_pid < 0) {
    ::close(output[0]);
    CloseInput();
    for (int& fd : m_stopReading) ::close(std::exchange(fd, -1));
    throw std::runtime_error(m_options.program + " did not start: " + spawned.error);
  }
  // From here on the reader thread owns the read end and closes it when it finishes.
  m_reader = std::thread([this, fd = output[0]] { ReadOutput(fd); });

  if (!m_options.waitForStart) return;
  const auto giveUp = std::chrono::steady_clock::now() + m_options.startTimeout;
  std::unique_lock lock(m_mutex);
  while (StartedPort(m_output) == 0) {
    // The lock is released for the check so that the reader can go on appending meanwhile.
    lock.unlock();
    const bool running = IsRunning();
    lock.lock();
    if (!running || std::chrono::steady_clock::now() >= giveUp) {
      const std::string seen = m_output;
      // StopReader takes m_mutex itself, so it must be free by now. The destructor does not run
      // for a constructor that throws, so the child, the thread and the stop pipe are dealt with
      // here.
      lock.unlock();
      Kill();
      StopReader();
      for (int& fd : m_stopReading) ::close(std::exchange(fd, -1));
      throw std::runtime_error(m_options.program + " did not start; output:\n" + seen);
    }
    // The limit of 50 ms brings the loop back to test the child and the deadline even when no
    // output arrives.
    m_outputChanged.wait_for(lock, std::chrono::milliseconds(50));
  }
  m_port = StartedPort(m_output);
}

MasterServerProcess::~MasterServerProcess() {
  CloseInput();
  Kill();
  StopReader();
  for (const int fd : m_stopReading)
    if (fd >= 0) ::close(fd);
}

void MasterServerProcess::StopReader() {
  if (m_reader.joinable()) {
    {
      // What the process wrote is read to its end, unless a program it left running keeps the pipe.
      std::unique_lock lock(m_mutex);
      m_outputChanged.wait_for(lock, std::chrono::seconds(2), [this] { return m_outputEnded; });
    }
    // The byte wakes the reader's poll even if the output pipe never ends. A reader that has
    // already finished leaves it unread, and join returns at once.
    const char stop = 0;
    while (::write(m_stopReading[1], &stop, 1) < 0 && errno == EINTR) {}
    m_reader.join();
  }
}

void MasterServerProcess::WriteInput(const std::string& p_text) {
  ::signal(SIGPIPE, SIG_IGN);  // a child that has ended must not end the test
  std::size_t written = 0;
  // One write may take only part of the text, so the next goes on from there. After CloseInput
  // nothing is written; a failed write drops the rest without a report.
  while (m_input >= 0 && written < p_text.size()) {
    const ssize_t done = ::write(m_input, p_text.data() + written, p_text.size() - written);
    if (done <= 0) break;
    written += static_cast<std::size_t>(done);
  }
}

void MasterServerProcess::CloseInput() {
  if (m_input >= 0) ::close(m_input);
  // Forgetting the descriptor keeps a second call from closing an unrelated file that was since
  // given the same number.
  m_input = -1;
}

void MasterServerProcess::ReadOutput(int p_fd) {
  char buffer[4096];
  for (;;) {
    pollfd watched[2] = {{p_fd, POLLIN, 0}, {m_stopReading[0], POLLIN, 0}};
    if (::poll(watched, 2, -1) < 0) {
      if (errno == EINTR) continue;
      break;
    }
    // The stop byte counts only when the output has nothing to report, so waiting output is read
    // first.
    if (watched[0].revents == 0 && watched[1].revents != 0) break;
    const ssize_t got = ::read(p_fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    // Locked only after the read, so Output and the waiting calls are not held up while the child
    // is silent.
    std::lock_guard lock(m_mutex);
    m_output.append(buffer, static_cast<std::size_t>(got));
    m_outputChanged.notify_all();
  }
  ::close(p_fd);
  // Reached on every way out of the loop, so StopReader need not sit out its two seconds once
  // reading is over.
  std::lock_guard lock(m_mutex);
  m_outputEnded = true;
  m_outputChanged.notify_all();
}

std::string MasterServerProcess::Output() const {
  std::lock_guard lock(m_mutex);
  return m_output;
}

bool MasterServerProcess::WaitForOutput(const std::string& p_text, std::chrono::milliseconds p_timeout) {
  std::unique_lock lock(m_mutex);
  // Searches all output since the start: a text that came before the call returns true at once,
  // also when an earlier wait already found it.
  return m_outputChanged.wait_for(lock, p_timeout, [&] { return m_output.find(p_text) != std::string::npos; });
}

std::string MasterServerProcess::ReadFile(const std::string& p_name) const {
  std::ifstream in(m_folder / p_name, std::ios::binary);
  if (!in) return {};
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

bool MasterServerProcess::IsRunning() {
  // Once the child is reaped its pid may go to another process, so m_exitCode ends all further use
  // of it here.
  if (m_pid <= 0 || m_exitCode) return false;
  int status = 0;
  const pid_t done = ::waitpid(m_pid, &status, WNOHANG);
  if (done == m_pid) {
    m_exitCode = ExitCodeOf(status);
    return false;
  }
  return true;
}

std::optional<int> MasterServerProcess::WaitForExit(std::chrono::milliseconds p_timeout) {
  const auto giveUp = std::chrono::steady_clock::now() + p_timeout;
  while (IsRunning()) {
    // Tested after IsRunning, so a child that has already ended gives its code even with a zero
    // time-out.
    if (std::chrono::steady_clock::now() >= giveUp) return std::nullopt;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return m_exitCode;
}

std::optional<int> MasterServerProcess::Terminate(std::chrono::milliseconds p_timeout) {
  if (IsRunning()) ::kill(m_pid, SIGTERM);
  const std::optional<int> code = WaitForExit(p_timeout);
  // Kill sets m_exitCode, but code was taken before it, so the caller still gets none after a
  // time-out. A later WaitForExit returns the stored value.
  if (!code) Kill();
  return code;
}

void MasterServerProcess::Kill() {
  // This check also reaps a child that ended by itself, which keeps its own exit code instead of
  // the -1 of a kill.
  if (!IsRunning()) return;
  ::kill(m_pid, SIGKILL);
  int status = 0;
  while (::waitpid(m_pid, &status, 0) < 0 && errno == EINTR) {}
  m_exitCode = ExitCodeOf(status);
}

std::chrono::duration<double> MasterServerProcess::CpuTime() const {
  std::ifstream in("/proc/" + std::to_string(m_pid) + "/stat");
  std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The program name stands in parentheses and may hold spaces or a ')' itself, so fields are
  // counted from the last one.
  const auto close = stat.rfind(')');
  if (close == std::string::npos) return std::chrono::duration<double>(0);
  // After the name: state (field 3), then fields 4..; utime and stime are fields 14 and 15.
  std::istringstream fields(stat.substr(close + 2));
  std::string field;
  unsigned long long utime = 0, stime = 0;
  for (int number = 3; number <= 15 && fields >> field; ++number) {
    if (number == 14) utime = std::stoull(field);
    if (number == 15) stime = std::stoull(field);
  }
  // The fields count clock ticks: at 100 ticks a second, utime 150 and stime 50 give 2.0 seconds.
  return std::chrono::duration<double>(static_cast<double>(utime + stime) /
                                       static_cast<double>(::sysconf(_SC_CLK_TCK)));
}

}  // namespace ZlmTest
