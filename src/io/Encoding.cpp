#include "io/Encoding.h"

namespace Zelmor::IO {

namespace {

constexpr std::string_view k_replacement = "\xEF\xBF\xBD";

// Length of the well-formed sequence starting at p_index, or 0 when the bytes there are ill-formed;
// o_subpart is then the length of the maximal ill-formed subpart to replace (at least 1).
std::size_t SequenceLength(std::string_view p_bytes, std::size_t p_index, std::size_t& o_subpart) {
  const auto b = static_cast<unsigned char>(p_bytes[p_index]);
  o_subpart = 1;
  if (b < 0x80) return 1;
  std::size_t length;
  unsigned char low = 0x80;
  unsigned char high = 0xBF;
  if (b >= 0xC2 && b <= 0xDF) {
    length = 2;
  } else if (b == 0xE0) {
    length = 3;
    low = 0xA0;
  } else if ((b >= 0xE1 && b <= 0xEC) || b == 0xEE || b == 0xEF) {
    length = 3;
  } else if (b == 0xED) {
    length = 3;
    high = 0x9F;  // ED A0..BF would encode a surrogate
  } else if (b == 0xF0) {
    length = 4;
    low = 0x90;
  } else if (b >= 0xF1 && b <= 0xF3) {
    length = 4;
  } else if (b == 0xF4) {
    length = 4;
    high = 0x8F;
  } else {
    return 0;
  }
  for (std::size_t k = 1; k < length; ++k) {
    if (p_index + k >= p_bytes.size()) return 0;
    const auto c = static_cast<unsigned char>(p_bytes[p_index + k]);
    if (c < low || c > high) return 0;
    low = 0x80;
    high = 0xBF;
    o_subpart = k + 1;
  }
  return length;
}

std::size_t FirstInvalid(std::string_view p_bytes) {
  std::size_t i = 0;
  const std::size_t n = p_bytes.size();
  while (i < n) {
    if (static_cast<unsigned char>(p_bytes[i]) < 0x80) {
      ++i;
      continue;
    }
    std::size_t subpart;
    const std::size_t length = SequenceLength(p_bytes, i, subpart);
    if (length == 0) return i;
    i += length;
  }
  return n;
}

// ED A0..BF 80..BF: the three-byte form of a lone UTF-16 surrogate.
bool IsEncodedSurrogate(std::string_view p_bytes, std::size_t p_index) {
  if (p_index + 2 >= p_bytes.size()) return false;
  const auto b0 = static_cast<unsigned char>(p_bytes[p_index]);
  const auto b1 = static_cast<unsigned char>(p_bytes[p_index + 1]);
  const auto b2 = static_cast<unsigned char>(p_bytes[p_index + 2]);
  return b0 == 0xED && b1 >= 0xA0 && b1 <= 0xBF && b2 >= 0x80 && b2 <= 0xBF;
}

// p_surrogateAsOne: a text (as opposed to received bytes) holding an unpaired surrogate gets one
// replacement character for it, as the surrogate is one character of the text.
void AppendSanitized(std::string_view p_bytes, std::size_t p_from, std::string& o_out, bool p_surrogateAsOne) {
  std::size_t i = p_from;
  while (i < p_bytes.size()) {
    std::size_t subpart;
    const std::size_t length = SequenceLength(p_bytes, i, subpart);
    if (length == 0 && p_surrogateAsOne && IsEncodedSurrogate(p_bytes, i)) {
      o_out += k_replacement;
      i += 3;
    } else if (length == 0) {
      o_out += k_replacement;
      i += subpart;
    } else {
      o_out.append(p_bytes.data() + i, length);
      i += length;
    }
  }
}

}  // namespace

const Encoding& Encoding::UTF8() {
  static const Utf8Encoding s_utf8;
  return s_utf8;
}

bool Utf8Encoding::IsValid(std::string_view p_bytes) { return FirstInvalid(p_bytes) == p_bytes.size(); }

std::string Utf8Encoding::Sanitize(std::string_view p_bytes) {
  const std::size_t bad = FirstInvalid(p_bytes);
  if (bad == p_bytes.size()) return std::string(p_bytes);
  std::string out(p_bytes.substr(0, bad));
  AppendSanitized(p_bytes, bad, out, false);
  return out;
}

std::string_view Utf8Encoding::GetBytes(std::string_view p_text, std::string& o_scratch) const {
  const std::size_t bad = FirstInvalid(p_text);
  if (bad == p_text.size()) return p_text;
  o_scratch.assign(p_text.substr(0, bad));
  AppendSanitized(p_text, bad, o_scratch, true);
  return o_scratch;
}

std::string Utf8Encoding::GetString(std::span<const std::uint8_t> p_bytes) const {
  return Sanitize(std::string_view(reinterpret_cast<const char*>(p_bytes.data()), p_bytes.size()));
}

}  // namespace Zelmor::IO
