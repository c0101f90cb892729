#pragma once

#include <stdexcept>
#include <string>

namespace Zelmor::Networking {

// A payload needs a key (or the whole security extension) that the connection does not have.
// Sending peers turn it into NetworkError::Unsecure; readers count the frame as invalid.
class SecurityMissingKeyException : public std::runtime_error {
 public:
  static constexpr const char* k_noExtension = "No security extention.";

  explicit SecurityMissingKeyException(const std::string& p_message) : std::runtime_error(p_message) {}
};

}  // namespace Zelmor::Networking
