#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/crypto/Rsa.h"

namespace Zelmor::Crypto {

// A public key text that the reader refuses.
class KeyTextError : public std::runtime_error {
 public:
  explicit KeyTextError(const std::string& p_reason) : std::runtime_error("Invalid public key text: " + p_reason) {}
};

// The XML text of an RSA public key: the declaration (naming UTF-16, although the text travels as
// UTF-8), the root RSAParameters with the XML-schema and XML-schema-instance namespaces, then
// Exponent and Modulus, each the Base64 of its big-endian magnitude.
class RsaKeyXml {
 public:
  static constexpr std::size_t k_maxTextSize = 4096;
  static constexpr const char* k_xsiNamespace = "http://www.w3.org/2001/XMLSchema-instance";
  static constexpr const char* k_xsdNamespace = "http://www.w3.org/2001/XMLSchema";

  static std::string Write(const RsaPublicParameters& p_parameters);

  // Reads only that document: the declaration, the root with exactly its two namespace
  // declarations, Exponent then Modulus holding strict Base64, whitespace between tags and nothing
  // else: no DTD, entity or character reference, comment, processing instruction, CDATA or other
  // element or attribute, and at most k_maxTextSize bytes. The key itself must have a modulus of
  // exactly p_modulusBits bits and an odd exponent of at least 3 below the modulus. Any refusal is
  // a KeyTextError.
  static RsaPublicParameters Read(std::string_view p_text, int p_modulusBits = 1024);
};

}  // namespace Zelmor::Crypto
