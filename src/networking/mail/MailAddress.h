#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace Zelmor::Networking::Mail {

// The one rule for the e-mail addresses the server accepts from players and hands to the SMTP
// envelope and headers. An address holds one "@" and a "." somewhere, and nothing that could end a
// header or add a recipient: no control character, no blank, none of , ; < > ", at most 254 bytes.
// Non-ASCII local parts and address literals ("x@[192.0.2.1]") pass.
class MailAddress {
 public:
  static constexpr std::size_t k_maxBytes = 254;

  // Why the address cannot be used (a short English text), or none when it can.
  static std::optional<std::string> Refusal(std::string_view p_address);
  static bool IsValid(std::string_view p_address) { return !Refusal(p_address).has_value(); }
};

}  // namespace Zelmor::Networking::Mail
