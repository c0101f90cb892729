/*
 * Both getters test the account pointer before using it, so they may be called without an account.
 */
#include "networking/payloads/UserExtension.h"

namespace Zelmor::Networking {

IO::Guid UserExtension::UUID() const { return m_accountData ? m_accountData->UserUUID() : IO::Guid(); }

std::string UserExtension::Username() const { return m_accountData ? m_accountData->Username() : std::string(); }

}  // namespace Zelmor::Networking
