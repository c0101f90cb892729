// A stand-in game server for the spawner tests: writes its pid and argv (one per line) to the file
// named by ZLM_TEST_GAME_FILE, then waits for SIGTERM and exits 0. With ZLM_TEST_GAME_EXIT set it
// exits at once with that code instead.
#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

int main(int argc, char** argv) {
  // Ends with the spawner, so that a failed test leaves nothing running.
  prctl(PR_SET_PDEATHSIG, SIGTERM);
  if (const char* path = std::getenv("ZLM_TEST_GAME_FILE")) {
    const std::string target = path;
    {
      std::ofstream out(target + ".tmp", std::ios::trunc);
      out << getpid() << "\n";
      for (int i = 0; i < argc; ++i) out << argv[i] << "\n";
    }
    std::rename((target + ".tmp").c_str(), target.c_str());
  }
  if (const char* code = std::getenv("ZLM_TEST_GAME_EXIT")) return std::atoi(code);
  sigset_t terminate;
  sigemptyset(&terminate);
  sigaddset(&terminate, SIGTERM);
  sigprocmask(SIG_BLOCK, &terminate, nullptr);
  int received = 0;
  sigwait(&terminate, &received);
  return 0;
}
