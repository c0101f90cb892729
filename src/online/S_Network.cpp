/*
 * Turns the codes of network errors, response statuses and operation results into text.
 * GetStringError picks a localized text by code and falls back to the family's generic text with
 * the number, while GetDefaultErrorString gives just a letter and the number.
 * GetOperationErrorString builds on both: the response status decides whether the network error or
 * the operation result explains the failure, or whether the bare codes are shown. None of this
 * reads a member of the facade, so no instance is needed.
 */
#include "online/S_Network.h"

#include <fmt/format.h>

#include <cstdint>
#include <optional>

#include "online/ScriptLocalization.h"

namespace Tarvo {

using namespace Zelmor::Networking;
namespace L = ScriptLocalization;

namespace {

// Keeps the low 16 bits as a signed number, so codes up to 32767 print unchanged while 40000 would
// print as -25536.
template <class E>
std::int16_t Code16(E p_code) {
  return static_cast<std::int16_t>(static_cast<std::int32_t>(p_code));
}

// A family's generic text and the code.
template <class E>
std::string Generic(const std::string& p_genericText, E p_code) {
  // With a generic text of "Failed", code 17 gives "Failed 17".
  return fmt::format("{0} {1}", p_genericText, Code16(p_code));
}

template <class E>
std::string Compact(char p_letter, E p_code) {
  return fmt::format("{0}{1}", p_letter, Code16(p_code));
}

// Codes 1 to 6 of the social and the game user results name the same outcomes.
std::optional<std::string> SharedResultText(std::int32_t p_code) {
  // Callers cast their own enumeration to this number, so both must keep 1 to 6 in this meaning;
  // renumbering one would still compile and show the wrong text. Any other code, 0 included, gives
  // nothing and leaves the fallback to the caller.
  switch (p_code) {
    case 1:
      return L::errors_shared::success();
    case 2:
      return L::errors_shared::notConnected();
    case 3:
      return L::errors_shared::invalidData();
    case 4:
      return L::errors_shared::databaseError();
    case 5:
      return L::errors_shared::notLogged();
    case 6:
      return L::errors_shared::userNotFound();
    default:
      return std::nullopt;
  }
}

}  // namespace

std::string S_Network::GetStringError(NetworkError p_error) {
  switch (p_error) {
    case NetworkError::NoError:
      return L::errors_shared::success();
    case NetworkError::HostUnavailable:
      return L::errors_net::hostUnavailable();
    case NetworkError::Timeout:
      return L::errors_net::timeout();
    default:
      return Generic(L::errors_net::generic(), p_error);
  }
}

std::string S_Network::GetStringError(AuthOperationResult p_result) {
  using R = AuthOperationResult;
  switch (p_result) {
    case R::UnknownError:
      return L::errors_shared::unknowError();
    case R::Success:
      return L::errors_shared::success();
    case R::NotConnected:
      return L::errors_shared::notConnected();
    case R::InvalidEmail:
      return L::errors_auth::invalidMail();
    case R::MissingMail:
      return L::errors_auth::missingMail();
    case R::MissingUsername:
      return L::errors_auth::missingUsername();
    case R::MissingPassword:
      return L::errors_auth::missingPassword();
    case R::AlreadyLoggedIn:
      return L::errors_auth::alreadyLogged();
    case R::AlreadyExistingEmail:
      return L::errors_auth::alreadyUsedMail();
    case R::AlreadyExistingUsername:
      return L::errors_auth::alreadyUsedUsername();
    case R::AlreadyLogging:
      return L::errors_auth::logInProgress();
    case R::UnsecureRequest:
      return L::errors_shared::unsecure();
    case R::InvalidData:
      return L::errors_shared::invalidData();
    case R::UserNotExists:
      return L::errors_auth::userNotExist();
    case R::WrongPassword:
      return L::errors_auth::wrongPassword();
    case R::MailingError:
      return L::errors_auth::mailingError();
    case R::NotLogged:
      return L::errors_shared::notLogged();
    case R::InvalidConfirmCode:
      return L::errors_auth::invalidConfirmCode();
    case R::InvalidUsername:
      return L::errors_auth::invalidUsername();
    case R::ForbidenUsername:
      return L::errors_auth::forbidenUsername();
    case R::ForbidenUserNamePart:
      return L::errors_auth::forbidenUsernamePart();
    case R::AnotherPeerUsingAcount:
      return L::errors_auth::alreadyConnected();
    // A result without a case of its own still shows its number, so a new code is never silent.
    default:
      return Generic(L::errors_auth::generic(), p_result);
  }
}

std::string S_Network::GetStringError(ResponseStatus p_status) {
  switch (p_status) {
    case ResponseStatus::Default:
      return L::errors_shared::unknowError();
    case ResponseStatus::Success:
      return L::errors_shared::success();
    case ResponseStatus::Failed:
      return L::errors_responseStatus::transportError();
    case ResponseStatus::NotHandled:
      return L::errors_shared::nothandled();
    case ResponseStatus::Unauthorized:
      return L::errors_responseStatus::Unauthorized();
    case ResponseStatus::DataInvalid:
      return L::errors_shared::invalidData();
    case ResponseStatus::Error:
      return L::errors_responseStatus::protocolError();
    case ResponseStatus::NotSecure:
      return L::errors_shared::unsecure();
  }
  // Reached by a value that matches no case. With no default in the switch, a compiler that warns
  // about unhandled enumerators can point out a newly added status.
  return Generic(L::errors_responseStatus::generic(), p_status);
}

std::string S_Network::GetStringError(SocialOperationResult p_result) {
  using R = SocialOperationResult;
  if (p_result == R::UnknownError) return L::errors_shared::unknowError();
  // Tested ahead of the shared table, so these two texts win whatever their numbers are.
  if (p_result == R::UsetNotConnected) return L::errors_shared::userNotLogged();
  if (auto text = SharedResultText(static_cast<std::int32_t>(p_result))) return *text;
  return Generic(L::errors_social::generic(), p_result);
}

std::string S_Network::GetStringError(TarvoUserOperationResult p_result) {
  // No code is tested ahead of the table here, so code 0 gives the generic text followed by 0.
  if (auto text = SharedResultText(static_cast<std::int32_t>(p_result))) return *text;
  return Generic(L::errors_tarvoUser::generic(), p_result);
}

// The letters must stay distinct: the codes are joined without a separator, and the letter alone
// tells where each begins and which family it belongs to.
std::string S_Network::GetDefaultErrorString(ResponseStatus p_status) { return Compact('R', p_status); }
std::string S_Network::GetDefaultErrorString(NetworkError p_error) { return Compact('N', p_error); }
std::string S_Network::GetDefaultErrorString(AuthOperationResult p_result) { return Compact('A', p_result); }
std::string S_Network::GetDefaultErrorString(SecurityError p_error) { return Compact('S', p_error); }
std::string S_Network::GetDefaultErrorString(TarvoUserOperationResult p_result) { return Compact('D', p_result); }

namespace {

template <class R>
std::string OperationErrorString(ResponseStatus p_status, NetworkError p_error, R p_result) {
  // A transport failure ignores the result and a refusal ignores the network error. For example,
  // status Error with a TarvoUserOperationResult of 6 gives the shared user-not-found text, and
  // with 12 the generic text and 12.
  if (p_status == ResponseStatus::Failed) return S_Network::GetStringError(p_error);
  if (p_status == ResponseStatus::Error) return S_Network::GetStringError(p_result);
  // Every other status lands here, Success included, and shows all three codes; the type of
  // p_result selects the last letter, A or D.
  return "#" + S_Network::GetDefaultErrorString(p_status) + S_Network::GetDefaultErrorString(p_error) +
         S_Network::GetDefaultErrorString(p_result);
}

}  // namespace

// Both public overloads forward to the one template, so the choice by status stays the same for
// each result type. Another result type needs its own GetStringError and GetDefaultErrorString
// first, as the template calls both.
std::string S_Network::GetOperationErrorString(ResponseStatus p_status, NetworkError p_error,
                                               AuthOperationResult p_result) {
  return OperationErrorString(p_status, p_error, p_result);
}

std::string S_Network::GetOperationErrorString(ResponseStatus p_status, NetworkError p_error,
                                               TarvoUserOperationResult p_result) {
  return OperationErrorString(p_status, p_error, p_result);
}

}  // namespace Tarvo
