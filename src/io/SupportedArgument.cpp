/*
 * Holds the text of one command-line option, matches tokens against its two forms and lays out its
 * help line in fixed columns.
 */
#include "io/SupportedArgument.h"

#include <algorithm>
#include <cctype>

#include "common/Guard.h"
#include "common/logging/TextAlign.h"

namespace Zelmor {

SupportedArgument::SupportedArgument(std::string p_shortArg, std::string p_shortDesc,
                                     std::optional<std::string> p_longArg, std::optional<std::string> p_help,
                                     bool p_isMandatory)
    : ShortArg(std::move(p_shortArg)),
      LongArg(std::move(p_longArg)),
      ShortDesc(std::move(p_shortDesc)),
      Help(std::move(p_help)),
      IsMandatory(p_isMandatory) {}

void SupportedArgument::UpdateArgument(std::string p_shortArg, std::string p_shortDesc,
                                       std::optional<std::string> p_longArg, std::optional<std::string> p_help,
                                       bool p_isMandatory) {
  ShortArg = std::move(p_shortArg);
  ShortDesc = std::move(p_shortDesc);
  LongArg = std::move(p_longArg);
  Help = std::move(p_help);
  IsMandatory = p_isMandatory;
}

// The comparison is case-sensitive and takes no prefixes: with "-c" and "--config", "--conf" does
// not match. An option without a long form is matched by its short form alone.
bool SupportedArgument::IsEqual(std::string_view p_arg) const {
  if (p_arg.empty()) throw ArgumentException("Argument cannot be null or empty.", "p_arg");
  return p_arg == ShortArg || (LongArg && p_arg == *LongArg);
}

std::string SupportedArgument::ConsoleQuickDescString() const {
  if (LongArg) return "    " + AlignLeft(ShortArg, 10) + ", " + AlignLeft(*LongArg, 15) + ShortDesc;
  // 17 is the width of the absent long-form column, two for ", " plus 15 of padding, so
  // descriptions start after 31 characters (4 + 10 + 17) in both layouts.
  return "    " + AlignLeft(ShortArg, 10) + std::string(17, ' ') + ShortDesc;
}

}  // namespace Zelmor
