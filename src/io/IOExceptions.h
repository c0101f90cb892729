#pragma once

#include <stdexcept>
#include <string>

namespace Zelmor::IO {

// Base of the errors about the data itself (truncated or malformed input), as opposed to misuse.
class IOException : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The data ended inside a value.
class EndOfStreamException : public IOException {
 public:
  explicit EndOfStreamException(const std::string& p_message) : IOException(p_message) {}
  // "End of stream reached with N byte(s) left to read."
  static EndOfStreamException Missing(long long p_missingBytes);
};

// The data has the right length but a value it cannot hold (a negative length, for one).
class InvalidDataException : public IOException {
 public:
  using IOException::IOException;
};

// A reader or writer used after Dispose.
class ObjectDisposedException : public std::logic_error {
 public:
  explicit ObjectDisposedException(const std::string& p_objectName)
      : std::logic_error("Cannot access a disposed object. Object name: '" + p_objectName + "'."),
        m_objectName(p_objectName) {}
  const std::string& ObjectName() const noexcept { return m_objectName; }

 private:
  std::string m_objectName;
};

// An operation the stream does not offer (reading a write-only stream, for one).
class NotSupportedException : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};

// A text that does not hold a value of the asked type.
class FormatException : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace Zelmor::IO
