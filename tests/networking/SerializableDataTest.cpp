#include "networking/SerializableData.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "io/IOExceptions.h"

using namespace Zelmor;
using namespace Zelmor::Networking;

namespace {

// A 16-bit value then a text.
struct Sample : SerializableData {
  std::int16_t value = 0;
  std::string name;

  Sample() = default;
  Sample(std::int16_t p_value, std::string p_name) : value(p_value), name(std::move(p_name)) {}

  void ToBinaryWriter(IO::EndianBinaryWriter& p_writer) const override {
    p_writer.Write(value);
    p_writer.Write(name);
  }
  void FromBinaryReader(IO::EndianBinaryReader& p_reader) override {
    value = p_reader.ReadInt16();
    name = p_reader.ReadString();
  }
};

// Implements the interface without the base class.
struct BareSample : ISerializableData {
  std::int32_t value = 0;
  void ToBinaryWriter(IO::EndianBinaryWriter& p_writer) const override { p_writer.Write(value); }
  void FromBinaryReader(IO::EndianBinaryReader& p_reader) override { value = p_reader.ReadInt32(); }
  Bytes ToBytes() const override { return SerializableDataEx::ToBytes(*this); }
};

// Takes no bytes at all.
struct Nothing : SerializableData {
  void ToBinaryWriter(IO::EndianBinaryWriter&) const override {}
  void FromBinaryReader(IO::EndianBinaryReader&) override {}
};

}  // namespace

TEST(SerializableDataTest, PayloadBytesAreItsFieldsBigEndianInOrder) {
  const Bytes expected = {0xFF, 0xFE, 0x00, 0x02, 'a', 'b'};
  EXPECT_EQ(Sample(-2, "ab").ToBytes(), expected);

  const Sample back = SerializableData::FromBytes<Sample>(expected);
  EXPECT_EQ(back.value, -2);
  EXPECT_EQ(back.name, "ab");

  Sample filled;
  filled.FromBytes(expected);
  EXPECT_EQ(filled.name, "ab");

  BareSample bare;
  bare.value = 0x01020304;
  EXPECT_EQ(bare.ToBytes(), (Bytes{1, 2, 3, 4}));
}

TEST(SerializableDataTest, ListsAreACountThenTheItemsBackToBack) {
  const std::vector<Sample> items = {Sample(1, "a"), Sample(2, "")};
  const Bytes expected = {0, 0, 0, 2, 0, 1, 0, 1, 'a', 0, 2, 0, 0};
  EXPECT_EQ(ISerialisableExtensions::ToBytes(items), expected);

  std::vector<std::unique_ptr<Sample>> pointers;
  pointers.push_back(std::make_unique<Sample>(1, "a"));
  pointers.push_back(std::make_unique<Sample>(2, ""));
  EXPECT_EQ(ISerialisableExtensions::ToBytes(pointers), expected);

  const auto list = SerializableData::DeserializeList<Sample>(expected);
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0].name, "a");
  EXPECT_EQ(list[1].value, 2);

  // The factory form appends to the list it is given.
  std::vector<std::shared_ptr<ISerializableData>> appended{std::make_shared<Sample>(9, "z")};
  ISerialisableExtensions::FromBytes(appended, expected, [] { return std::make_shared<Sample>(); });
  ASSERT_EQ(appended.size(), 3u);
  EXPECT_EQ(std::static_pointer_cast<Sample>(appended[2])->value, 2);
}

TEST(SerializableDataTest, CountsFromTheWireNeverOutrunTheInput) {
  // A negative count: the plain reader refuses it, the factory form reads an empty list.
  const Bytes negative = {0xFF, 0xFF, 0xFF, 0xFF};
  EXPECT_THROW(SerializableData::DeserializeList<Sample>(negative), IO::InvalidDataException);
  std::vector<Sample> list;
  EXPECT_TRUE(ISerialisableExtensions::FromBytes(list, negative, [] { return Sample(); }).empty());

  // A huge count with one item behind it ends with the read error at the end of the input.
  const Bytes huge = {0x7F, 0xFF, 0xFF, 0xFF, 0, 1, 0, 0};
  EXPECT_THROW(SerializableData::DeserializeList<Sample>(huge), IO::EndOfStreamException);
  EXPECT_THROW(ISerialisableExtensions::FromBytes(list, huge, [] { return Sample(); }), IO::EndOfStreamException);

  // Items that take no bytes cannot stand for more items than the input has bytes.
  EXPECT_THROW(SerializableData::DeserializeList<Nothing>(Bytes{0x7F, 0xFF, 0xFF, 0xFF}), IO::InvalidDataException);
  EXPECT_EQ(SerializableData::DeserializeList<Nothing>(Bytes{0, 0, 0, 3}).size(), 3u);

  // A missing count is a read error too.
  EXPECT_THROW(SerializableData::DeserializeList<Sample>(Bytes{0, 0}), IO::EndOfStreamException);
}
