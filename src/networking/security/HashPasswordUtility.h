#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "common/ZelmorBehavior.h"
#include "platform/engine/FieldList.h"

namespace Zelmor::Networking {

// Scene component that checks a password against the outside service's hash. Its key and separator
// are secrets of the server scene: they are never logged.
class HashPasswordUtility : public ZelmorBehavior {
 public:
  static constexpr const char* k_tag = "HashPasswordUtility";
  static constexpr const char* k_typeName = "Zelmor.HashPasswordUtility";

  // ImportedScryptHash::Hash with this component's key, separator, rounds and memory cost.
  std::string HashPassword(std::string_view p_playerPassword, std::string_view p_playerSaltBase64) const;

  void SetSignerKey(std::string p_base64) { m_base64_signer_key = std::move(p_base64); }
  void SetSaltSeparator(std::string p_base64) { m_base64_salt_separator = std::move(p_base64); }
  void SetRounds(std::int32_t p_rounds) { m_rounds = p_rounds; }
  void SetMemCost(std::int32_t p_memCost) { m_memcost = p_memCost; }
  // Whether the outside service's signer key is set (a hash made without it matches nothing).
  bool HasSignerKey() const { return !m_base64_signer_key.empty(); }
  std::int32_t Rounds() const { return m_rounds; }
  std::int32_t MemCost() const { return m_memcost; }

  static void Describe(Engine::FieldList<HashPasswordUtility>& p_fields);
  // Registers the component type for scene files (harmless when repeated).
  static void RegisterType();

 private:
  std::string m_base64_signer_key;
  std::string m_base64_salt_separator;
  std::int32_t m_rounds = 8;
  std::int32_t m_memcost = 14;
};

}  // namespace Zelmor::Networking
