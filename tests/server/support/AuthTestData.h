#pragma once

#include <memory>
#include <string>
#include <utility>

#include "networking/payloads/AuthRequestData.h"
#include "server/auth/IAuthDatabase.h"

namespace ZlmTest {

// What an account-store look-up handed its callback, and how often it was called.
struct FoundAccount {
  std::shared_ptr<Zelmor::Server::IAuthData> record;
  Zelmor::Server::AuthDatabaseError error = Zelmor::Server::AuthDatabaseError::Failed;
  int calls = 0;
};

inline Zelmor::Server::IAuthDatabase::AccountCallback Into(FoundAccount& o_found) {
  return [&o_found](std::shared_ptr<Zelmor::Server::IAuthData> p_record, Zelmor::Server::AuthDatabaseError p_error) {
    o_found.record = std::move(p_record);
    o_found.error = p_error;
    ++o_found.calls;
  };
}

// A log-in request by e-mail and password.
inline Zelmor::Networking::PlayerLoginData ByEmail(const std::string& p_email, const std::string& p_password) {
  Zelmor::Networking::PlayerLoginData request;
  request.loginType = Zelmor::Networking::PlayerLoginData::LoginType::EmailAndPassword;
  request.SetEmail(p_email);
  request.password = p_password;
  return request;
}

}  // namespace ZlmTest
