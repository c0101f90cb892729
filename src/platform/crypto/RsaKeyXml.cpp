#include "platform/crypto/RsaKeyXml.h"

#include <algorithm>
#include <optional>

#include "platform/crypto/Base64.h"

namespace Zelmor::Crypto {

namespace {

bool IsSpace(char p_c) { return p_c == ' ' || p_c == '\t' || p_c == '\r' || p_c == '\n'; }

bool EqualsIgnoreCase(std::string_view p_a, std::string_view p_b) {
  return p_a.size() == p_b.size() && std::equal(p_a.begin(), p_a.end(), p_b.begin(), [](char a, char b) {
           auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
           return lower(a) == lower(b);
         });
}

// A cursor over the text; every step either matches exactly or throws.
class Cursor {
 public:
  explicit Cursor(std::string_view p_text) : m_text(p_text) {}

  bool AtEnd() const { return m_pos == m_text.size(); }
  std::size_t SkipSpace() {
    const std::size_t start = m_pos;
    while (m_pos < m_text.size() && IsSpace(m_text[m_pos])) ++m_pos;
    return m_pos - start;
  }
  bool TryLiteral(std::string_view p_literal) {
    if (m_text.substr(m_pos, p_literal.size()) != p_literal) return false;
    m_pos += p_literal.size();
    return true;
  }
  void Expect(std::string_view p_literal, const char* p_what) {
    if (!TryLiteral(p_literal)) throw KeyTextError(std::string("expected ") + p_what);
  }
  std::string_view Name() {
    const std::size_t start = m_pos;
    while (m_pos < m_text.size()) {
      const char c = m_text[m_pos];
      const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ':' ||
                      c == '_' || c == '-' || c == '.';
      if (!ok) break;
      ++m_pos;
    }
    return m_text.substr(start, m_pos - start);
  }
  // name = "value" (either quote); the value holds no markup or reference.
  std::pair<std::string_view, std::string_view> Attribute() {
    const std::string_view name = Name();
    if (name.empty()) throw KeyTextError("expected an attribute");
    SkipSpace();
    Expect("=", "'=' after an attribute name");
    SkipSpace();
    if (AtEnd()) throw KeyTextError("unterminated attribute");
    const char quote = m_text[m_pos];
    if (quote != '"' && quote != '\'') throw KeyTextError("attribute value without quotes");
    ++m_pos;
    const std::size_t start = m_pos;
    while (m_pos < m_text.size() && m_text[m_pos] != quote) {
      const char c = m_text[m_pos];
      if (c == '<' || c == '&') throw KeyTextError("markup or reference in an attribute value");
      ++m_pos;
    }
    if (AtEnd()) throw KeyTextError("unterminated attribute value");
    const std::string_view value = m_text.substr(start, m_pos - start);
    ++m_pos;
    return {name, value};
  }
  // Text up to the next '<'.
  std::string_view Text() {
    const std::size_t start = m_pos;
    while (m_pos < m_text.size() && m_text[m_pos] != '<') ++m_pos;
    return m_text.substr(start, m_pos - start);
  }

