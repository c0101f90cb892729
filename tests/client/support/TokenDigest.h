#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/crypto/Crypto.h"
#include "support/Hex.h"

namespace ZlmTest {

// tarvo_client prints the SHA-256 of its log-in token's 16 bytes ("tokenSha256"), never the token:
// these look for the token in bytes or text through that digest.

// True when some 16 bytes of p_bytes hash to the digest.
inline bool HoldsToken(std::span<const std::uint8_t> p_bytes, const std::string& p_digest) {
  for (std::size_t i = 0; i + 16 <= p_bytes.size(); ++i)
    if (ZelmorTest::ToHex(Zelmor::Crypto::Sha256(p_bytes.subspan(i, 16))) == p_digest) return true;
  return false;
}

inline bool HoldsToken(const std::vector<std::uint8_t>& p_bytes, const std::string& p_digest) {
  return HoldsToken(std::span<const std::uint8_t>(p_bytes), p_digest);
}

}  // namespace ZlmTest
