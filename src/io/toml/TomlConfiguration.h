#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "io/toml/TomlDocument.h"
#include "platform/engine/FieldList.h"

namespace Zelmor::IO::Toml {

// The one TOML configuration file of a server process: each top-level table (a section) holds the
// settings object of one role or of the host. Settings classes list their keys, in order and with
// their comments, through FieldList (T::Describe).
//
// The path is the "-c"/"--config" option, "Config.toml" by default; the file is read on first use.
// A file that does not parse, or a section whose values have the wrong type or range, is a
// ConfigurationException; after it the file is never written, so an operator's file is not replaced
// by defaults. The file is always written whole, atomically, with mode 0600 (sections may hold
// passwords and secrets). Main thread only.
class TomlConfiguration {
 public:
  static constexpr const char* k_tag = "TomlConfiguration";
  static constexpr const char* k_defaultFile = "Config.toml";

  // The section converted to a new T (its constructor runs, then every key present sets the field of
  // the same name; keys T does not declare are ignored), or none when there is no such section.
  template <class T>
  static std::optional<T> GetConfig(std::string_view p_sectionName) {
    const Engine::Json* section = Document().Section(p_sectionName);
    if (section == nullptr) return std::nullopt;
    T settings{};
    Engine::FieldContext ctx(ConfigFile(), "[" + std::string(p_sectionName) + "]");
    ctx.unknownFields = Engine::UnknownFieldPolicy::Ignore;
    Engine::ReadFields(settings, *section, ctx);
    if (!ctx.Ok()) throw ConfigurationException(ctx.ErrorText());
    return settings;
  }

  // Replaces the section, or adds it, from the settings' fields in declaration order with their
  // comments; with p_autosave the whole file is written at once.
  template <class T>
  static void SetConfig(std::string_view p_sectionName, const T& p_settings, bool p_autosave) {
    Engine::FieldContext ctx(ConfigFile(), "[" + std::string(p_sectionName) + "]");
    const Engine::Json table = Engine::WriteFields(p_settings, ctx);
    if (!ctx.Ok()) throw ConfigurationException(ctx.ErrorText());
    MutableDocument().SetSection(std::string(p_sectionName), table, Engine::FieldList<T>::Get().Infos());
    if (p_autosave) Save();
  }

  // Reads and parses the file when it exists, else starts an empty document.
  static void Load();
  // Writes the whole document to the file.
  static void Save();

  // The file's path (from the command line on first use).
  static std::string ConfigFile();
  // The document as it would be written.
  static std::string ToText();

  // Uses another path and forgets the loaded document (tests and tools).
  static void SetConfigFile(std::string p_path);
  static void Reset();

 private:
  static const TomlDocument& Document();
  static TomlDocument& MutableDocument();
};

}  // namespace Zelmor::IO::Toml
