#pragma once

#include <exception>
#include <stdexcept>
#include <string>

namespace Zelmor {

// Raised to the code that raised a machine event when an action of the fired transition failed;
// the machine has already reached the transition's target. The action's own error is inside.
// Raised by an operation on a disposed object; names the object's type.
class ObjectDisposedException : public std::logic_error {
 public:
  explicit ObjectDisposedException(const std::string& p_objectName)
      : std::logic_error("Cannot access a disposed object.\nObject name: '" + p_objectName + "'."),
        m_objectName(p_objectName) {}
  const std::string& ObjectName() const { return m_objectName; }

 private:
  std::string m_objectName;
};

class StateMachineException : public std::runtime_error {
 public:
  StateMachineException(const std::string& p_message, std::exception_ptr p_inner)
      : std::runtime_error(p_message), m_inner(std::move(p_inner)) {}

  std::exception_ptr InnerException() const { return m_inner; }

  // The message of the inner error, or an empty text when it is not a standard exception.
  std::string InnerMessage() const {
    if (!m_inner) return {};
    try {
      std::rethrow_exception(m_inner);
    } catch (const std::exception& e) {
      return e.what();
    } catch (...) {
      return {};
    }
  }

 private:
  std::exception_ptr m_inner;
};

}  // namespace Zelmor
