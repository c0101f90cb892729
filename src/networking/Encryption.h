#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Zelmor::Networking {

// Encryption of one direction of a message code. Default never encrypts anything: it always
// resolves to the registry's default encryption.
enum class Encryption : std::int32_t { Default = 0, Uncrypted = 1, Aes = 2, Rsa = 3 };

// "Default", "Uncrypted", "Aes", "Rsa"; a value outside the enumeration gives its number.
std::string EncryptionName(Encryption p_encryption);
std::optional<Encryption> ParseEncryption(std::string_view p_name);

}  // namespace Zelmor::Networking
