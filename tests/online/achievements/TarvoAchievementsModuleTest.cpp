// The game's achievements module over the in-memory connection: upload on the progress event with the
// merge of the answer, the load at log-in, the points at log-out and the error notices.

#include "online/achievements/TarvoAchievementsModule.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/ClientFixture.h"
#include "online/NetworkNotifier.h"
#include "online/ScriptLocalization.h"
#include "online/achievements/AchievementsSO.h"
#include "platform/localization/Localization.h"

namespace Tarvo {
namespace {

using namespace Zelmor;
using namespace Zelmor::Networking;

// Builds an answer's payload with the same type the upload is read back with, so the module parses
// real serialized data.
Bytes MapBody(const IO::IntIntMap& p_map) {
  AchievementsSerializedData data;
  data.Achievements = p_map;
  return data.ToBytes();
}

// Runs the module on a connected client whose requests are recorded and answered by hand. The two
// event listeners keep what the player would be told: completed achievements and error notices.
class TarvoAchievementsModuleTest : public ZlmClientTest::ClientFixture {
 protected:
  void SetUp() override {
    auto& localizer = Localization::Localizer::Instance();
    localizer.Clear();
    // Loads the game's own texts, since the notice tests compare against what the localizer
    // returns for the same keys.
    ASSERT_TRUE(localizer.LoadFolder(std::string(ZLM_CONTENT_DIR) + "/localization"));
    localizer.SetFallbackLanguage("en");
    localizer.SetCurrentLanguage("en");
    ClientFixture::SetUp();
    quick.m_id = 1;
    win.m_id = 2;
    // Only win is worth points. Both achievements keep the default objective of 1, which is why a
    // total of 3 is capped to 1 below.
    win.m_rewardType = &pointsReward;
    win.m_rewardCount = 10;
    catalogue.m_achievements = {&quick, &win};
    catalogue.m_onAchievementDone = &done;
    catalogue.m_achievementPoints = &points;
    catalogue.m_pointsReward = &pointsReward;
    done.Register(nullptr, {this, &TarvoAchievementsModuleTest::OnDone});
    notices.Register(nullptr, {this, &TarvoAchievementsModuleTest::OnNotice});
    // Has to be set before StartClient(), and the module pointer stays null until this function
    // has run.
    addModules = [this](Engine::SceneObject& p_object) {
      p_object.AddComponent<NetworkNotifier>()->m_networkNotificationEvent = &notices;
      module = p_object.AddComponent<TarvoAchievementsModule>();
      module->m_achievements = &catalogue;
      module->m_achievementsProgressEvent = &progress;
      // Enabled again, as a scene file's fields are set before it enables.
      module->SetEnabled(false);
      module->SetEnabled(true);
    };
    StartClient();
    Connect();
  }
  void TearDown() override {
    // The client goes first and the texts after it, so the shared localizer is still filled while
    // the client shuts down.
    ClientFixture::TearDown();
    Localization::Localizer::Instance().Clear();
  }

  void OnDone(Event&, const Args& p_args) {
    std::vector<Achievement*> list;
    ArgReaders::TryFindArgsAt(list, 0, p_args);
    doneLists.push_back(list);
  }
  // The text is the second item of the notice. A notice without it is stored as an empty string,
  // so the size of noticeTexts still equals the number of notices.
  void OnNotice(Event&, const Args& p_args) {
    std::string text;
    if (p_args.size() > 1) p_args[1].TryGet(text);
    noticeTexts.push_back(text);
  }
  // Answers the latest request, then pumps the connection and steps the engine once so that the
  // result has reached the module when the test goes on. A failed ASSERT leaves this helper but
  // not the calling test.
  void Answer(const std::optional<Bytes>& p_body, ResponseStatus p_status) {
    ASSERT_NE(LastRequest(), nullptr);
    LastRequest()->Respond(p_body, ResultCallback(), p_status);
    Pump();
    m_engine->Step();
  }
  // Pumps after raising, so an upload is already recorded when the test looks at LastRequest().
  void RaiseProgress(const IO::IntIntMap& p_map) {
    Args args;
    args.emplace_back(p_map);
    progress.Raise(args);
    Pump();
  }
  // Answers the log-in alone. The module then asks for the progress, and that request is left open
  // as the latest one for the test to answer.
  void LogIn() {
    auth->LogIn("ann@x.io", "pw", nullptr);
    Pump();
    Answer(Account("ann").ToBytes(), ResponseStatus::Success);
    ASSERT_TRUE(auth->IsLoggedIn());
  }

