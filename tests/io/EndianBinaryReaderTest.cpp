/*
 * Feeds EndianBinaryReader hand-written bytes, or bytes from EndianBinaryWriter, and checks the
 * value, exception or stream position that comes out. A reader is built from a byte order and a
 * stream, and consecutive reads move along that stream, so calls must follow the order of the
 * bytes. SpanReadStream stands for input whose end is known, while TrickleStream makes the reader
 * find the end by itself. The last test closes the loop by writing random values with both byte
 * orders and reading them back through StdStream.
 */
#include "io/EndianBinaryReader.h"

#include <gtest/gtest.h>

#include <bit>
#include <limits>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "ByteTestUtil.h"
#include "common/Guard.h"
#include "io/EndianBinaryWriter.h"
#include "io/IOExceptions.h"

using namespace Zelmor::IO;
using ZlmTest::Hex;

namespace {

// Runs one read on a big-endian reader and hands back the text of its end-of-stream error, so a
// test can check the reported byte count. A read that succeeds gives "no error", which cannot
// match an expected message, and an exception of another type passes through to the test.
template <class F>
std::string EndOfStreamMessage(const std::vector<std::uint8_t>& p_bytes, F p_read) {
  SpanReadStream stream(p_bytes);
  EndianBinaryReader reader(EndianBitConverter::Big(), stream);
  try {
    p_read(reader);
  } catch (const EndOfStreamException& e) {
    return e.what();
  }
  return "no error";
}

// A stream that hands out one byte per read and does not know its length, like a slow socket.
class TrickleStream final : public Stream {
 public:
  // Taking the vector by value lets the stream own its bytes, so a temporary from Hex can be
  // passed in.
  explicit TrickleStream(std::vector<std::uint8_t> p_bytes) : m_bytes(std::move(p_bytes)) {}
  bool CanRead() const override { return true; }
  bool CanWrite() const override { return false; }
  // Returning 0 for a non-empty buffer is the only sign of the end. Before that, one byte is
  // delivered however large the buffer is, so a multi-byte read succeeds only if the reader keeps
  // asking.
  std::size_t Read(std::span<std::uint8_t> o_buffer) override {
    if (o_buffer.empty() || m_position >= m_bytes.size()) return 0;
    o_buffer[0] = m_bytes[m_position++];
    return 1;
  }
  void Write(std::span<const std::uint8_t>) override {}

 private:
  std::vector<std::uint8_t> m_bytes;
  std::size_t m_position = 0;
};

}  // namespace

TEST(EndianBinaryReaderTest, ReadsTheGoldenBytes) {
  // The bytes carry no type marks, so the reads below must follow them exactly: 02, AB and FF are
  // single bytes, FF FE is the short, 00 00 00 01 the int, then come four bytes of float, eight of
  // double, 00 02 with two text bytes, sixteen GUID bytes and 00 00 for the empty string.
  const auto bytes =
      Hex("02 AB FF FF FE 00 00 00 01 3F 80 00 00 3F F0 00 00 00 00 00 00 00 02 C3 A9 "
          "33 22 11 00 55 44 77 66 88 99 AA BB CC DD EE FF 00 00");
  SpanReadStream stream(bytes);
  EndianBinaryReader reader(EndianBitConverter::Big(), stream);
  EXPECT_TRUE(reader.ReadBoolean());  // any non-zero byte is true
  EXPECT_EQ(reader.ReadByte(), 0xAB);
  EXPECT_EQ(reader.ReadSByte(), -1);
  EXPECT_EQ(reader.ReadInt16(), -2);
  EXPECT_EQ(reader.ReadInt32(), 1);
  EXPECT_EQ(reader.ReadSingle(), 1.0f);
  EXPECT_EQ(reader.ReadDouble(), 1.0);
  EXPECT_EQ(reader.ReadString(), "\xC3\xA9");
  // The first three GUID groups are stored low byte first even under the big-endian converter: 33
  // 22 11 00 reads as 00112233 and 55 44 as 4455. The last eight bytes keep their order.
  EXPECT_EQ(reader.ReadGuid().ToString(), "00112233-4455-6677-8899-aabbccddeeff");
  EXPECT_EQ(reader.ReadString(), "");
  EXPECT_EQ(EndOfStreamMessage({}, [](auto& r) { r.ReadBoolean(); }),
            "End of stream reached with 1 byte left to read.");
}

