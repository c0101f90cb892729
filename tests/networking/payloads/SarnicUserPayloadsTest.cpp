// The family user records' text forms (their bytes are in the golden table).

#include <gtest/gtest.h>

#include "networking/payloads/PayloadGolden.h"

using namespace ZlmTest::Payloads;

TEST(SarnicUserPayloadsTest, TextForms) {
  SarnicUserAvatarsData none;
  SarnicUserAvatarsData empty;
  empty.availableAvatars.emplace();
  SarnicUserAvatarsData two;
  two.availableAvatars = std::vector<std::int32_t>{1001, 4};
  EXPECT_EQ(none.ToString(), "Available Avatars :  No Avatars");
  EXPECT_EQ(empty.ToString(), "Available Avatars :  No Avatars");
  EXPECT_EQ(two.ToString(), "Available Avatars :  1001 4");

  GetSarnicUserData user;
  user.uuid = k_guid1;
  EXPECT_EQ(user.ToString(), "UUID : 00112233-4455-6677-8899-aabbccddeeff");

  SarnicAccountInfoData account;
  static_cast<AccountInfoData&>(account) = Account(IO::StringMap());
  account.SetAvatarID(12);
  account.SetCurrentGame("g1");
  EXPECT_EQ(account.ToString(), account.AccountInfoData::ToString() + " | Avatar : 12 | Current Game : g1");
  // The password never shows, nor does the token.
  EXPECT_EQ(account.ToString().find("1000:"), std::string::npos);
}

TEST(SarnicUserPayloadsTest, ACountLargerThanTheBodyFailsWithoutReserving) {
  // 0x7FFFFFFF ids announced, one given.
  const std::vector<std::uint8_t> bytes = ZlmTest::Hex("7F FF FF FF 00 00 00 01");
  EXPECT_THROW(SerializableData::FromBytes<SarnicUserAvatarsData>(bytes), IO::IOException);
  // A zero or negative count reads as an empty list.
  EXPECT_EQ(SerializableData::FromBytes<SarnicUserAvatarsData>(ZlmTest::Hex("FF FF FF FF")).availableAvatars,
            std::vector<std::int32_t>{});
}
