#pragma once

#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "io/EndianBinaryReader.h"
#include "io/EndianBinaryWriter.h"
#include "io/OrderedStringMap.h"

namespace Zelmor::IO {

using StringList = std::vector<std::string>;
using StringMap = std::map<std::string, std::string>;
using StringIntMap = std::map<std::string, std::int32_t>;
using IntIntMap = std::map<std::int32_t, std::int32_t>;

// Collections as nested blobs, big-endian UTF-8: a 32-bit count N, then N entries (strings as the
// writer writes them, integers as 32-bit values; map pairs key then value).
//
// The field form is a 32-bit blob length L, then the blob; a missing collection (nullptr) is L = 0
// and nothing else, an empty one L = 4 and a zero count. A blob is built whole in memory before any
// byte reaches the caller's writer, so an error while building it writes nothing.
//
// Reading: map entries are added and a repeated key keeps its last value; list entries are appended,
// duplicates included; bytes after the last entry of a blob are ignored; a blob shorter than its
// count announces, or a length L past the end of the data, is EndOfStreamException. Capacity is never
// reserved from a count or a length read from the data.
class SerializationExtensions {
 public:
  // Blobs. A missing collection gives the count 0.
  static std::vector<std::uint8_t> ToBytes(const StringList* p_list);
  static std::vector<std::uint8_t> ToBytes(const StringMap* p_map);
  static std::vector<std::uint8_t> ToBytes(const StringIntMap* p_map);
  static std::vector<std::uint8_t> ToBytes(const IntIntMap* p_map);
  static std::vector<std::uint8_t> ToBytes(const OrderedStringMap* p_map);
  static std::vector<std::uint8_t> ToBytes(const StringList& p_list) { return ToBytes(&p_list); }
  static std::vector<std::uint8_t> ToBytes(const StringMap& p_map) { return ToBytes(&p_map); }
  static std::vector<std::uint8_t> ToBytes(const StringIntMap& p_map) { return ToBytes(&p_map); }
  static std::vector<std::uint8_t> ToBytes(const IntIntMap& p_map) { return ToBytes(&p_map); }
  // The UTF-8 bytes of the text, no prefix.
  static std::vector<std::uint8_t> ToBytes(std::string_view p_text);

  // The string-to-string blob into / out of the caller's writer or reader.
  static void ToWriter(const StringMap* p_map, EndianBinaryWriter& p_writer);
  static StringMap& FromReader(StringMap& p_map, EndianBinaryReader& p_reader);

  // Parse a blob into the given collection, keeping what it held; return it.
  static StringList& FromBytes(StringList& p_list, std::span<const std::uint8_t> p_bytes);
  static StringMap& FromBytes(StringMap& p_map, std::span<const std::uint8_t> p_bytes);
  static StringIntMap& FromBytes(StringIntMap& p_map, std::span<const std::uint8_t> p_bytes);
  static IntIntMap& FromBytes(IntIntMap& p_map, std::span<const std::uint8_t> p_bytes);

  // Field forms.
  static void Write(EndianBinaryWriter& p_writer, const StringList* p_list);
  static void Write(EndianBinaryWriter& p_writer, const StringMap* p_map);
  static void Write(EndianBinaryWriter& p_writer, const StringIntMap* p_map);
  static void Write(EndianBinaryWriter& p_writer, const IntIntMap* p_map);
  // Entries in insertion order.
  static void Write(EndianBinaryWriter& p_writer, const OrderedStringMap* p_map);
  static void Write(EndianBinaryWriter& p_writer, const StringList& p_list) { Write(p_writer, &p_list); }
  static void Write(EndianBinaryWriter& p_writer, const StringMap& p_map) { Write(p_writer, &p_map); }
  static void Write(EndianBinaryWriter& p_writer, const StringIntMap& p_map) { Write(p_writer, &p_map); }
  static void Write(EndianBinaryWriter& p_writer, const IntIntMap& p_map) { Write(p_writer, &p_map); }

  // Always a new collection; empty when the length is 0 or less.
  static StringList ReadListString(EndianBinaryReader& p_reader);
  static StringMap ReadDictionary(EndianBinaryReader& p_reader);
  static StringIntMap ReadDictionaryStringInt(EndianBinaryReader& p_reader);
  static IntIntMap ReadDictionaryIntInt(EndianBinaryReader& p_reader);
  // Entries in the order they were written; a repeated key keeps its first place and its last value.
  static OrderedStringMap ReadOrderedDictionary(EndianBinaryReader& p_reader);
};

}  // namespace Zelmor::IO
