#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "networking/payloads/AccountInfoData.h"
#include "platform/mongo/MongoClient.h"
#include "server/support/MasterServerProcess.h"
#include "server/support/MongoStandinProcess.h"
#include "server/support/ScriptedClient.h"
#include "server/support/ServerTestEngine.h"

namespace ZlmTest {

enum class StoreKind { NoDB, MongoStandin };

// A real master_server with the player roles' stores of one kind (in memory, or on a MongoDB stand-in
// the fixture starts), and players who register and log in on secured connections of their own.
class PlayerRoad : public ::testing::TestWithParam<StoreKind> {
 public:
  struct Player {
    std::string name;
    std::string email;
    std::unique_ptr<ScriptedClient> client;
    Zelmor::Networking::AccountInfoData account;
  };

  static std::vector<StoreKind> StoreKinds() { return {StoreKind::NoDB, StoreKind::MongoStandin}; }
  static std::string StoreName(const ::testing::TestParamInfo<StoreKind>& p_info) {
    return p_info.param == StoreKind::NoDB ? "NoDB" : "MongoStandin";
  }

  // The sections of the roles with a store, all of one kind.
  static std::string StoreSections(StoreKind p_kind, std::uint16_t p_mongoPort);

 protected:
  void SetUp() override;

  // Connects, secures, registers and logs in; the account is the log-in answer.
  Player Join(const std::string& p_name);
  void LogOut(Player& p_player);
  void LogIn(Player& p_player);
  // The database the server's stores use on the stand-in (only with one).
  Zelmor::Mongo::ConnectionSettings StandinDatabase() const;

  ServerTestEngine engine;
  std::unique_ptr<MongoStandinProcess> standin;
  std::unique_ptr<MasterServerProcess> server;
};

}  // namespace ZlmTest
