#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "io/EndianBinaryWriter.h"
#include "io/SerializationExtensions.h"

// Small pieces shared by the payload records.
namespace Zelmor::Networking::PayloadHelpers {

// Empty, or made of white space only (Unicode White_Space). Bytes that are not UTF-8 are no white
// space.
bool IsBlank(std::string_view p_text);

// Every code point lower-cased by its simple case mapping; bytes that are not UTF-8 are kept as they
// are. Stored e-mails are compared exactly, so both ends must lower-case the same way.
std::string ToLowerCase(std::string_view p_text);
std::optional<std::string> ToLowerCase(const std::optional<std::string>& p_text);

// "True" or "False".
const char* BoolText(bool p_value);

// An absent text is the writer's null-text error (nothing of it is written).
void WriteText(IO::EndianBinaryWriter& p_writer, const std::optional<std::string>& p_text);

// The block form of a collection that may be absent: absent is the length 0 alone, empty the length 4
// and a zero count.
template <class C>
void WriteBlock(IO::EndianBinaryWriter& p_writer, const std::optional<C>& p_collection) {
  IO::SerializationExtensions::Write(p_writer, p_collection ? &*p_collection : nullptr);
}

}  // namespace Zelmor::Networking::PayloadHelpers
