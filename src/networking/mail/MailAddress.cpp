#include "networking/mail/MailAddress.h"

#include <algorithm>

namespace Zelmor::Networking::Mail {

std::optional<std::string> MailAddress::Refusal(std::string_view p_address) {
  if (p_address.empty()) return "empty address";
  if (p_address.size() > k_maxBytes) return "address longer than " + std::to_string(k_maxBytes) + " bytes";
  for (const char c : p_address) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F) return "control character in the address";
    if (c == ' ') return "blank in the address";
    if (c == ',' || c == ';' || c == '<' || c == '>' || c == '"')
      return std::string("character '") + c + "' in the address";
  }
  const auto ats = std::count(p_address.begin(), p_address.end(), '@');
  if (ats == 0) return "no '@' in the address";
  if (ats > 1) return "more than one '@' in the address";
  if (p_address.find('.') == std::string_view::npos) return "no '.' in the address";
  return std::nullopt;
}

}  // namespace Zelmor::Networking::Mail
