#pragma once

#include <stdexcept>
#include <string>

namespace MongoStandin {

// MongoDB's own error codes for what the stand-in refuses or rejects.
enum class ErrorCode : int {
  BadValue = 2,
  FailedToParse = 9,
  TypeMismatch = 14,
  AuthenticationFailed = 18,
  NamespaceNotFound = 26,
  PathNotViable = 28,
  ConflictingUpdateOperators = 40,
  CommandNotFound = 59,
  ImmutableField = 66,
  CannotCreateIndex = 67,
  IndexOptionsConflict = 85,
  IndexKeySpecsConflict = 86,
  InvalidPipelineOperator = 168,
  NotImplemented = 238,
  UnsupportedOpQueryCommand = 352,
  BsonObjectTooLarge = 10334,
  DuplicateKey = 11000,
  Location16609 = 16609,  // $divide of something else than numbers
  Location17124 = 17124,  // $size of something else than an array
  Location28651 = 28651,  // $filter of something else than an array
  Location40323 = 40323,  // a pipeline stage of more or fewer than one field
  Location40324 = 40324,  // an unknown pipeline stage
  UnknownField = 40415,
  Location40601 = 40601,  // a stage after $merge
  Location51132 = 51132,  // a $merge result without its 'on' fields
  Location51183 = 51183,  // a $merge 'on' without a unique index
  Location51272 = 51272,  // an empty projection
};

const char* CodeName(ErrorCode p_code);

// A command or a write statement that fails: the reply carries the code and the message.
class CommandError : public std::runtime_error {
 public:
  CommandError(ErrorCode p_code, const std::string& p_message) : std::runtime_error(p_message), m_code(p_code) {}
  ErrorCode Code() const { return m_code; }

 private:
  ErrorCode m_code;
};

}  // namespace MongoStandin
