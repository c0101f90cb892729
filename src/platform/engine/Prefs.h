#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <variant>

namespace Zelmor::Engine {

// Integers and texts by key, kept in one JSON file. Changes live in memory until Save().
//
// File (version 1): { "version": 1, "values": { "soundfx": 1, "cachePlayername": "Ana" } }
// A JSON integer is an integer preference, a JSON text a text preference.
class PrefsStore {
 public:
  static constexpr const char* k_tag = "ZLM-Prefs";
  static constexpr int k_version = 1;

  PrefsStore() = default;
  explicit PrefsStore(std::filesystem::path p_file) : m_file(std::move(p_file)) {}

  const std::filesystem::path& File() const { return m_file; }

  // Replaces the memory content with the file's. A missing file gives an empty store. A file that cannot
  // be parsed is moved aside to "<file>.bad" (replacing an older one) and the store starts empty; the
  // engine log says so. False only in that case.
  bool Load();
  // Writes the content atomically (WriteFileAtomically: a temporary of its own name, flushed, renamed
  // over the file) when something changed since the last load or save, holding the file's lock so that
  // processes sharing the file save in turn. False when the write failed; the content stays in memory
  // and the old file is untouched.
  bool Save();
  bool IsDirty() const { return m_dirty; }

  bool HasKey(std::string_view p_key) const;
  void DeleteKey(std::string_view p_key);
  void DeleteAll();

  // The integer under the key; p_default when absent or stored as a text.
  int GetInt(std::string_view p_key, int p_default = 0) const;
  void SetInt(std::string_view p_key, int p_value);
  // The text under the key; p_default when absent or stored as an integer.
  std::string GetString(std::string_view p_key, std::string_view p_default = {}) const;
  void SetString(std::string_view p_key, std::string_view p_value);

 private:
  using Value = std::variant<int, std::string>;

  std::filesystem::path m_file;
  std::map<std::string, Value, std::less<>> m_values;
  bool m_dirty = false;
};

// The engine's stored preferences: one process-wide PrefsStore in "prefs.json" of the persistent-data
// folder, read at first use and saved by Save(), when the application pauses and when it quits.
// Main thread only.
class Prefs {
 public:
  static constexpr const char* k_fileName = "prefs.json";

  static bool HasKey(std::string_view p_key);
  static void DeleteKey(std::string_view p_key);
  static void DeleteAll();
  static int GetInt(std::string_view p_key, int p_default = 0);
  static void SetInt(std::string_view p_key, int p_value);
  static std::string GetString(std::string_view p_key, std::string_view p_default = {});
  static void SetString(std::string_view p_key, std::string_view p_value);
  static bool Save();

  // The store behind the static calls (loaded on first use).
  static PrefsStore& Store();
  // Uses another file (the next call reads it); by default "prefs.json" in the persistent-data folder.
  static void SetFile(std::filesystem::path p_file);
  // Drops the in-memory store without saving, so that the next call reads the file again.
  static void Reset();
};

}  // namespace Zelmor::Engine
