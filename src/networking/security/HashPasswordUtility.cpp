/*
 * Hashes a password by joining the caller's password and salt with parameters stored on a scene
 * component, leaving the computation to ImportedScryptHash. The parameters come from scene fields
 * or setters and are read afresh on each call.
 */
#include "networking/security/HashPasswordUtility.h"

#include "networking/security/ImportedScryptHash.h"

namespace Zelmor::Networking {

std::string HashPasswordUtility::HashPassword(std::string_view p_playerPassword,
                                              std::string_view p_playerSaltBase64) const {
  // Rounds and memory cost share a type, so swapping them would still compile.
  return ImportedScryptHash::Hash(p_playerPassword, p_playerSaltBase64, m_base64_signer_key, m_base64_salt_separator,
                                  m_rounds, m_memcost);
}

void HashPasswordUtility::Describe(Engine::FieldList<HashPasswordUtility>& p_fields) {
  p_fields.Field("m_base64_signer_key", &HashPasswordUtility::m_base64_signer_key);
  p_fields.Field("m_base64_salt_separator", &HashPasswordUtility::m_base64_salt_separator);
  p_fields.Field("m_rounds", &HashPasswordUtility::m_rounds);
  p_fields.Field("m_memcost", &HashPasswordUtility::m_memcost);
}

void HashPasswordUtility::RegisterType() { Engine::TypeRegistry::Register<HashPasswordUtility>(k_typeName); }

}  // namespace Zelmor::Networking
