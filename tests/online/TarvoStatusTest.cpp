/*
 * Checks the conversion between a player status and its text in both directions, including a
 * status value and texts that match no known status.
 */
#include "online/TarvoStatus.h"

#include <gtest/gtest.h>

namespace Tarvo {
namespace {

TEST(TarvoStatusTest, StatusesAndTheirTexts) {
  using S = TarvoPlayerStatus;
  // clang-format off
  const std::vector<std::pair<S, std::string>> texts = {
      {S::Offline, TarvoStatus::k_strOffline}, {S::Online, TarvoStatus::k_strOnline},
      {S::InGame, TarvoStatus::k_strInGame}, {S::Unknow, TarvoStatus::k_strUnknow},
      {static_cast<S>(7), "Unknow"}};
  // Letter case is ignored but spacing is not: "IN GAME" gives InGame, while a doubled, missing or
  // leading space or a trailing newline gives Unknow.
  const std::vector<std::pair<std::string, S>> statuses = {
      {"Offline", S::Offline}, {"Online", S::Online}, {"In game", S::InGame}, {"IN GAME", S::InGame},
      {"oNLINE", S::Online}, {"Unknow", S::Unknow}, {"", S::Unknow}, {"In  game", S::Unknow},
      {"Ingame", S::Unknow}, {" Online", S::Unknow}, {"Offline\n", S::Unknow}};
  // clang-format on
  EXPECT_STREQ(TarvoStatus::k_strInGame, "In game");
  for (const auto& [status, text] : texts) EXPECT_EQ(TarvoStatus::GetStringStatus(status), text);
  for (const auto& [text, status] : statuses) EXPECT_EQ(TarvoStatus::GetStatus(text), status) << '"' << text << '"';
}

}  // namespace
}  // namespace Tarvo
