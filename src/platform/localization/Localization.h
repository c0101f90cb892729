#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Zelmor::Localization {

// Named parameters of a translation: "{name}" in a translated text is replaced by the value.
using Parameters = std::map<std::string, std::string, std::less<>>;

// One language's table of terms.
struct LanguageTable {
  std::string code;  // "en", "fr"
  std::string name;  // "English", "Français"
  std::unordered_map<std::string, std::string> terms;
};

// The translation service: one table per language, the current language, a fallback language and a
// change notification. Main thread only.
//
// Table file (one per language, UTF-8 JSON):
//   { "code": "fr", "name": "Français", "terms": { "ui": { "draw": "Égalité" }, "errors/generic": "..." } }
// Nested objects are term paths: the example defines "ui/draw" and "errors/generic".
class Localizer {
 public:
  static constexpr const char* k_tag = "ZLM-Localization";

  using ListenerId = std::uint64_t;

  // The process-wide service.
  static Localizer& Instance();

  // Reads one table file; replaces a table of the same code. False with o_error set on a bad file
  // (nothing changes then).
  bool LoadTableFile(const std::filesystem::path& p_file, std::string* o_error = nullptr);
  // Reads a table from JSON text; p_source names it in error messages.
  bool LoadTableText(std::string_view p_json, std::string_view p_source, std::string* o_error = nullptr);
  // Reads every "*.json" file of the folder, in name order. False when the folder is missing or a file is
  // bad (the good ones are kept).
  bool LoadFolder(const std::filesystem::path& p_folder, std::string* o_error = nullptr);
  void AddTable(LanguageTable p_table);
  void Clear();

  // Codes of the loaded languages, in load order.
  std::vector<std::string> LanguageCodes() const;
  // Names of the loaded languages, in load order.
  std::vector<std::string> LanguageNames() const;
  bool HasLanguage(std::string_view p_code) const;
  // The display name of a language, empty when it is not loaded.
  std::string LanguageName(std::string_view p_code) const;

  const std::string& CurrentLanguage() const { return m_current; }
  // Makes a loaded language current; notifies the listeners once when it differs from the current one.
  // False, and nothing changes, for a language that is not loaded.
  bool SetCurrentLanguage(std::string_view p_code);

  const std::string& FallbackLanguage() const { return m_fallback; }
  // The language asked when the current one lacks a term; may name a language loaded later.
  void SetFallbackLanguage(std::string_view p_code) { m_fallback = std::string(p_code); }

  // The translation of the term in the current language, else in the fallback language; false when neither
  // has it.
  bool TryTranslate(std::string_view p_term, std::string& o_text) const;
  // As TryTranslate; a missing term gives the term itself.
  std::string Translate(std::string_view p_term) const;
  // The translation with its named parameters filled.
  std::string Translate(std::string_view p_term, const Parameters& p_parameters) const;

  // Replaces every "{name}" whose name is a parameter by its value, in one pass from left to right.
  // Values are inserted as they stand: never translated, never scanned for placeholders again.
  // Placeholders without a parameter are left in the text.
  static std::string ApplyParameters(std::string_view p_text, const Parameters& p_parameters);

  // Called after each change of the current language.
  ListenerId AddLanguageChangedListener(std::function<void()> p_listener);
  void RemoveLanguageChangedListener(ListenerId p_id);

 private:
  const LanguageTable* Find(std::string_view p_code) const;

  std::vector<LanguageTable> m_tables;
  std::string m_current;
  std::string m_fallback;
  std::vector<std::pair<ListenerId, std::function<void()>>> m_listeners;
  ListenerId m_nextListenerId = 1;
};

}  // namespace Zelmor::Localization
