/*
 * Checks how lists and maps travel as fields: a four-byte blob length, then a four-byte entry
 * count, then the entries. Write and the Read methods handle the whole field, while ToWriter,
 * ToBytes and FromBytes work on the blob without its outer length. The tests compare exact bytes,
 * read them back, cut or inflate them, and send random collections through one stream. The last
 * test covers the ordered map, whose entry order is part of the result.
 */
#include "io/SerializationExtensions.h"

#include <gtest/gtest.h>

#include <limits>
#include <random>
#include <string>
#include <vector>

#include "ByteTestUtil.h"
#include "common/Guard.h"
#include "io/IOExceptions.h"

using namespace Zelmor::IO;
using ZlmTest::Hex;
using ZlmTest::ToHex;

namespace {

// Gives the hex of whatever the callback writes through a big-endian writer on a new memory
// stream.
template <class F>
std::string FieldBytes(F p_write) {
  MemoryStream stream;
  EndianBinaryWriter writer(EndianBitConverter::Big(), stream);
  p_write(writer);
  return ToHex(stream.ToArray());
}

// The stream and the reader end with this call, so the callback's result is returned by value and
// must not refer to either.
template <class F>
auto ReadFrom(const std::vector<std::uint8_t>& p_bytes, F p_read) {
  SpanReadStream stream(p_bytes);
  EndianBinaryReader reader(EndianBitConverter::Big(), stream);
  return p_read(reader);
}

}  // namespace

TEST(SerializationExtensionsTest, FieldFormGoldenBytes) {
  const StringList abc{"abc"};
  const StringList empty;
  // The length 9 counts what follows it: four bytes of entry count, two of text prefix and three
  // letters.
  EXPECT_EQ(FieldBytes([&](auto& w) { SerializationExtensions::Write(w, abc); }),
            "00 00 00 09 00 00 00 01 00 03 61 62 63");
  // A null list is a bare length of 0, while an empty list has length 4 and a count of 0, so the
  // bytes tell them apart.
  EXPECT_EQ(FieldBytes([&](auto& w) { SerializationExtensions::Write(w, static_cast<const StringList*>(nullptr)); }),
            "00 00 00 00");
  EXPECT_EQ(FieldBytes([&](auto& w) { SerializationExtensions::Write(w, empty); }), "00 00 00 04 00 00 00 00");

  const StringMap sm{{"k", "v"}};
  // Each text has its own prefix, so the length is 4 + (2 + 1) + (2 + 1) = 10.
  EXPECT_EQ(FieldBytes([&](auto& w) { SerializationExtensions::Write(w, sm); }),
            "00 00 00 0A 00 00 00 01 00 01 6B 00 01 76");
  const StringIntMap sim{{"a", 2}};
  // Numbers in a map are plain four-byte ints without a prefix: 4 + 3 + 4 = 11.
  EXPECT_EQ(FieldBytes([&](auto& w) { SerializationExtensions::Write(w, sim); }),
            "00 00 00 0B 00 00 00 01 00 01 61 00 00 00 02");
  const IntIntMap iim{{1, -1}};
  EXPECT_EQ(FieldBytes([&](auto& w) { SerializationExtensions::Write(w, iim); }),
            "00 00 00 0C 00 00 00 01 00 00 00 01 FF FF FF FF");
  // ToWriter leaves out the outer length and begins with the count. A null map therefore gives a
  // count of 0, not a length of 0.
  EXPECT_EQ(FieldBytes([&](auto& w) { SerializationExtensions::ToWriter(&sm, w); }), "00 00 00 01 00 01 6B 00 01 76");
  EXPECT_EQ(FieldBytes([&](auto& w) { SerializationExtensions::ToWriter(nullptr, w); }), "00 00 00 00");
  EXPECT_EQ(ToHex(SerializationExtensions::ToBytes(static_cast<const StringMap*>(nullptr))), "00 00 00 00");
  // A plain text turns into its UTF-8 bytes, with neither count nor prefix.
  EXPECT_EQ(ToHex(SerializationExtensions::ToBytes(std::string_view("\xC3\xA9"))), "C3 A9");
}

TEST(SerializationExtensionsTest, FieldFormsReadBack) {
  EXPECT_EQ(ReadFrom(Hex("00 00 00 09 00 00 00 01 00 03 61 62 63"), SerializationExtensions::ReadListString),
            StringList{"abc"});
  // Both the null form and the empty form read back as an empty list, so a reader cannot tell
  // which was written.
  EXPECT_TRUE(ReadFrom(Hex("00 00 00 00"), SerializationExtensions::ReadListString).empty());
  EXPECT_TRUE(ReadFrom(Hex("00 00 00 04 00 00 00 00"), SerializationExtensions::ReadListString).empty());
  // The length FF FF FF FF is -1, and a negative length reads as an empty map instead of an error.
  EXPECT_TRUE(ReadFrom(Hex("FF FF FF FF"), SerializationExtensions::ReadDictionary).empty());
  // Bytes of the blob after its last entry are ignored, and the reader goes on after the blob.
  const auto trailing = Hex("00 00 00 0A 00 00 00 01 00 01 61 EE EE EE 7F");
  // The blob length is 10, but the count and the single entry use only 7. The three EE bytes are
  // skipped with the blob, which leaves 7F as the next byte.
  ReadFrom(trailing, [](EndianBinaryReader& r) {
    EXPECT_EQ(SerializationExtensions::ReadListString(r), StringList{"a"});
    EXPECT_EQ(r.ReadByte(), 0x7F);
    return 0;
  });
}

