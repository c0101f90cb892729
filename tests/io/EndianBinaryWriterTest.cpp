/*
 * Compares what EndianBinaryWriter puts into a MemoryStream with expected hex text, in both byte
 * orders, and checks which values and streams it refuses. The golden cases run through one helper
 * that makes a new stream and writer for each write. The refusal tests keep the stream at hand,
 * because they also check that a failed write leaves it empty. Written bytes belong to the stream
 * and outlive the writer.
 */
#include "io/EndianBinaryWriter.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ByteTestUtil.h"
#include "common/Guard.h"
#include "io/IOExceptions.h"

using namespace Zelmor::IO;
using ZlmTest::ToHex;

namespace {

// The stream is read while the writer is still alive and not disposed, so the comparison relies on
// each write reaching the stream at once.
std::string Written(const std::function<void(EndianBinaryWriter&)>& p_write,
                    const EndianBitConverter& p_converter = EndianBitConverter::Big()) {
  MemoryStream stream;
  EndianBinaryWriter writer(p_converter, stream);
  p_write(writer);
  return ToHex(stream.ToArray());
}

// Its sixteen bytes all differ, so any swapped pair shows up in the golden bytes.
const Guid k_guid = *Guid::TryParse("00112233-4455-6677-8899-aabbccddeeff");

// One write with its expected bytes for each byte order; the name is printed when a comparison
// fails.
struct GoldenCase {
  const char* name;
  std::function<void(EndianBinaryWriter&)> write;
  const char* bigEndian;
  const char* littleEndian;
};

}  // namespace

TEST(EndianBinaryWriterTest, GoldenBytes) {
  // Only multi-byte numbers and length prefixes change with the byte order. For "abc" the prefix
  // turns from 00 03 into 03 00 while 61 62 63 stays as it is. In the surrogate case the prefix is
  // 4: one byte for the letter and three for the replacement.
  const std::vector<GoldenCase> cases = {
      {"bool true", [](auto& w) { w.Write(true); }, "01", "01"},
      {"bool false", [](auto& w) { w.Write(false); }, "00", "00"},
      {"byte", [](auto& w) { w.Write(std::uint8_t{0xAB}); }, "AB", "AB"},
      {"sbyte -1", [](auto& w) { w.Write(std::int8_t{-1}); }, "FF", "FF"},
      {"short -2", [](auto& w) { w.Write(std::int16_t{-2}); }, "FF FE", "FE FF"},
      {"int 1", [](auto& w) { w.Write(std::int32_t{1}); }, "00 00 00 01", "01 00 00 00"},
      {"int min", [](auto& w) { w.Write(std::int32_t{INT32_MIN}); }, "80 00 00 00", "00 00 00 80"},
      {"float 1.0", [](auto& w) { w.Write(1.0f); }, "3F 80 00 00", "00 00 80 3F"},
      {"double 1.0", [](auto& w) { w.Write(1.0); }, "3F F0 00 00 00 00 00 00", "00 00 00 00 00 00 F0 3F"},
      {"string abc", [](auto& w) { w.Write("abc"); }, "00 03 61 62 63", "03 00 61 62 63"},
      {"empty string", [](auto& w) { w.Write(std::string()); }, "00 00", "00 00"},
      // The prefix counts encoded bytes, not letters.
      {"string e-acute", [](auto& w) { w.Write("\xC3\xA9"); }, "00 02 C3 A9", "02 00 C3 A9"},
      // An unpaired surrogate (here its 3-byte form) goes out as the replacement sequence.
      {"lone surrogate", [](auto& w) { w.Write("a\xED\xA0\x80"); }, "00 04 61 EF BF BD", "04 00 61 EF BF BD"},
      // The GUID layout does not follow the converter.
      {"guid", [](auto& w) { w.Write(k_guid); }, "33 22 11 00 55 44 77 66 88 99 AA BB CC DD EE FF",
       "33 22 11 00 55 44 77 66 88 99 AA BB CC DD EE FF"},
      {"raw bytes",
       [](auto& w) {
         // A byte vector goes out without a length prefix, so whoever reads it must know the
         // count.
         w.Write(std::vector<std::uint8_t>{1, 2, 3});
       },
       "01 02 03", "01 02 03"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Written(c.write), c.bigEndian) << c.name;
    EXPECT_EQ(Written(c.write, EndianBitConverter::Little()), c.littleEndian) << c.name;
  }
}

TEST(EndianBinaryWriterTest, StringLimitIs32767EncodedBytes) {
  MemoryStream stream;
  EndianBinaryWriter writer(EndianBitConverter::Big(), stream);
  // 32767 is the largest signed 16-bit value, 7F FF as the prefix. With the two prefix bytes the
  // stream holds 32769.
  writer.Write(std::string(32767, 'x'));
  ASSERT_EQ(stream.Length(), 32769u);
  EXPECT_EQ(stream.Data()[0], 0x7F);
  EXPECT_EQ(stream.Data()[1], 0xFF);

  // Emptying the stream first lets the final length check prove that neither refused string left
  // even its prefix behind.
  stream.Clear();
  try {
    writer.Write(std::string(32768, 'x'));
    FAIL();
  } catch (const Zelmor::ArgumentException& e) {
    EXPECT_EQ(e.Message(), "String is too long to be written like this");
  }
  // 16384 letters of two bytes each are 32768 bytes: refused too.
  std::string accents;
  for (int i = 0; i < 16384; ++i) accents += "\xC3\xA9";
  EXPECT_THROW(writer.Write(accents), Zelmor::ArgumentException);
  EXPECT_EQ(stream.Length(), 0u);
}

TEST(EndianBinaryWriterTest, NullValuesAndDisposedWriterAreRefused) {
  MemoryStream stream;
  EndianBinaryWriter writer(EndianBitConverter::Big(), stream);
  // The typed pointer selects the text overload with a null value, which must be refused before
  // anything is written.
  const char* none = nullptr;
  try {
    writer.Write(none);
    FAIL();
  } catch (const Zelmor::ArgumentNullException& e) {
    EXPECT_EQ(e.ParamName(), "p_value");
  }
  EXPECT_EQ(stream.Length(), 0u);

  writer.Write(std::int32_t{5});
  writer.Dispose();
  writer.Dispose();  // a second Dispose does nothing
  try {
    writer.Write(true);
    FAIL();
  } catch (const ObjectDisposedException& e) {
    EXPECT_EQ(e.ObjectName(), "EndianBinaryWriter");
  }
  // The stream is the caller's and keeps its bytes after the writer is disposed.
  EXPECT_EQ(ToHex(stream.ToArray()), "00 00 00 05");
}

TEST(EndianBinaryWriterTest, ReadOnlyStreamIsRefused) {
  // The false argument makes the stream read-only. The check sits in the writer's constructor, so
  // no writer ever exists for such a stream.
  MemoryStream readOnly(std::vector<std::uint8_t>{1, 2}, false);
  try {
    EndianBinaryWriter writer(EndianBitConverter::Big(), readOnly);
    FAIL();
  } catch (const Zelmor::ArgumentException& e) {
    EXPECT_EQ(e.Message(), "Stream isn't writable");
    EXPECT_EQ(e.ParamName(), "p_stream");
  }
}