  Event done, notices, progress;
  IntVariable points;
  AchievementRewardType pointsReward;
  Achievement quick, win;
  AchievementsSO catalogue;
  TarvoAchievementsModule* module = nullptr;
  std::vector<std::vector<Achievement*>> doneLists;
  std::vector<std::string> noticeTexts;
};

TEST_F(TarvoAchievementsModuleTest, TheProgressEventUploadsIncrementsAndTheTotalsAreMerged) {
  RaiseProgress({{1, 1}, {2, 1}});
  ASSERT_EQ(recorder.requests.size(), 1u);
  EXPECT_EQ(LastRequest()->MsgCode(), 268);
  EXPECT_EQ(LastRequest()->TryDeserialize<AchievementsSerializedData>()->Achievements, (IO::IntIntMap{{1, 1}, {2, 1}}));
  Answer(MapBody({{1, 3}, {2, 1}}), ResponseStatus::Success);
  // The request carried steps and the answer carries totals, so 3 replaces the count and doesn't
  // add to it. Both achievements complete in one answer and share one done event.
  EXPECT_EQ(quick.CurrentCount(), 1);  // capped at the objective
  EXPECT_EQ(win.CurrentCount(), 1);
  ASSERT_EQ(doneLists.size(), 1u);
  EXPECT_EQ(doneLists[0], (std::vector<Achievement*>{&quick, &win}));
  EXPECT_EQ(points.Value(), 10);
  EXPECT_TRUE(noticeTexts.empty());

  // The same answer again completes nothing new.
  RaiseProgress({{1, 1}});
  // The total has grown to 4, but the achievement is already completed, so no second done event
  // follows.
  Answer(MapBody({{1, 4}}), ResponseStatus::Success);
  EXPECT_EQ(doneLists.size(), 1u);
  // An empty map sends nothing.
  recorder.requests.clear();
  RaiseProgress({});
  EXPECT_TRUE(recorder.requests.empty());
}

TEST_F(TarvoAchievementsModuleTest, ARefusedUploadNotifiesItsCauseAndChangesNothing) {
  RaiseProgress({{1, 1}});
  Answer(Bytes{0x00, 0x04}, ResponseStatus::Error);
  EXPECT_EQ(quick.CurrentCount(), 0);
  EXPECT_TRUE(doneLists.empty());
  ASSERT_EQ(noticeTexts.size(), 1u);
  // The notice is a sentence with a slot for the cause. It is built here from the same key and the
  // same cause, so the check holds whatever the wording of the table.
  const std::string expected = Localization::Localizer::Instance().Translate(
      "networkMsg/achievements/progressAchievementsError", {{"error", ScriptLocalization::errors_shared::notLogged()}});
  EXPECT_EQ(noticeTexts[0], expected);
  EXPECT_NE(noticeTexts[0].find(ScriptLocalization::errors_shared::notLogged()), std::string::npos);

  // A Success answer without a payload is InvalidData.
  RaiseProgress({{1, 1}});
  Answer(std::nullopt, ResponseStatus::Success);
  ASSERT_EQ(noticeTexts.size(), 2u);
  EXPECT_NE(noticeTexts[1].find(ScriptLocalization::errors_shared::invalidData()), std::string::npos);
}

TEST_F(TarvoAchievementsModuleTest, LogInLoadsTheWholeProgressAndLogOutResetsThePoints) {
  // Set beforehand to show that loading clears the flag.
  win.IsDirty(true);
  LogIn();
  ASSERT_FALSE(recorder.requests.empty());
  EXPECT_EQ(LastRequest()->MsgCode(), 269);
  // The answer doesn't name quick, which therefore stands at 0. For win the 5 is kept above the
  // objective of 1, and the reward of 10 is counted once, not five times.
  Answer(MapBody({{2, 5}}), ResponseStatus::Success);
  EXPECT_EQ(win.CurrentCount(), 5);  // uncapped
  EXPECT_EQ(quick.CurrentCount(), 0);
  EXPECT_FALSE(win.IsDirty());
  EXPECT_EQ(points.Value(), 10);
  EXPECT_EQ(recorder.Count(LogLevel::Debug, "GetAchievementProgress ok"), 1);
  // Loading restores what was earned before, so nothing is announced as newly done.
  EXPECT_TRUE(doneLists.empty());

  auth->LogOut(nullptr);
  Pump();
  Answer(std::nullopt, ResponseStatus::Success);
  m_engine->Step();
  ASSERT_FALSE(auth->IsLoggedIn());
  // Log-out resets the points alone; the counts stay until the next load replaces them.
  EXPECT_EQ(points.Value(), 0);
  EXPECT_EQ(win.CurrentCount(), 5);
}

TEST_F(TarvoAchievementsModuleTest, AFailedLoadNotifiesTheSyncError) {
  LogIn();
  Answer(Bytes{0x00, 0x03}, ResponseStatus::Error);
  EXPECT_EQ(recorder.Count(LogLevel::Error, "GetAchievementProgress error"), 1);
  // The log-in itself succeeded, so the single notice comes from the failed load. It uses a
  // different sentence from the one for a refused upload.
  ASSERT_EQ(noticeTexts.size(), 1u);
  EXPECT_EQ(noticeTexts[0], Localization::Localizer::Instance().Translate(
                                "networkMsg/achievements/syncAchievementsError",
                                {{"error", ScriptLocalization::errors_shared::databaseError()}}));
}

TEST_F(TarvoAchievementsModuleTest, ErrorTexts) {
  namespace E = ScriptLocalization::errors_shared;
  using R = AchievementsOperationResult;
  const std::pair<R, std::string> rows[] = {
      {R::UnknownError, E::unknowError()},    {R::Success, E::success()},     {R::NotConnected, E::notConnected()},
      {R::DatabaseError, E::databaseError()}, {R::NotLogged, E::notLogged()}, {R::InvalidData, E::invalidData()}};
  // Each named result has a text of its own; the two casts below cover values without a name.
  for (const auto& [result, text] : rows) EXPECT_EQ(TarvoAchievementsModule::GetStringError(result), text);
  // 65537 is 65536 + 1 and the text ends in 1, so the number shown is what is left in the lower 16
  // bits. 9 fits in them and is shown unchanged.
  EXPECT_EQ(TarvoAchievementsModule::GetStringError(static_cast<R>(65537)),
            ScriptLocalization::errors_achievements::generic() + " 1");
  EXPECT_EQ(TarvoAchievementsModule::GetStringError(static_cast<R>(9)),
            ScriptLocalization::errors_achievements::generic() + " 9");
}

}  // namespace
}  // namespace Tarvo
