#pragma once

#include <sys/types.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "support/TempFolder.h"

namespace ZlmTest {

// A server program of this build (master_server by default) run as a child in a fresh folder of its
// own (its working directory, so server.log lands there; removed with the process), with a Config.toml written there
// first when one is given. By default it listens on 127.0.0.1 and a port the system picks (-ip 127.0.0.1 -p 0), and the
// constructor returns once it has logged "Serveur démarré ip:port." (the port is read from that line). The destructor
// kills it by pid, also when the test fails; the child also dies with the test. Its standard output and error are read
// all along, so it never blocks on a full pipe.
class MasterServerProcess {
 public:
  struct Options {
    std::string program = "master_server";
    // Written to <folder>/Config.toml before the start; empty: a fresh folder without it.
    std::string config;
    // -c <folder>/Config.toml comes first unless this is false.
    bool passConfigPath = true;
    // -ip and -p; an empty ip, or a port below 0, leaves that option out.
    std::string ip = "127.0.0.1";
    int port = 0;
    std::vector<std::string> extraArguments;
    // Set in the child's environment (ZLM_DATA_PATH points it at another content folder, with its
    // own scenes/master_server.json).
    std::vector<std::pair<std::string, std::string>> environment;
    // Return only once the started line is in the output (false: at once, for a server with its
    // console off or one expected to fail).
    bool waitForStart = true;
    // Give the child a pipe as its standard input, written with WriteInput (else it inherits ours).
    bool pipeInput = false;
    std::chrono::milliseconds startTimeout{20000};
  };

  MasterServerProcess() : MasterServerProcess(Options{}) {}
  // Throws std::runtime_error (with the output) when the program cannot start or does not report.
  explicit MasterServerProcess(Options p_options);
  ~MasterServerProcess();
  MasterServerProcess(const MasterServerProcess&) = delete;
  MasterServerProcess& operator=(const MasterServerProcess&) = delete;

  static std::string ExecutablePath(const std::string& p_program);
  // A UDP port of 127.0.0.1 free at the time of the call.
  static std::uint16_t FreePort();

  pid_t Pid() const { return m_pid; }
  // The port of the started line (or the one given); 0 before it is known.
  std::uint16_t Port() const { return m_port; }
  const std::filesystem::path& Folder() const { return m_folder.Path(); }
  std::filesystem::path ConfigPath() const { return m_folder / "Config.toml"; }
  // A file of its folder, whole; empty when missing.
  std::string ReadFile(const std::string& p_name) const;

  // Standard output and error so far.
  std::string Output() const;
  bool WaitForOutput(const std::string& p_text, std::chrono::milliseconds p_timeout = std::chrono::milliseconds(10000));
  bool IsRunning();
  // Writes to the child's standard input (pipeInput); CloseInput ends it.
  void WriteInput(const std::string& p_text);
  void CloseInput();
  // The exit code once it has ended (-1 when a signal ended it), or none after the time-out.
  std::optional<int> WaitForExit(std::chrono::milliseconds p_timeout = std::chrono::milliseconds(10000));
  // SIGTERM, then the exit code (SIGKILL after the time-out: none).
  std::optional<int> Terminate(std::chrono::milliseconds p_timeout = std::chrono::milliseconds(10000));
  // Its processor time so far (user + system), from /proc.
  std::chrono::duration<double> CpuTime() const;

 private:
  void ReadOutput(int p_fd);
  void Kill();
  void StopReader();

  Options m_options;
  TempFolder m_folder;  // removed once the process is gone
  pid_t m_pid = -1;
  int m_input = -1;
  std::uint16_t m_port = 0;
  std::optional<int> m_exitCode;
  mutable std::mutex m_mutex;
  std::condition_variable m_outputChanged;
  std::string m_output;
  bool m_outputEnded = false;
  // Written once the process is gone: a program it started may still hold the output pipe open,
  // so the reader cannot wait for the end of the output.
  int m_stopReading[2] = {-1, -1};
  std::thread m_reader;
};

}  // namespace ZlmTest