TEST(SerializationExtensionsTest, RepeatedKeysKeepTheLastValueAndListsKeepDuplicates) {
  // The count says two entries and both have the key "a", first with 1 and then with 2.
  const auto blob = Hex("00 00 00 02 00 01 61 00 00 00 01 00 01 61 00 00 00 02");
  StringIntMap map;
  SerializationExtensions::FromBytes(map, blob);
  EXPECT_EQ(map, (StringIntMap{{"a", 2}}));

  // FromBytes adds to the list it is given, so a caller who wants only the new entries must pass
  // an empty one.
  StringList list{"x"};
  SerializationExtensions::FromBytes(list, Hex("00 00 00 02 00 01 61 00 01 61"));
  EXPECT_EQ(list, (StringList{"x", "a", "a"}));  // what it held is kept

  // Maps are merged in the same way: a key from the bytes replaces the old value, and keys absent
  // from the bytes stay.
  StringMap sm{{"a", "old"}, {"b", "kept"}};
  SerializationExtensions::FromBytes(sm, Hex("00 00 00 01 00 01 61 00 03 6E 65 77"));
  EXPECT_EQ(sm, (StringMap{{"a", "new"}, {"b", "kept"}}));

  IntIntMap im;
  const auto pairs = Hex("00 00 00 02 00 00 00 07 00 00 00 01 00 00 00 07 00 00 00 03");
  SerializationExtensions::FromBytes(im, pairs);
  EXPECT_EQ(im, (IntIntMap{{7, 3}}));
}

// A count or a length larger than the data ends in the end-of-stream error, never in a large
// allocation: nothing is reserved from a count read off the wire.
TEST(SerializationExtensionsTest, TruncatedAndInflatedLengthsFailCleanly) {
  EXPECT_THROW(ReadFrom(Hex("7F FF FF FF 00 00 00 01"), SerializationExtensions::ReadListString), EndOfStreamException);
  // The blob claims eight bytes and only six follow, so the read ends in an error although the
  // count inside is huge as well.
  EXPECT_THROW(ReadFrom(Hex("00 00 00 08 7F FF FF FF 00 01"), SerializationExtensions::ReadDictionary),
               EndOfStreamException);
  StringList list;
  // The count promises over two billion entries and nothing follows, so the error comes before the
  // list gains any.
  EXPECT_THROW(SerializationExtensions::FromBytes(list, Hex("7F FF FF FF")), EndOfStreamException);
  EXPECT_TRUE(list.empty());
  StringMap map;
  // The key "a" is complete but its value is missing.
  EXPECT_THROW(SerializationExtensions::FromBytes(map, Hex("00 00 00 01 00 01 61")), EndOfStreamException);

  // Every truncation of a valid field fails with the end-of-stream error (or reads an empty one).
  MemoryStream stream;
  EndianBinaryWriter writer(EndianBitConverter::Big(), stream);
  SerializationExtensions::Write(writer, StringMap{{"key", "value"}, {"\xC3\xA9", ""}});
  const auto whole = stream.ToArray();
  // The field has 26 bytes: 4 for the length, 4 for the count, 12 for the first pair and 6 for the
  // second. Cuts below 4 break the length itself, and later ones leave the blob shorter than it
  // claims, so even a single missing byte throws.
  for (std::size_t cut = 0; cut < whole.size(); ++cut) {
    const std::vector<std::uint8_t> part(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(cut));
    EXPECT_THROW(ReadFrom(part, SerializationExtensions::ReadDictionary), EndOfStreamException) << cut;
  }
  EXPECT_EQ(ReadFrom(whole, SerializationExtensions::ReadDictionary).size(), 2u);
}

TEST(SerializationExtensionsTest, ABadEntryWritesNothingToTheCallersWriter) {
  MemoryStream stream;
  EndianBinaryWriter writer(EndianBitConverter::Big(), stream);
  // The first entry is valid and the second exceeds the 32767-byte text limit. The stream stays
  // empty only if the whole blob is built before its length and bytes go to the caller's writer.
  const StringList list{"fine", std::string(40000, 'x')};
  EXPECT_THROW(SerializationExtensions::Write(writer, list), Zelmor::ArgumentException);
  EXPECT_EQ(stream.Length(), 0u);
}

