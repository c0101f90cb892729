/*
 * Builds paths and reads and writes whole files. Reads meet in ReadFileBounded, which checks the
 * file and its size before ReadFully fills the buffer; ReadFileToString then decodes the result.
 * Writes meet in the byte form of WriteFile, which hands them to Engine::WriteFileAtomically. A
 * failed read gives none, while a failed write throws.
 */
#include "io/Tools.h"

#include <filesystem>
#include <fstream>
#include <istream>

#include "common/Guard.h"
#include "io/Encoding.h"
#include "io/Guid.h"
#include "io/IOExceptions.h"
#include "platform/engine/Application.h"
#include "platform/engine/AtomicFile.h"

namespace Zelmor::IO {

std::string Tools::CleanPath(std::string_view p_fileName, const std::optional<std::string>& p_folder) {
  if (!p_folder) return std::string(p_fileName);
  std::string path = *p_folder;
  // The empty test comes first because back() on an empty string is undefined. "data" and "data/"
  // both give "data/a.txt" for "a.txt".
  if (path.empty() || path.back() != '/') path += '/';
  path += p_fileName;
  return path;
}

std::optional<std::vector<std::uint8_t>> Tools::ReadFile(const std::string& p_path) {
  // -1 converts to the largest size_t, so the size limit has no effect here.
  return ReadFileBounded(p_path, static_cast<std::size_t>(-1));
}

std::optional<std::vector<std::uint8_t>> Tools::ReadFileBounded(const std::string& p_path, std::size_t p_maxSize) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(p_path, ec)) return std::nullopt;
  std::ifstream in(p_path, std::ios::binary);
  if (!in) return std::nullopt;
  in.seekg(0, std::ios::end);
  const std::streamoff size = in.tellg();
  // tellg gives -1 on failure, so the sign is tested before the cast. An oversized file is refused
  // here, before memory is allocated for it.
  if (size < 0 || static_cast<std::uintmax_t>(size) > p_maxSize) return std::nullopt;
  in.seekg(0, std::ios::beg);
  std::vector<std::uint8_t> bytes = ReadFully(in);
  if (in.bad()) return std::nullopt;
  return bytes;
}

// Measures from the current position, not from the start: a stream at 10 of 30 bytes gives 20. If
// reading stops early, the rest of the array stays zero.
std::vector<std::uint8_t> Tools::ReadFully(std::istream& p_stream) {
  const std::streampos start = p_stream.tellg();
  p_stream.seekg(0, std::ios::end);
  const std::streampos end = p_stream.tellg();
  p_stream.seekg(start);
  std::vector<std::uint8_t> bytes(start >= 0 && end > start ? static_cast<std::size_t>(end - start) : 0);
  std::size_t got = 0;
  while (got < bytes.size()) {
    p_stream.read(reinterpret_cast<char*>(bytes.data() + got), static_cast<std::streamsize>(bytes.size() - got));
    const std::streamsize n = p_stream.gcount();
    if (n <= 0) break;
    got += static_cast<std::size_t>(n);
  }
  return bytes;
}

std::string Tools::GenerateRandomString(std::int32_t p_length) {
  if (p_length < 0) throw ArgumentOutOfRangeException("Length cannot be less than zero.", "p_length");
  std::string text = Guid::NewGuid().ToString();
  if (static_cast<std::size_t>(p_length) > text.size())
    throw ArgumentOutOfRangeException("Length cannot be more than " + std::to_string(text.size()) + ".", "p_length");
  text.resize(static_cast<std::size_t>(p_length));
  return text;
}

std::optional<std::string> Tools::ReadFileToString(const std::optional<std::string>& p_path) {
  if (!p_path || p_path->empty()) return std::nullopt;
  const auto bytes = ReadFile(*p_path);
  if (!bytes) return std::nullopt;
  return Encoding::UTF8().GetString(*bytes);
}

bool Tools::WriteFile(const std::string& p_path, std::span<const std::uint8_t> p_bytes, mode_t p_mode) {
  std::string error;
  if (!Engine::WriteFileAtomically(
          p_path, std::string_view(reinterpret_cast<const char*>(p_bytes.data()), p_bytes.size()), p_mode, error))
    throw IOException(error);
  return true;
}

bool Tools::WriteFile(const std::string& p_path, std::string_view p_text, mode_t p_mode) {
  // Declared out here because the view from GetBytes may point into it, so it must live until
  // WriteFile returns.
  std::string scratch;
  const std::string_view bytes = Encoding::UTF8().GetBytes(p_text, scratch);
  return WriteFile(
      p_path, std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()), p_mode);
}

std::optional<std::string> Tools::FolderOrPersistent(const std::optional<std::string>& p_folder) {
  if (p_folder) return p_folder;
  return Engine::Application::PersistentDataPath();
}

}  // namespace Zelmor::IO
