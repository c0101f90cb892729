// The shipped achievement catalogue on the game's content, and the validator in a headless local match.

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "apps/tarvo_match/ContentOptions.h"
#include "game/flow/status/GameOverSO.h"
#include "game/flow/tools/FlowContent.h"
#include "match/ai/BrainBase.h"
#include "match/ai/BrainIA.h"
#include "match/control/PlayerController.h"
#include "online/NetworkStateSO.h"
#include "online/OnlineContent.h"
#include "online/achievements/AchievementConditions.h"
#include "online/achievements/AchievementValidator.h"
#include "online/achievements/AchievementsSO.h"
#include "platform/engine/AssetDatabase.h"
#include "platform/engine/Clock.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneFile.h"

namespace Tarvo {
namespace {

using Zelmor::Engine::AssetDatabase;
// This is an asset key, not a file path: it resolves through AssetDatabase once LoadAll has loaded
// the achievements folder.
constexpr const char* k_catalogue = "online/achievements/catalogue";

// Joins the content root, fixed at compile time, with one folder name, so "online" gives the root
// followed by "/online".
std::string Folder(const char* p_name) { return std::string(ZLM_CONTENT_DIR) + "/" + p_name; }

// The game's content, then the online assets and the achievements that refer to both.
void LoadAll(AssetDatabase& p_db) {
  // The content, match and brain types are all registered before the first asset file is loaded.
  RegisterContentTypes();
  RegisterMatchControlTypes();
  RegisterMatchAiTypes();
  RegisterScoringBrainTypes();
  std::vector<std::string> errors;
  const auto files = FindAssetFiles({ZLM_CONTENT_DIR}, errors);
  // A failed ASSERT in this void helper returns from LoadAll alone, not from the calling test,
  // which is why the caller asserts on the catalogue again. The streamed message is evaluated only
  // on failure, so front() is not called on an empty list.
  ASSERT_TRUE(errors.empty()) << errors.front();
  const auto game = p_db.LoadFiles(files);
  ASSERT_TRUE(game.ok) << game.ErrorText();
  for (const char* folder : {"online", "achievements"}) {
    const auto loaded = OnlineContent::Load(Folder(folder), p_db);
    ASSERT_TRUE(loaded.ok) << folder << ": " << loaded.ErrorText();
  }
}

// Each (kind, selector) a condition of the list uses; kinds without selector give -1.
std::set<std::pair<std::string, int>> KindsAndSelectors(const AchievementsSO& p_catalogue) {
  // A set merges repeated pairs, so the result tells which kinds and selectors occur, not how
  // often.
  std::set<std::pair<std::string, int>> seen;
  // The first cast that succeeds decides the kind. A null condition fails all the casts and adds
  // nothing, so the test looks for null entries in a separate loop.
  auto note = [&](const AchievementConditionSO* p_condition) {
    if (auto* c = dynamic_cast<const AC_CardsSO*>(p_condition)) {
      seen.emplace("Cards", static_cast<int>(c->m_cardsCondition));
      // The list mode is recorded for this selector alone and under its own key. One CardsMatch
      // condition with list mode 1 thus adds two pairs: "Cards" with its selector, and "CardsMatch
      // list" with 1.
      if (c->m_cardsCondition == AC_CardsSO::CardsCondition::CardsMatch)
        seen.emplace("CardsMatch list", static_cast<int>(c->m_listMode));
    } else if (auto* m = dynamic_cast<const AC_GameModeSO*>(p_condition)) {
      seen.emplace("GameMode", static_cast<int>(m->m_listMode));
    } else if (auto* v = dynamic_cast<const AC_IntVariableCompareSO*>(p_condition)) {
      seen.emplace("IntVariable", static_cast<int>(v->m_compareMode));
    } else if (dynamic_cast<const AC_LastActionSO*>(p_condition) != nullptr) {
      // This kind has no selector field to read, and -1 cannot be confused with the selectors
      // expected below, which start at 0.
      seen.emplace("LastAction", -1);
    } else if (auto* t = dynamic_cast<const AC_MilitarySO*>(p_condition)) {
      seen.emplace("Military", static_cast<int>(t->m_trackCondition));
    } else if (auto* p = dynamic_cast<const AC_ProgressSO*>(p_condition)) {
      seen.emplace("Progress", static_cast<int>(p->m_progressCondition));
    } else if (auto* s = dynamic_cast<const AC_SymbolsSO*>(p_condition)) {
      seen.emplace("Symbols", static_cast<int>(s->m_symbolCondition));
    } else if (auto* w = dynamic_cast<const AC_VictorySO*>(p_condition)) {
      seen.emplace("Victory", static_cast<int>(w->m_victoryCondition));
    } else if (auto* o = dynamic_cast<const AC_ObelonSO*>(p_condition)) {
      seen.emplace("Obelon", static_cast<int>(o->m_obelonCondition));
    }
  };
  for (const Achievement* achievement : p_catalogue.Achievements())
    for (const AchievementConditionSO* condition : achievement->m_achievementConditions) note(condition);
  return seen;
}

TEST(AchievementContentTest, TheCatalogueUsesEveryKindAndSelectorAndTheFirstTwoAreTheQuickMatchOnes) {
  AssetDatabase db;
  LoadAll(db);
  auto* catalogue = db.Get<AchievementsSO>(k_catalogue);
  ASSERT_NE(catalogue, nullptr);
  // The sets are compared for equality, so a pair missing from the catalogue fails and so does an
  // additional one. The numbers are the enumerators' underlying values; reordering an enum changes
  // what this table means.
  const std::set<std::pair<std::string, int>> expected = {
      {"Cards", 0},    {"Cards", 1},    {"Cards", 2},       {"CardsMatch list", 0}, {"CardsMatch list", 1},
      {"GameMode", 0}, {"GameMode", 1}, {"IntVariable", 0}, {"IntVariable", 1},     {"LastAction", -1},
      {"Military", 0}, {"Progress", 0}, {"Progress", 1},    {"Symbols", 0},         {"Symbols", 1},
      {"Victory", 0},  {"Victory", 1},  {"Obelon", 0}};
  EXPECT_EQ(KindsAndSelectors(*catalogue), expected);
  // Every condition's tested references are there.
  for (const Achievement* achievement : catalogue->Achievements())
    for (const AchievementConditionSO* condition : achievement->m_achievementConditions)
      EXPECT_NE(condition, nullptr) << achievement->NameID();

  std::set<std::int32_t> ids;
  bool hidden = false, points = false;
  for (const Achievement* achievement : catalogue->Achievements()) {
    // insert() reports false in second when the ID is already in the set, so a duplicate ID fails
    // here and is printed.
    EXPECT_TRUE(ids.insert(achievement->ID()).second) << achievement->ID();
    // Both flags accumulate over the whole list: one secret achievement and one that rewards
    // points are enough, and they need not be the same achievement.
    hidden = hidden || achievement->Type() == db.Get<AchievementType>("online/achievements/types/secret");
    points = points || achievement->RewardType() == catalogue->m_pointsReward;
  }
  EXPECT_TRUE(hidden && points);
  ASSERT_EQ(catalogue->MetaAchievements().size(), 1u);
  MetaAchievementsSO* meta = catalogue->MetaAchievements()[0];
  // The meta achievement shares the ID space of the ordinary ones, so its ID must not be among
  // those collected above.
  EXPECT_FALSE(ids.count(meta->ID()));
  EXPECT_EQ(meta->AchievementsDependances(), (std::vector<std::int32_t>{1, 2, 3}));

  auto* quickMode = db.Get<GameModeSO>("modes/quickMatch");
  const Achievement* play = catalogue->GetAchievementById(1);
  ASSERT_NE(play, nullptr);
  // The size is asserted before the element is read, since indexing an empty vector is undefined.
  ASSERT_EQ(play->m_achievementConditions.size(), 1u);
  auto* mode = dynamic_cast<const AC_GameModeSO*>(play->m_achievementConditions[0]);
  ASSERT_NE(mode, nullptr);
  EXPECT_EQ(mode->m_listMode, ListMode::WhiteList);
  // Pointers are compared, so the condition has to refer to the very mode object the database
  // hands out, and to no second mode.
  EXPECT_EQ(mode->m_gameModes, std::vector<GameModeSO*>{quickMode});
  EXPECT_EQ(play->ObjectiveCount(), 1);
  const Achievement* win = catalogue->GetAchievementById(2);
  ASSERT_NE(win, nullptr);
  ASSERT_EQ(win->m_achievementConditions.size(), 2u);
  // Both achievements must point to the same condition object, not to two equal ones. Winning
  // therefore asks for the quick-match mode plus the victory condition at index 1.
  EXPECT_EQ(win->m_achievementConditions[0], play->m_achievementConditions[0]);
  auto* victory = dynamic_cast<const AC_VictorySO*>(win->m_achievementConditions[1]);
  ASSERT_NE(victory, nullptr);
  EXPECT_EQ(victory->m_victoryCondition, AC_VictorySO::VictoryCondition::WinnerMatch);
  EXPECT_EQ(victory->m_victoriousPlayer, db.Get<PlayerSO>("players/player"));
}

// A whole local match of two random seats in the quick-match mode, the validator under the match scene.
class ValidatedMatchTest : public ::testing::Test {
 protected:
  // Boots the engine once for the whole suite, so the logged-in and logged-out rounds run in the
  // same engine.
  static void SetUpTestSuite() {
    Zelmor::Engine::EngineConfig config = Zelmor::Engine::EngineConfig::Headless("achievements_match_test");
    config.clock = &s_clock;
    Zelmor::Engine::Engine::Boot(std::move(config), std::vector<std::string>{});
  }
  static void TearDownTestSuite() { Zelmor::Engine::Engine::Shutdown(); }
  // Being static, the clock outlives the engine that holds its address, and the captureless frame
  // callback in the test can still use it.
  static inline Zelmor::Engine::ManualClock s_clock{};
};

// Plays one match per login state. The sceneStarted hook loads the online assets and places the
// validator, the frame callback drives the match, and the matchEnded hook writes its verdict into
// checked, which is compared once RunMatches returns.
TEST_F(ValidatedMatchTest, ALoggedInMatchSendsItsValidatedIdsOnce) {
  for (const bool logged : {true, false}) {
    SCOPED_TRACE(logged ? "logged in" : "logged out");
    MatchOptions options = ContentMatchOptions();
    options.gameMode = "modes/quickMatch";
    // The seed is the same in both rounds, so the login state is what sets them apart.
    options.seed = 11;
    std::vector<Zelmor::IO::IntIntMap> uploads;
    struct Listener {
      std::vector<Zelmor::IO::IntIntMap>* uploads;
      void OnProgress(Zelmor::Event&, const Zelmor::Args& p_args) {
        Zelmor::IO::IntIntMap map;
        // An event whose first argument cannot be read as a map is not recorded, and so counts as
        // no upload.
        if (Zelmor::ArgReaders::TryFindArgsAt(map, 0, p_args)) uploads->push_back(map);
      }
    } listener{&uploads};
    AchievementValidator* validator = nullptr;
    AssetDatabase* database = nullptr;
    Zelmor::Event* progress = nullptr;
    // The explicit return type is needed because the returns mix std::string with string literals.
    options.hooks.sceneStarted = [&](Zelmor::Engine::SceneObject& p_scene, AssetDatabase& p_db) -> std::string {
      // The pointer is kept for matchEnded, which looks up the outcome in the same database.
      database = &p_db;
      for (const char* folder : {"online", "achievements"}) {
        const auto loaded = OnlineContent::Load(Folder(folder), p_db);
        if (!loaded.ok) return loaded.ErrorText();
      }
      // Played on one device: the quick-match mode starts the local deal instead of its online search.
      if (auto* quick = p_db.Get<GameModeSO>("modes/quickMatch"))
        quick->m_startStateMachineEvent = p_db.Get<Zelmor::Event>("events/step/startLocal");
      auto* state = p_db.Get<NetworkStateSO>("online/account/state");
      auto* validatorTemplate = p_db.Get<Zelmor::Engine::SceneTemplate>("online/achievements/validator");
      progress = p_db.Get<Zelmor::Event>("online/achievements/events/progress");
      if (state == nullptr || validatorTemplate == nullptr || progress == nullptr)
        return "the online content lacks assets";
      // The login state is set and the listener registered before the validator exists, so nothing
      // it raises from its start onwards is missed.
      state->IsLogged(logged);
      progress->Register(nullptr, {&listener, &Listener::OnProgress});
      auto* object = Zelmor::Engine::Instantiate(*validatorTemplate, &p_scene);
      validator = object != nullptr ? object->GetComponent<AchievementValidator>() : nullptr;
      return validator != nullptr ? "" : "no validator";
    };
    std::string checked;
    options.hooks.matchEnded = [&](const MatchResult& p_result) -> std::string {
      // An unfinished match has no outcome to judge, so this is reported before the winner is
      // read.
      if (!p_result.finished) return "the match did not finish";
      auto* outcome = database->Get<GameOverSO>("match/gameOver");
      const bool playerWon = outcome->Winner == validator->m_player;
      if (!logged) {
        checked = uploads.empty() ? "ok" : "logged out, yet uploaded";
      } else if (uploads.size() != 1) {
        checked = "uploads: " + std::to_string(uploads.size());
      } else {
        const auto& map = uploads[0];
        bool ones = true;
        for (const auto& [id, value] : map) ones = ones && value == 1;
        // If the player won, the map needs IDs 1 and 2; if not, ID 1 must be there and ID 2
        // absent, as the bool cast gives the expected count of 1 or 0. Other IDs may appear as
        // long as their value is 1 too.
        checked = map.count(1) == 1 && map.count(2) == static_cast<std::size_t>(playerWon) && ones ? "ok" : "bad map";
      }
      // The statistics describe the match just played.
      if (validator->m_playerTurnInARow->Value() < 1) checked += "; no turn counted";
      // The age III counter is checked for civil victories and ties alone; for these a negative
      // value is taken to mean that the age did not end.
      const bool civil = outcome->VictoryType == database->Get<VictoryType>("victory/civil") ||
                         outcome->VictoryType == database->Get<VictoryType>("victory/tie");
      if (civil && validator->m_playerObelonsBuilt_AgeIII->Value() < 0) checked += "; age III never ended";
      // The listener is local to this round, so it is removed with the same null owner and method
      // it was registered with.
      progress->Unregister(nullptr, {&listener, &Listener::OnProgress});
      return "";
    };
    std::ostringstream out, err;
    // Each call moves the manual clock by a sixtieth of a second before running the frame, so
    // match time does not depend on the speed of the machine.
    const int code = RunMatches(options, out, err, [] {
      s_clock.AdvanceSeconds(1.0 / 60.0);
      Zelmor::Engine::Engine::RunFrame();
    });
    ASSERT_EQ(code, k_exitOk) << err.str();
    EXPECT_EQ(checked, "ok");
  }
}

}  // namespace
}  // namespace Tarvo