 private:
  std::string_view m_text;
  std::size_t m_pos = 0;
};

void ReadDeclaration(Cursor& p_cursor) {
  p_cursor.Expect("<?xml", "the XML declaration");
  bool version = false;
  bool encoding = false;
  while (true) {
    const std::size_t space = p_cursor.SkipSpace();
    if (p_cursor.TryLiteral("?>")) break;
    if (space == 0) throw KeyTextError("malformed XML declaration");
    const auto [name, value] = p_cursor.Attribute();
    if (name == "version" && !version && !encoding) {
      if (value != "1.0") throw KeyTextError("unsupported XML version");
      version = true;
    } else if (name == "encoding" && version && !encoding) {
      // The text is UTF-8 whatever it declares; only the declared name is checked.
      if (!EqualsIgnoreCase(value, "utf-16")) throw KeyTextError("unexpected declared encoding");
      encoding = true;
    } else {
      throw KeyTextError("unexpected item in the XML declaration");
    }
  }
  if (!version || !encoding) throw KeyTextError("incomplete XML declaration");
}

void ReadRootStart(Cursor& p_cursor) {
  p_cursor.Expect("<RSAParameters", "the RSAParameters element");
  bool xsi = false;
  bool xsd = false;
  while (true) {
    const std::size_t space = p_cursor.SkipSpace();
    if (p_cursor.TryLiteral(">")) break;
    if (space == 0) throw KeyTextError("malformed RSAParameters element");
    const auto [name, value] = p_cursor.Attribute();
    if (name == "xmlns:xsi" && !xsi && value == RsaKeyXml::k_xsiNamespace) {
      xsi = true;
    } else if (name == "xmlns:xsd" && !xsd && value == RsaKeyXml::k_xsdNamespace) {
      xsd = true;
    } else {
      throw KeyTextError("unexpected attribute on RSAParameters");
    }
  }
  if (!xsi || !xsd) throw KeyTextError("RSAParameters lacks its namespace declarations");
}

Bytes ReadNumberElement(Cursor& p_cursor, std::string_view p_name) {
  const std::string open = "<" + std::string(p_name);
  p_cursor.Expect(open, open.c_str());
  p_cursor.SkipSpace();
  p_cursor.Expect(">", "'>'");
  const std::string_view text = p_cursor.Text();
  std::optional<Bytes> bytes = Base64Decode(text);
  if (!bytes) throw KeyTextError(std::string(p_name) + " is not strict Base64");
  const std::string close = "</" + std::string(p_name);
  p_cursor.Expect(close, close.c_str());
  p_cursor.SkipSpace();
  p_cursor.Expect(">", "'>'");
  // Magnitudes are compared without leading zero bytes.
  const auto first = std::find_if(bytes->begin(), bytes->end(), [](std::uint8_t b) { return b != 0; });
  bytes->erase(bytes->begin(), first);
  return *bytes;
}

int BitLength(const Bytes& p_magnitude) {
  if (p_magnitude.empty()) return 0;
  int bits = static_cast<int>(p_magnitude.size() - 1) * 8;
  for (std::uint8_t top = p_magnitude.front(); top != 0; top >>= 1) ++bits;
  return bits;
}

bool Less(const Bytes& p_a, const Bytes& p_b) {
  if (p_a.size() != p_b.size()) return p_a.size() < p_b.size();
  return std::lexicographical_compare(p_a.begin(), p_a.end(), p_b.begin(), p_b.end());
}

}  // namespace

std::string RsaKeyXml::Write(const RsaPublicParameters& p_parameters) {
  std::string text;
  text.reserve(400);
  text += "<?xml version=\"1.0\" encoding=\"utf-16\"?>\n";
  text += "<RSAParameters xmlns:xsi=\"";
  text += k_xsiNamespace;
  text += "\" xmlns:xsd=\"";
  text += k_xsdNamespace;
  text += "\">\n  <Exponent>";
  text += Base64Encode(p_parameters.exponent);
  text += "</Exponent>\n  <Modulus>";
  text += Base64Encode(p_parameters.modulus);
  text += "</Modulus>\n</RSAParameters>";
  return text;
}

RsaPublicParameters RsaKeyXml::Read(std::string_view p_text, int p_modulusBits) {
  if (p_text.size() > k_maxTextSize) throw KeyTextError("longer than " + std::to_string(k_maxTextSize) + " bytes");
  Cursor cursor(p_text);
  ReadDeclaration(cursor);
  cursor.SkipSpace();
  ReadRootStart(cursor);
  cursor.SkipSpace();
  RsaPublicParameters parameters;
  parameters.exponent = ReadNumberElement(cursor, "Exponent");
  cursor.SkipSpace();
  parameters.modulus = ReadNumberElement(cursor, "Modulus");
  cursor.SkipSpace();
  cursor.Expect("</RSAParameters", "the end of RSAParameters");
  cursor.SkipSpace();
  cursor.Expect(">", "'>'");
  cursor.SkipSpace();
  if (!cursor.AtEnd()) throw KeyTextError("content after the document");

  if (BitLength(parameters.modulus) != p_modulusBits) {
    throw KeyTextError("the modulus is not of " + std::to_string(p_modulusBits) + " bits");
  }
  if ((parameters.modulus.back() & 1) == 0) throw KeyTextError("the modulus is even");
  const Bytes three{3};
  if (parameters.exponent.empty() || (parameters.exponent.back() & 1) == 0 || Less(parameters.exponent, three) ||
      !Less(parameters.exponent, parameters.modulus)) {
    throw KeyTextError("the exponent is not an odd number from 3 below the modulus");
  }
  return parameters;
}

}  // namespace Zelmor::Crypto