TEST(SerializationExtensionsTest, RoundTripOfRandomCollections) {
  std::mt19937 rng(99);
  auto text = [&rng] {
    std::string s(rng() % 12, 'a');
    for (auto& c : s) c = static_cast<char>('a' + rng() % 26);
    return s;
  };
  for (int round = 0; round < 100; ++round) {
    StringList list;
    StringMap sm;
    StringIntMap sim;
    IntIntMap iim;
    const int n = static_cast<int>(rng() % 30);
    // Short random keys can repeat, so a map may end up with fewer entries than the list. A count
    // of zero also occurs and covers empty collections.
    for (int i = 0; i < n; ++i) {
      list.push_back(text());
      sm[text()] = text();
      sim[text()] = static_cast<std::int32_t>(rng());
      iim[static_cast<std::int32_t>(rng())] = static_cast<std::int32_t>(rng());
    }
    MemoryStream stream;
    EndianBinaryWriter writer(EndianBitConverter::Big(), stream);
    SerializationExtensions::Write(writer, list);
    SerializationExtensions::Write(writer, sm);
    SerializationExtensions::Write(writer, sim);
    SerializationExtensions::Write(writer, iim);
    // The same stream is now read, so it has to go back to the start. The four fields lie one
    // after another, and a reader that stopped at the wrong byte would spoil the next field.
    stream.SetPosition(0);
    EndianBinaryReader reader(EndianBitConverter::Big(), stream);
    ASSERT_EQ(SerializationExtensions::ReadListString(reader), list);
    ASSERT_EQ(SerializationExtensions::ReadDictionary(reader), sm);
    ASSERT_EQ(SerializationExtensions::ReadDictionaryStringInt(reader), sim);
    ASSERT_EQ(SerializationExtensions::ReadDictionaryIntInt(reader), iim);
    StringMap again;
    // FromBytes fills the map it is given and also returns it, which allows the comparison in one
    // expression.
    ASSERT_EQ(SerializationExtensions::FromBytes(again, SerializationExtensions::ToBytes(sm)), sm);
  }
}

TEST(SerializationExtensionsTest, AnOrderedMapTravelsInInsertionOrder) {
  OrderedStringMap record{{"gameType", "quickmatch"}, {"brainType", "b"}, {"winner", "Player"}};
  record.insert_or_assign("brainType", "c");  // keeps its place
  // insert refuses a key that is already there and keeps its value, unlike insert_or_assign above.
  EXPECT_FALSE(record.insert("winner", "None"));
  EXPECT_EQ(record.at("winner"), "Player");
  // For a missing key, find gives a null pointer while at throws.
  EXPECT_EQ(record.find("missing"), nullptr);
  EXPECT_THROW(record.at("missing"), std::out_of_range);

  // The same entries as a sorted map would write "brainType" first.
  const std::string ordered = FieldBytes([&](auto& w) { SerializationExtensions::Write(w, &record); });
  // Holds the same entries sorted by key. The bytes must differ, which shows that the ordered map
  // is not sorted on its way out.
  const StringMap sorted(record.begin(), record.end());
  EXPECT_NE(ordered, FieldBytes([&](auto& w) { SerializationExtensions::Write(w, sorted); }));
  const OrderedStringMap read = ReadFrom(Hex(ordered), SerializationExtensions::ReadOrderedDictionary);
  EXPECT_EQ(read, record);
  std::vector<std::string> keys;
  // The keys are also listed one by one, so their order is checked directly and not only through
  // the map's own equality.
  for (const auto& [key, value] : read) keys.push_back(key);
  EXPECT_EQ(keys, (std::vector<std::string>{"gameType", "brainType", "winner"}));

  // A repeated key read from the wire keeps its first place and its last value.
  MemoryStream blob;
  EndianBinaryWriter writer(EndianBitConverter::Big(), blob);
  // The blob is written by hand because the ordered map cannot hold the same key twice. It says
  // a=1, b=2, a=3, so "a" must stay first and end with 3.
  writer.Write(std::int32_t{3});
  for (const char* text : {"a", "1", "b", "2", "a", "3"}) writer.Write(std::string(text));
  MemoryStream field;
  EndianBinaryWriter fieldWriter(EndianBitConverter::Big(), field);
  // The reader expects a whole field, so the blob's length goes in front: 4 for the count and 6 *
  // 3 for the texts make 22.
  fieldWriter.Write(static_cast<std::int32_t>(blob.ToArray().size()));
  fieldWriter.Write(blob.ToArray());
  EXPECT_EQ(ReadFrom(field.ToArray(), SerializationExtensions::ReadOrderedDictionary),
            (OrderedStringMap{{"a", "3"}, {"b", "2"}}));
  // Absent and empty stay apart on the wire.
  EXPECT_EQ(
      FieldBytes([&](auto& w) { SerializationExtensions::Write(w, static_cast<const OrderedStringMap*>(nullptr)); }),
      "00 00 00 00");
  const OrderedStringMap none;
  EXPECT_EQ(FieldBytes([&](auto& w) { SerializationExtensions::Write(w, &none); }), "00 00 00 04 00 00 00 00");
}