TEST(EndianBinaryReaderTest, EndOfStreamMessages) {
  // The message counts what is still missing, not what was asked for: the prefix 00 05 promises
  // five bytes and three follow, so 2 are left.
  EXPECT_EQ(EndOfStreamMessage(Hex("00 05 61 62 63"), [](auto& r) { r.ReadString(); }),
            "End of stream reached with 2 bytes left to read.");
  EXPECT_EQ(EndOfStreamMessage(Hex("00 00 01"), [](auto& r) { r.ReadInt32(); }),
            "End of stream reached with 1 byte left to read.");
  // A double needs eight bytes and one is there, which leaves 7.
  EXPECT_EQ(EndOfStreamMessage(Hex("01"), [](auto& r) { r.ReadDouble(); }),
            "End of stream reached with 7 bytes left to read.");
  // Here the two-byte length prefix is itself cut short, so the count refers to the prefix and not
  // to any text.
  EXPECT_EQ(EndOfStreamMessage(Hex("00"), [](auto& r) { r.ReadString(); }),
            "End of stream reached with 1 byte left to read.");
  // On a stream of unknown length the same count comes from the bytes that did arrive.
  TrickleStream trickle(Hex("00 05 61 62 63"));
  EndianBinaryReader reader(EndianBitConverter::Big(), trickle);
  try {
    // The prefix takes two one-byte reads and the text three more before the stream returns 0, so
    // the reader must subtract what it has gathered: 5 - 3 = 2.
    reader.ReadString();
    FAIL();
  } catch (const EndOfStreamException& e) {
    EXPECT_STREQ(e.what(), "End of stream reached with 2 bytes left to read.");
  }
}

TEST(EndianBinaryReaderTest, NegativeStringLengthIsRefused) {
  // The prefix is a signed 16-bit number, so FF FF is -1. It is reported as invalid data rather
  // than as a short stream.
  const auto bytes = Hex("FF FF 61");
  SpanReadStream stream(bytes);
  EndianBinaryReader reader(EndianBitConverter::Big(), stream);
  EXPECT_THROW(reader.ReadString(), InvalidDataException);
}

TEST(EndianBinaryReaderTest, InvalidUtf8DecodesToReplacementCharacters) {
  // C3 alone, a stray continuation byte, an overlong slash, then a valid letter.
  const auto bytes = Hex("00 06 C3 80 80 C0 AF 41");
  SpanReadStream stream(bytes);
  EndianBinaryReader reader(EndianBitConverter::Big(), stream);
  // The first two bytes, C3 80, form one valid letter and survive. The next 80, then C0 and AF,
  // each become one EF BF BD, and decoding resumes at 41. The literal is split before "A" because
  // A is a hex digit and would otherwise join the \xBD escape.
  EXPECT_EQ(reader.ReadString(),
            "\xC3\x80\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"
            "A");
}

// ReadBytes gives the bytes that are there, never a zero-filled array of the asked length.
TEST(EndianBinaryReaderTest, ReadBytesStopsAtTheEnd) {
  const auto bytes = Hex("01 02 03");
  SpanReadStream stream(bytes);
  EndianBinaryReader reader(EndianBitConverter::Big(), stream);
  EXPECT_EQ(reader.ReadBytes(2), Hex("01 02"));
  // Asking for more than remains is not an error here: one byte is left after the first read, and
  // one comes back. At the end of the stream the result is empty.
  EXPECT_EQ(reader.ReadBytes(std::numeric_limits<int>::max()), Hex("03"));
  EXPECT_TRUE(reader.ReadBytes(5).empty());
  try {
    // A negative count is the caller's mistake and throws, unlike a count that is merely too
    // large.
    reader.ReadBytes(-1);
    FAIL();
  } catch (const Zelmor::ArgumentOutOfRangeException& e) {
    EXPECT_EQ(e.ParamName(), "p_count");
  }

  TrickleStream trickle(Hex("0A 0B"));
  EndianBinaryReader slow(EndianBitConverter::Big(), trickle);
  // This stream cannot say how much it holds, so the reader has no length to cap the request with
  // and must grow its buffer as bytes arrive.
  const auto got = slow.ReadBytes(std::numeric_limits<int>::max());
  EXPECT_EQ(got, Hex("0A 0B"));
  EXPECT_LT(got.capacity(), 1u << 20);  // memory follows the bytes that arrived
}

TEST(EndianBinaryReaderTest, ReadBytesExactlyRefusesAnInflatedLengthBeforeReading) {
  const auto bytes = Hex("01 02 03");
  SpanReadStream stream(bytes);
  EndianBinaryReader reader(EndianBitConverter::Big(), stream);
  // Unlike ReadBytes, a shortfall throws. The position must still be 0 afterwards, which lets the
  // following call read all three bytes.
  EXPECT_THROW(reader.ReadBytesExactly(std::numeric_limits<int>::max()), EndOfStreamException);
  EXPECT_EQ(stream.Position(), 0u);
  EXPECT_EQ(reader.ReadBytesExactly(3), bytes);
}

