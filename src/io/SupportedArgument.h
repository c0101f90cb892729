#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace Zelmor {

// One command-line option. Its value is stored under the short form.
class SupportedArgument {
 public:
  SupportedArgument(std::string p_shortArg, std::string p_shortDesc,
                    std::optional<std::string> p_longArg = std::nullopt,
                    std::optional<std::string> p_help = std::nullopt, bool p_isMandatory = false);

  // Replaces all five values.
  void UpdateArgument(std::string p_shortArg, std::string p_shortDesc, std::optional<std::string> p_longArg,
                      std::optional<std::string> p_help, bool p_isMandatory);

  // The token equals the short or the long form, exactly. A blank token is an ArgumentException
  // "Argument cannot be null or empty." naming "p_arg".
  bool IsEqual(std::string_view p_arg) const;

  // "    -c        , --config       Config file (default : Config.toml)"
  std::string ConsoleQuickDescString() const;

  std::string ShortArg;
  std::optional<std::string> LongArg;
  std::string ShortDesc;
  std::optional<std::string> Help;  // not shown
  bool IsMandatory = false;         // not enforced
};

}  // namespace Zelmor
