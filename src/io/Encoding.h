#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace Zelmor::IO {

// Text encoding of the strings a reader or writer carries. Texts in memory are UTF-8 std::strings.
class Encoding {
 public:
  virtual ~Encoding() = default;

  static const Encoding& UTF8();

  virtual const char* Name() const = 0;

  // The encoded bytes of p_text. Returns a view of p_text itself when it needs no change, else fills
  // o_scratch and returns a view of it (so valid text is written without a copy).
  virtual std::string_view GetBytes(std::string_view p_text, std::string& o_scratch) const = 0;
  // The text of p_bytes.
  virtual std::string GetString(std::span<const std::uint8_t> p_bytes) const = 0;
};

// UTF-8 with replacement: an ill-formed sequence (stray continuation byte, overlong form, encoded
// surrogate, code point above U+10FFFF, truncated sequence) becomes U+FFFD, one per maximal ill-formed
// subpart, on encoding and on decoding alike; neither raises an error.
class Utf8Encoding final : public Encoding {
 public:
  const char* Name() const override { return "utf-8"; }
  std::string_view GetBytes(std::string_view p_text, std::string& o_scratch) const override;
  std::string GetString(std::span<const std::uint8_t> p_bytes) const override;

  static bool IsValid(std::string_view p_bytes);
  // p_bytes with every ill-formed subpart replaced by EF BF BD.
  static std::string Sanitize(std::string_view p_bytes);
};

}  // namespace Zelmor::IO
