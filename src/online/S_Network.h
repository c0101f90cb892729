#pragma once

#include <string>

#include "networking/NetworkTypes.h"
#include "networking/SecurityError.h"
#include "networking/payloads/AuthOperationResult.h"
#include "networking/payloads/SocialResults.h"
#include "networking/payloads/TarvoUserData.h"

namespace Tarvo {

// The network facade's texts of failures: the localized text of a network error, a response status
// or an operation result (a family's generic text and the code for codes without a text of their
// own), and the compact code texts.
class S_Network {
 public:
  static std::string GetStringError(Zelmor::Networking::NetworkError p_error);
  static std::string GetStringError(Zelmor::Networking::AuthOperationResult p_result);
  static std::string GetStringError(Zelmor::Networking::ResponseStatus p_status);
  static std::string GetStringError(Zelmor::Networking::SocialOperationResult p_result);
  static std::string GetStringError(Zelmor::Networking::TarvoUserOperationResult p_result);

  // A letter and the code taken as a 16-bit number: "R4", "N7", "A17", "S1".
  static std::string GetDefaultErrorString(Zelmor::Networking::ResponseStatus p_status);
  static std::string GetDefaultErrorString(Zelmor::Networking::NetworkError p_error);
  static std::string GetDefaultErrorString(Zelmor::Networking::AuthOperationResult p_result);
  static std::string GetDefaultErrorString(Zelmor::Networking::SecurityError p_error);
  static std::string GetDefaultErrorString(Zelmor::Networking::TarvoUserOperationResult p_result);

  // The cause put in a failed account or avatar operation's notice: the network error's text for a
  // transport failure, the result's text for a refusal, else "#" and the compact codes of status,
  // network error and result ("#R4N1D5").
  static std::string GetOperationErrorString(Zelmor::Networking::ResponseStatus p_status,
                                             Zelmor::Networking::NetworkError p_error,
                                             Zelmor::Networking::AuthOperationResult p_result);
  static std::string GetOperationErrorString(Zelmor::Networking::ResponseStatus p_status,
                                             Zelmor::Networking::NetworkError p_error,
                                             Zelmor::Networking::TarvoUserOperationResult p_result);
};

}  // namespace Tarvo