TEST(EndianBinaryReaderTest, DisposedReaderAndUnreadableStream) {
  const auto bytes = Hex("01 02");
  SpanReadStream stream(bytes);
  EndianBinaryReader reader(EndianBitConverter::Big(), stream);
  // Calling Dispose twice must be harmless; only a later read throws, and the error names the
  // reader.
  reader.Dispose();
  reader.Dispose();
  try {
    reader.ReadByte();
    FAIL();
  } catch (const ObjectDisposedException& e) {
    EXPECT_EQ(e.ObjectName(), "EndianBinaryReader");
  }
  std::ostringstream out;
  // A StdStream made from an output stream cannot be read, and the reader's constructor refuses it
  // before any read is tried.
  StdStream writeOnly(out);
  try {
    EndianBinaryReader bad(EndianBitConverter::Big(), writeOnly);
    FAIL();
  } catch (const Zelmor::ArgumentException& e) {
    EXPECT_EQ(e.ParamName(), "p_stream");
  }
}

// Random values of every type, written then read back, in both byte orders and through a standard
// stream as well as memory.
TEST(EndianBinaryReaderTest, RoundTripOfRandomValues) {
  // The fixed seed starts the generator in the same state on each run, so a failure can be
  // repeated.
  std::mt19937 rng(12345);
  auto randomText = [&rng] {
    // The pieces take one, two, three or four UTF-8 bytes, so letter count and byte count differ.
    // At most 39 pieces give 156 bytes, far below the limit of the length prefix.
    static const std::vector<std::string> pieces = {"a", "Z", " ", "\xC3\xA9", "\xE2\x82\xAC", "\xF0\x9F\x83\x8F",
                                                    "\n"};
    std::string s;
    const int n = static_cast<int>(rng() % 40);
    for (int i = 0; i < n; ++i) s += pieces[rng() % pieces.size()];
    return s;
  };
  for (const EndianBitConverter* converter : {&EndianBitConverter::Big(), &EndianBitConverter::Little()}) {
    for (int round = 0; round < 200; ++round) {
      const bool b = (rng() & 1) != 0;
      const auto u8 = static_cast<std::uint8_t>(rng());
      const auto s8 = static_cast<std::int8_t>(rng());
      const auto s16 = static_cast<std::int16_t>(rng());
      const auto s32 = static_cast<std::int32_t>(rng());
      // The mask clears the sign and the lowest exponent bit, so the exponent never becomes all
      // ones. That also rules out infinity; a NaN would fail the equality check even when read
      // back correctly. The double's mask below works the same way.
      const float f = std::bit_cast<float>(static_cast<std::uint32_t>(rng()) & 0x7F7FFFFFu);  // no NaN
      const double d = std::bit_cast<double>((static_cast<std::uint64_t>(rng()) << 32 | rng()) & 0x7FEFFFFFFFFFFFFFull);
      Guid::Bytes gb;
      for (auto& x : gb) x = static_cast<std::uint8_t>(rng());
      const Guid g(gb);
      const std::string text = randomText();
      std::vector<std::uint8_t> raw(rng() % 20);
      for (auto& x : raw) x = static_cast<std::uint8_t>(rng());

      std::stringstream buffer;
      // A stringstream is both an input and an output stream, so the cast picks which kind of
      // StdStream is built.
      StdStream out(static_cast<std::ostream&>(buffer));
      EndianBinaryWriter writer(*converter, out);
      writer.Write(b);
      writer.Write(u8);
      writer.Write(s8);
      writer.Write(s16);
      writer.Write(s32);
      writer.Write(f);
      writer.Write(d);
      writer.Write(g);
      writer.Write(text);
      // Raw bytes are written without a length, so the test stores the count itself and passes it
      // to ReadBytesExactly below.
      writer.Write(static_cast<std::int32_t>(raw.size()));
      writer.Write(raw);
      writer.Dispose();

      StdStream in(static_cast<std::istream&>(buffer));
      EndianBinaryReader reader(*converter, in);
      ASSERT_EQ(reader.ReadBoolean(), b);
      ASSERT_EQ(reader.ReadByte(), u8);
      ASSERT_EQ(reader.ReadSByte(), s8);
      ASSERT_EQ(reader.ReadInt16(), s16);
      ASSERT_EQ(reader.ReadInt32(), s32);
      ASSERT_EQ(reader.ReadSingle(), f);
      ASSERT_EQ(reader.ReadDouble(), d);
      ASSERT_EQ(reader.ReadGuid(), g);
      ASSERT_EQ(reader.ReadString(), text);
      ASSERT_EQ(reader.ReadBytesExactly(reader.ReadInt32()), raw);
      // An empty result here shows that the reads used up exactly what was written.
      ASSERT_TRUE(reader.ReadBytes(1).empty());
    }
  }
}
