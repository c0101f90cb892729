#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "networking/SerializableData.h"
#include "server/auth/AuthRoleFixture.h"

namespace ZlmTest {

// The authentication role's in-memory host with a player role beside it (added in AddRoles), asked
// with the codes of that role's family.
template <class FamilyCode>
class PlayerRoleFixture : public AuthRoleFixture {
 protected:
  using AuthRoleFixture::Ask;
  Answer Ask(const Pair& p_pair, FamilyCode p_code, std::optional<Zelmor::Networking::Bytes> p_body = std::nullopt) {
    return Ask(p_pair, static_cast<std::int16_t>(p_code), std::move(p_body));
  }
  Answer Ask(const Pair& p_pair, FamilyCode p_code, const Zelmor::Networking::ISerializableData& p_payload) {
    return Ask(p_pair, p_code, std::optional<Zelmor::Networking::Bytes>(p_payload.ToBytes()));
  }

  // Registers the name's account on the connection and logs it in; its UUID.
  Zelmor::IO::Guid RegisterAndLogIn(const Pair& p_pair, const std::string& p_name) {
    EXPECT_EQ(Register(p_pair, p_name + "@example.org", "secret-" + p_name, p_name).Code(),
              static_cast<int>(Zelmor::Networking::AuthOperationResult::Success));
    const Answer login = LogIn(p_pair, p_name + "@example.org", "secret-" + p_name);
    EXPECT_EQ(login.status, Zelmor::Networking::ResponseStatus::Success) << log.Text();
    return login.message ? login.Account().UserUUID() : Zelmor::IO::Guid();
  }
};

}  // namespace ZlmTest
