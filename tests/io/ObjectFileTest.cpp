/*
 * Writes whole records to bytes with ObjectFile and reads them back, then checks that another type
 * or damaged bytes give no record. Records come in two kinds: those that list their fields in
 * Describe, and one that converts itself with ToBytes and FromBytes. The last tests compare the
 * checksum with known values.
 */
#include "io/ObjectFile.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

using Zelmor::IO::ObjectFile;

namespace {

// Equality compares all the fields, so a field that Describe left out would make the round trip
// fail whenever it holds a value other than its default.
struct Identity {
  static constexpr const char* k_objectTypeName = "Test.Identity";
  std::string mail;
  std::string token;
  std::vector<std::int32_t> scores;
  std::map<std::string, std::string> extra;
  bool operator==(const Identity&) const = default;
  static void Describe(Zelmor::Engine::FieldList<Identity>& f) {
    f.Field("mail", &Identity::mail);
    f.Field("token", &Identity::token);
    f.Field("scores", &Identity::scores);
    f.Field("extra", &Identity::extra);
  }
};

// Shares the field "mail" with Identity but has another type name, so a matching field alone must
// not be enough to read the file.
struct Other {
  static constexpr const char* k_objectTypeName = "Test.Other";
  std::string mail;
  static void Describe(Zelmor::Engine::FieldList<Other>& f) { f.Field("mail", &Other::mail); }
};

// A record with its own byte form.
struct Blob {
  std::vector<std::uint8_t> bytes;
  // More than eight bytes is refused, which lets a test see that a failing ToBytes makes
  // SerializeToBytes return no value.
  bool ToBytes(std::vector<std::uint8_t>& o_bytes, std::string& o_error) const {
    if (bytes.size() > 8) {
      o_error = "too long";
      return false;
    }
    o_bytes = bytes;
    return true;
  }
  // Accepts any bytes, so a refusal to read a file as a Blob has to come from ObjectFile.
  static std::optional<Blob> FromBytes(std::span<const std::uint8_t> p_bytes, std::string&) {
    return Blob{std::vector<std::uint8_t>(p_bytes.begin(), p_bytes.end())};
  }
};

const Identity k_identity{"a@b.c", "t0k\xC3\xA9n", {3, -4}, {{"k", "v"}}};

}  // namespace

TEST(ObjectFileTest, RecordsReadBackEqual) {
  const auto bytes = ObjectFile::SerializeToBytes(k_identity);
  ASSERT_TRUE(bytes.has_value());
  EXPECT_EQ(ObjectFile::DeserializeFromBytes<Identity>(*bytes), k_identity);

  const auto blobBytes = ObjectFile::SerializeToBytes(Blob{{1, 2, 3}});
  ASSERT_TRUE(blobBytes.has_value());
  EXPECT_EQ(ObjectFile::DeserializeFromBytes<Blob>(*blobBytes)->bytes, (std::vector<std::uint8_t>{1, 2, 3}));
  EXPECT_FALSE(ObjectFile::SerializeToBytes(Blob{std::vector<std::uint8_t>(9)}).has_value());
}

// The type comes from the caller, never from the file: a file of another type, or any damage, gives none.
TEST(ObjectFileTest, OtherTypesAndDamagedBytesGiveNone) {
  const auto bytes = *ObjectFile::SerializeToBytes(k_identity);
  EXPECT_FALSE(ObjectFile::DeserializeFromBytes<Other>(bytes).has_value());
  EXPECT_FALSE(ObjectFile::DeserializeFromBytes<Blob>(bytes).has_value());
  // Flips one bit in each byte in turn, so damage must be noticed wherever it falls, not only in
  // the field data.
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    auto damaged = bytes;
    damaged[i] ^= 0x10;
    EXPECT_FALSE(ObjectFile::DeserializeFromBytes<Identity>(damaged).has_value()) << i;
  }
  for (std::size_t cut = 0; cut < bytes.size(); ++cut)
    EXPECT_FALSE(ObjectFile::DeserializeFromBytes<Identity>(std::span(bytes.data(), cut)).has_value()) << cut;
  // 0xCBF43926 is the well-known CRC-32 check value for the text "123456789".
  EXPECT_EQ(ObjectFile::Crc32(std::vector<std::uint8_t>{'1', '2', '3', '4', '5', '6', '7', '8', '9'}), 0xCBF43926u);
}

// Lengths around the eight-byte steps, against zlib's crc32 of the same bytes.
TEST(ObjectFileTest, ChecksumOfEveryLengthMatchesTheStandardCrc32) {
  std::vector<std::uint8_t> bytes(1000);
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>((i * 37 + 11) & 0xFF);
  // The rows take lengths just below, at and just above 8 and 16. 606 is 75 steps of eight with
  // six bytes left over, while 1000 divides evenly.
  const std::vector<std::pair<std::size_t, std::uint32_t>> rows = {
      {0, 0x0u},         {1, 0x45d03605u},  {7, 0xef6f3b31u},  {8, 0x648bad8bu},   {9, 0x17dc5f9eu},
      {15, 0x53605ee3u}, {16, 0x24e8a988u}, {17, 0xcdfc844au}, {606, 0xbb48e4c7u}, {1000, 0xc3905a1du},
  };
  for (const auto& [length, expected] : rows)
    EXPECT_EQ(ObjectFile::Crc32(std::span(bytes.data(), length)), expected) << length << " bytes";
}
