#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/crypto/Crypto.h"

namespace Zelmor::Crypto {

// Standard alphabet with padding (RFC 4648 section 4).
std::string Base64Encode(ByteView p_bytes);

// Strict decoding: a length that is a multiple of 4, only the standard alphabet, "=" only as the
// last one or two characters, nothing before or after (no whitespace), and zero bits in the unused
// low bits of the last character, so every byte string has exactly one accepted text. Anything else
// gives none.
std::optional<Bytes> Base64Decode(std::string_view p_text);

}  // namespace Zelmor::Crypto
