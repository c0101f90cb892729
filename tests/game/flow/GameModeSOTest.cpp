/*
 * Checks how a game mode decides the names, portraits and ratings of a match. SetupGameMode reads
 * the mode's own fields, the account variables and the account name, and writes the two players
 * and the shared int variables. The cases change one source, run it again on the same objects and
 * read the result, so values left by an earlier call or set in between still matter.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "common/events/Event.h"
#include "common/variables/Variables.h"
#include "game/flow/mode/GameModeSO.h"
#include "game/flow/neighbours/OnlineNeighbours.h"
#include "game/model/PlayerSO.h"
#include "game/model/PlayersControllerSO.h"

namespace {

using namespace Tarvo;

// A logged account as the online layer's account data reports it: a name, or none.
class NamedAccount : public LoggedAccountSO {
 public:
  std::optional<std::string> name;
  // Points into the optional, so the pointer holds only until the name is changed; null means no
  // name.
  const std::string* AccountUsername() const override { return name ? &*name : nullptr; }
};

class GameModeSOTest : public ::testing::Test {
 protected:
  // Each source gets its own value, so a result tells where it came from: portrait 3 is the
  // account's, 6 the mode's for the opponent.
  void SetUp() override {
    m_players.m_player = &m_player;
    m_players.m_opponent = &m_opponent;
    m_mode.m_playersCtrl = &m_players;
    m_mode.m_avatarAccountPlayerID = &m_accountAvatar;
    m_mode.m_avatarPlayerID = &m_avatar;
    m_mode.m_playerEloRankIG = &m_eloShown;
    m_mode.m_eloPlayerAccount = &m_accountElo;
    m_mode.m_opponantPortraitID = &m_opponentPortrait;
    m_mode.m_opponantEloSyncVar = &m_opponentElo;
    m_mode.m_opponantPseudo = "Bot";
    m_mode.m_playerPseudo = "Static";
    m_mode.m_avatarOpponant = 6;
    m_accountAvatar.Value(3);
    m_accountElo.Value(1500);
  }

  PlayerSO m_player, m_opponent;
  PlayersControllerSO m_players;
  Zelmor::IntVariable m_accountAvatar, m_avatar, m_eloShown, m_accountElo, m_opponentPortrait, m_opponentElo;
  NamedAccount m_account;
  GameModeSO m_mode;
};

TEST_F(GameModeSOTest, TheChallengeSideChoosesTheStartEvent) {
  Zelmor::Event host, client;
  DefiModeSO defi;
  defi.m_startStateMachineEvent = &host;
  defi.m_forceClientStateMachineEvent = &client;
  EXPECT_EQ(defi.GetStartStateMachineEvent(), &host);
  defi.IsClient(true);
  EXPECT_EQ(defi.GetStartStateMachineEvent(), &client);
  m_mode.m_startStateMachineEvent = &host;
  // A plain mode has no client side and returns its start event.
  EXPECT_EQ(m_mode.GetStartStateMachineEvent(), &host);
}

TEST_F(GameModeSOTest, AccountValuesUnlessTheModeOverridesThem) {
  m_mode.SetupGameMode();
  EXPECT_EQ(m_avatar.Value(), 3);
  EXPECT_EQ(m_eloShown.Value(), 1500);
  EXPECT_TRUE(m_mode.UseEloPlayerAccount());
  EXPECT_EQ(m_opponentPortrait.Value(), 6);
  EXPECT_EQ(m_opponent.Pseudo(), "Bot");
  // No account is linked, and the mode's own "Static" is ignored until m_useStaticPlayerPseudo is
  // set.
  EXPECT_EQ(m_player.Pseudo(), "Guest");

  m_mode.m_overridePlayerAvatar = true;
  m_mode.m_avatarPlayer = 9;
  m_mode.m_overrideEloRankPlayer = true;
  m_mode.m_playerEloRank = 800;
  m_opponentElo.Value(1234);
  m_mode.SetupGameMode();
  // The account still holds 3 and 1500, so 9 and 800 can only be the mode's.
  EXPECT_EQ(m_avatar.Value(), 9);
  EXPECT_EQ(m_eloShown.Value(), 800);
  EXPECT_FALSE(m_mode.UseEloPlayerAccount());
  EXPECT_EQ(m_mode.EloOpponent(), 1234);  // not forced: left as the challenge screens set it
  m_mode.m_forceEloOpponent = true;
  m_mode.m_eloOpponant = 1000;
  m_mode.SetupGameMode();
  EXPECT_EQ(m_mode.EloOpponent(), 1000);
}

TEST_F(GameModeSOTest, ThePlayerNameComesFromTheModeTheAccountOrTheGuestName) {
  m_mode.m_tarvoAccountDataSO = &m_account;
  m_mode.SetupGameMode();
  EXPECT_EQ(m_player.Pseudo(), "Guest");
  m_account.name = "Ann";
  m_mode.SetupGameMode();
  EXPECT_EQ(m_player.Pseudo(), "Ann");
  // The account name "Ann" is still there: the static name wins over it.
  m_mode.m_useStaticPlayerPseudo = true;
  m_mode.SetupGameMode();
  EXPECT_EQ(m_player.Pseudo(), "Static");
  EXPECT_FALSE(m_mode.UseAccountPseudo());
  // Takes effect at once, without another SetupGameMode.
  m_mode.AvatarOpponant(11);
  EXPECT_EQ(m_opponentPortrait.Value(), 11);
}

}  // namespace
