#pragma once

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <vector>

#include "io/ObjectFile.h"

namespace Zelmor::IO {

// Paths, whole files and whole-object files. Every write replaces the file atomically: the bytes go
// to a temporary file in the same folder, which is flushed to disk and renamed over the target, so a
// crash or a full disk leaves the old file whole rather than a truncated one.
class Tools {
 public:
  static constexpr mode_t k_defaultFileMode = 0644;
  // For files that hold secrets (configuration with passwords, the saved login).
  static constexpr mode_t k_privateFileMode = 0600;

  // The file name alone without a folder; folder + name when the folder ends with "/"; else
  // folder + "/" + name.
  static std::string CleanPath(std::string_view p_fileName, const std::optional<std::string>& p_folder);

  // All the bytes of the file; none when it does not exist or reading fails.
  static std::optional<std::vector<std::uint8_t>> ReadFile(const std::string& p_path);
  // An array of the stream's length, filled until full or a read returns nothing.
  static std::vector<std::uint8_t> ReadFully(std::istream& p_stream);
  // The file as UTF-8 text (ill-formed bytes replaced); none for no path or when ReadFile gives none.
  static std::optional<std::string> ReadFileToString(const std::optional<std::string>& p_path);

  // Creates or replaces the file with exactly these bytes; true. Failures throw IOException.
  static bool WriteFile(const std::string& p_path, std::span<const std::uint8_t> p_bytes,
                        mode_t p_mode = k_defaultFileMode);
  static bool WriteFile(const std::string& p_path, std::string_view p_text, mode_t p_mode = k_defaultFileMode);

  // Whole-object files (see ObjectFile for the format). A folder of none is the persistent data
  // folder. False or none on any failure; nothing is reported.
  template <ObjectFileRecord T>
  static bool SerializeToFile(const T& p_object, std::string_view p_fileName,
                              const std::optional<std::string>& p_folder = std::nullopt,
                              mode_t p_mode = k_defaultFileMode) {
    try {
      const auto bytes = ObjectFile::SerializeToBytes(p_object);
      if (!bytes) return false;
      return WriteFile(CleanPath(p_fileName, FolderOrPersistent(p_folder)), *bytes, p_mode);
    } catch (...) {
      return false;
    }
  }

  // None when the file is missing, unreadable, damaged, larger than ObjectFile::k_maxFileSize or
  // holds another type.
  template <ObjectFileRecord T>
  static std::optional<T> DeserializeFromFile(std::string_view p_fileName,
                                              const std::optional<std::string>& p_folder = std::nullopt) {
    try {
      const auto bytes =
          ReadFileBounded(CleanPath(p_fileName, FolderOrPersistent(p_folder)), ObjectFile::k_maxFileSize);
      if (!bytes) return std::nullopt;
      return ObjectFile::DeserializeFromBytes<T>(*bytes);
    } catch (...) {
      return std::nullopt;
    }
  }

  // The bytes forms, for a caller that transforms the bytes on their way to the file (the saved login
  // is encrypted).
  template <ObjectFileRecord T>
  static std::optional<std::vector<std::uint8_t>> SerializeToBytes(const T& p_object) {
    try {
      return ObjectFile::SerializeToBytes(p_object);
    } catch (...) {
      return std::nullopt;
    }
  }
  template <ObjectFileRecord T>
  static std::optional<T> DeserializeFromBytes(std::span<const std::uint8_t> p_bytes) {
    try {
      return ObjectFile::DeserializeFromBytes<T>(p_bytes);
    } catch (...) {
      return std::nullopt;
    }
  }

  // The first p_length characters of a new random UUID's lower-case text (0 to 36; 8 gives 8 hex
  // digits, about 32 random bits). Outside that range ArgumentOutOfRangeException on "p_length".
  static std::string GenerateRandomString(std::int32_t p_length);

  // The persistent data folder when p_folder is none.
  static std::optional<std::string> FolderOrPersistent(const std::optional<std::string>& p_folder);

 private:
  static std::optional<std::vector<std::uint8_t>> ReadFileBounded(const std::string& p_path, std::size_t p_maxSize);
};

}  // namespace Zelmor::IO
