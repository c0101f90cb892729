#pragma once

#include <stdexcept>
#include <string>

namespace Zelmor::Networking {

// A payload too long for its encryption (an RSA payload over 117 bytes). Sending peers complete the
// send with NetworkError::MessageToLong and send nothing; the error never reaches their caller.
class MessageTooLongException : public std::length_error {
 public:
  explicit MessageTooLongException(const std::string& p_message) : std::length_error(p_message) {}
};

}  // namespace Zelmor::Networking
