#pragma once

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "support/TempFolder.h"

namespace ZlmTest {

// A fresh, empty folder, removed with its contents at the end of the scope; its paths as texts.
class TestDir {
 public:
  const std::string& Path() const { return m_path; }
  std::string operator/(const std::string& p_name) const { return m_path + "/" + p_name; }

 private:
  TempFolder m_folder{"zlm_io_"};
  std::string m_path = m_folder.String();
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
