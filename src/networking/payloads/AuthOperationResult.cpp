#include "networking/payloads/AuthOperationResult.h"

#include "networking/payloads/EnumText.h"

namespace Zelmor::Networking {

std::string ToString(AuthOperationResult p_value) {
  static constexpr std::array<const char*, 29> k_names = {"UnknownError",
                                                          "Success",
                                                          "NotConnected",
                                                          "DatabaseError",
                                                          "InvalidEmail",
                                                          "MissingMail",
                                                          "MissingUsername",
                                                          "MissingPassword",
                                                          "AlreadyLoggedIn",
                                                          "AlreadyExistingEmail",
                                                          "AlreadyExistingUsername",
                                                          "AlreadyRegistering",
                                                          "AlreadyLogging",
                                                          "UnsecureRequest",
                                                          "InvalidData",
                                                          "UserNotExists",
                                                          "WrongPassword",
                                                          "WrongToken",
                                                          "CreateAccountDataError",
                                                          "CreateAccountError",
                                                          "MailingError",
                                                          "NotLogged",
                                                          "AlreadyConfirmed",
                                                          "InvalidConfirmCode",
                                                          "InvalidUsername",
                                                          "ForbidenUsername",
                                                          "ForbidenUserNamePart",
                                                          "FinalizeLoginError",
                                                          "AnotherPeerUsingAcount"};
  return EnumText(p_value, k_names);
}

}  // namespace Zelmor::Networking
