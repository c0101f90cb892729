#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace Tarvo {

// Which named parameters the callers of a term fill in its translation.
enum class TermParameters : std::uint8_t { None = 0, Error = 1, Username = 2, ErrorAndUsername = 3 };

struct TermInfo {
  const char* family;  // "networkMsg_clientAuth"
  const char* name;    // "connectFailed"
  const char* key;     // "networkMsg/clientAuth/connectFailed"
  TermParameters parameters;

  bool TakesError() const { return (static_cast<std::uint8_t>(parameters) & 1) != 0; }
  bool TakesUsername() const { return (static_cast<std::uint8_t>(parameters) & 2) != 0; }
};

// The keys of the online terms: ScriptTerms::networkMsg_clientAuth::connectFailed is
// "networkMsg/clientAuth/connectFailed".
namespace ScriptTerms {

#define ZLM_ONLINE_TERM(p_family, p_name, p_key, p_parameters)                                  \
  namespace p_family {                                                                          \
  inline constexpr const char* p_name = p_key; /* NOLINT(bugprone-macro-parentheses): a name */ \
  }
#include "online/OnlineTerms.def"
#undef ZLM_ONLINE_TERM

// Every term, in list order (families in their table order).
std::span<const TermInfo> All();

}  // namespace ScriptTerms

// Typed accessors over the online terms: each returns the translation of its key in the current
// language, asked again at every call (a language change applies to the next call). The named
// parameters stay in the text; NetworkNotifier fills them.
namespace ScriptLocalization {

// How a translation is asked. The options are accepted for the right-to-left languages; none ships,
// so they change nothing.
struct Options {
  bool fixForRightToLeft = true;
  int maxLineLength = 0;
  bool ignoreNumbersInRightToLeft = true;
};

// The translation of any key in the current language (the key itself when no language has it).
std::string Get(std::string_view p_key, const Options& p_options = {});

#define ZLM_ONLINE_TERM(p_family, p_name, p_key, p_parameters) \
  namespace p_family {                                         \
  std::string p_name();                                        \
  }
#include "online/OnlineTerms.def"
#undef ZLM_ONLINE_TERM

}  // namespace ScriptLocalization

}  // namespace Tarvo
