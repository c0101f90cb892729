#pragma once

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace ZlmTest {

// A fresh, empty folder, removed with its contents at the end of the scope.
class TestDir {
 public:
  TestDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "zlm_io_XXXXXX").string();
    m_path = ::mkdtemp(pattern.data());
  }
  ~TestDir() {
    std::error_code ec;
    std::filesystem::remove_all(m_path, ec);
  }
  TestDir(const TestDir&) = delete;
  TestDir& operator=(const TestDir&) = delete;

  const std::string& Path() const { return m_path; }
  std::string operator/(const std::string& p_name) const { return m_path + "/" + p_name; }

 private:
  std::string m_path;
};

inline std::string ReadText(const std::string& p_path) {
  std::ifstream in(p_path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

inline void WriteText(const std::string& p_path, const std::string& p_text) {
  std::ofstream out(p_path, std::ios::binary | std::ios::trunc);
  out << p_text;
}

}  // namespace ZlmTest
