#include "platform/crypto/Base64.h"

#include <gtest/gtest.h>

#include "platform/crypto/Crypto.h"
#include "support/Hex.h"

using namespace Zelmor::Crypto;
using ZelmorTest::BytesOf;

TEST(Base64Test, Rfc4648VectorsBothWays) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"", ""},
      {"f", "Zg=="},
      {"fo", "Zm8="},
      {"foo", "Zm9v"},
      {"foob", "Zm9vYg=="},
      {"fooba", "Zm9vYmE="},
      {"foobar", "Zm9vYmFy"},
      {std::string("\xfb\xff\xbf", 3), "+/+/"},
  };
  for (const auto& [plain, text] : cases) {
    EXPECT_EQ(Base64Encode(AsBytes(plain)), text);
    const auto decoded = Base64Decode(text);
    ASSERT_TRUE(decoded.has_value()) << text;
    EXPECT_EQ(*decoded, BytesOf(plain)) << text;
  }
}

TEST(Base64Test, StrictDecoderRefusesEverythingElse) {
  const std::vector<std::string> refused = {
      "Zg",        // padding missing
      "Zg=",       // short padding
      "Zm9v\n",    // whitespace after
      " Zm9v",     // whitespace before
      "Zm 9v",     // whitespace inside
      "Zg==Zg==",  // something after the padding
      "Zm9v====",  // a group of padding only
      "Z===",      // too much padding
      "Zh==",      // non-canonical: unused bits set
      "Zm9=",      // non-canonical in the two-byte group
      "Zm-v",      // URL-safe alphabet
      "Zm_v",     std::string("Zm\0v", 4), "Zm9v\xc3\xa9\xc3\xa9",
  };
  for (const auto& text : refused) EXPECT_FALSE(Base64Decode(text).has_value()) << text;
}

TEST(Base64Test, EveryByteStringHasOneText) {
  Bytes bytes;
  for (int n = 0; n < 70; ++n) {
    const std::string text = Base64Encode(bytes);
    const auto back = Base64Decode(text);
    ASSERT_TRUE(back.has_value()) << n;
    EXPECT_EQ(*back, bytes);
    bytes.push_back(static_cast<std::uint8_t>(n * 37 + 11));
  }
}
