#pragma once

#include <cstdint>
#include <string>

namespace Zelmor::Networking {

// Result codes of the authentication protocol, sent as a 16-bit answer body.
enum class AuthOperationResult : std::int32_t {
  UnknownError = 0,
  Success = 1,
  NotConnected = 2,
  DatabaseError = 3,
  InvalidEmail = 4,
  MissingMail = 5,
  MissingUsername = 6,
  MissingPassword = 7,
  AlreadyLoggedIn = 8,
  AlreadyExistingEmail = 9,
  AlreadyExistingUsername = 10,
  AlreadyRegistering = 11,
  AlreadyLogging = 12,
  UnsecureRequest = 13,
  InvalidData = 14,
  UserNotExists = 15,
  WrongPassword = 16,
  WrongToken = 17,
  CreateAccountDataError = 18,
  CreateAccountError = 19,
  MailingError = 20,
  NotLogged = 21,
  AlreadyConfirmed = 22,
  InvalidConfirmCode = 23,
  InvalidUsername = 24,
  ForbidenUsername = 25,
  ForbidenUserNamePart = 26,
  FinalizeLoginError = 27,
  AnotherPeerUsingAcount = 28,
};

std::string ToString(AuthOperationResult p_value);

}  // namespace Zelmor::Networking
