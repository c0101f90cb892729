#pragma once

// A fresh folder of a test under the system's temporary folder, removed with all it holds when its
// owner goes, whatever way it goes (a failed assertion, an exception, the end of the process for a
// static one). mkdtemp names it, so a pid the system gives again, or a folder an earlier run left,
// never makes two owners share one. Only the process that made it removes it: a forked child that
// exits (a death test) leaves its parent's folder alone.

#include <stdlib.h>
#include <sys/types.h>
#include <unistd.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <system_error>
#include <utility>

namespace ZlmTest {

class TempFolder {
 public:
  // <temporary folder>/<p_prefix>XXXXXX; throws std::runtime_error when it cannot be made.
  explicit TempFolder(const std::string& p_prefix) {
    std::string pattern = (std::filesystem::temp_directory_path() / (p_prefix + "XXXXXX")).string();
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot make the folder " + pattern);
    m_path = pattern;
    m_owner = ::getpid();
  }
  ~TempFolder() { Remove(); }
  TempFolder(TempFolder&& p_other) noexcept
      : m_path(std::exchange(p_other.m_path, {})), m_owner(std::exchange(p_other.m_owner, -1)) {}
  TempFolder& operator=(TempFolder&& p_other) noexcept {
    if (this != &p_other) {
      Remove();
      m_path = std::exchange(p_other.m_path, {});
      m_owner = std::exchange(p_other.m_owner, -1);
    }
    return *this;
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& Path() const { return m_path; }
  operator const std::filesystem::path&() const { return m_path; }  // NOLINT: stands where a path did
  std::string String() const { return m_path.string(); }
  // A path inside it.
  std::filesystem::path operator/(const std::filesystem::path& p_name) const { return m_path / p_name; }

  // Removes it now (a test that checks a missing folder); the destructor then does nothing.
  void Remove() {
    if (m_path.empty()) return;
    std::error_code ignored;  // a destructor must not throw; a folder already gone is fine
    if (m_owner == ::getpid()) std::filesystem::remove_all(m_path, ignored);
    m_path.clear();
  }

 private:
  std::filesystem::path m_path;
  pid_t m_owner = -1;
};

}  // namespace ZlmTest
