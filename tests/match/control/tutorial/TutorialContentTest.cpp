/*
 * Loads the content folder with its English and French tables and checks what the compiler cannot:
 * that tips have distinct keys and texts, that dialog boxes have texts, and that the tutorial mode
 * is played by the right brain. The fixture loads everything anew for each test, so no test sees
 * another's data. Content is checked as data; no match is played and no scene is built.
 */
#include <set>
#include <typeinfo>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/flow/mode/GameModeSO.h"
#include "game/flow/tools/FlowContent.h"
#include "match/ai/BrainIA.h"
#include "match/ai/BrainRandom.h"
#include "match/ai/BrainTutorial.h"
#include "match/ai/BrainValidation.h"
#include "match/control/PlayerController.h"
#include "match/control/tips/TipsSO.h"
#include "platform/engine/AssetDatabase.h"
#include "platform/engine/SceneFile.h"
#include "platform/localization/Localization.h"

namespace Tarvo {
namespace {

// The content folder and its two language tables.
class TutorialContentTest : public ::testing::Test {
 protected:
  // The types are registered first, because loading has to create objects of them. This runs
  // before each test, so registering must bear repetition within one process. A failed ASSERT here
  // makes the framework skip the test body.
  void SetUp() override {
    RegisterContentTypes();
    RegisterMatchControlTypes();
    RegisterScoringBrainTypes();
    std::vector<std::string> errors;
    const auto files = FindAssetFiles({ZLM_CONTENT_DIR}, errors);
    ASSERT_TRUE(errors.empty()) << errors.front();
    const auto loaded = m_db.LoadFiles(files);
    ASSERT_TRUE(loaded.ok) << loaded.ErrorText();
    for (const char* code : {"en", "fr"}) {
      std::string error;
      ASSERT_TRUE(m_localizer.LoadTableFile(std::string(ZLM_CONTENT_DIR) + "/localization/" + code + ".json", &error))
          << error;
    }
  }

  // Every language has the term.
  void ExpectTranslated(const std::string& p_term) {
    for (const char* code : {"en", "fr"}) {
      m_localizer.SetCurrentLanguage(code);
      std::string text;
      // The fallback is the language under test itself, so a missing French text cannot be hidden
      // by the English one.
      m_localizer.SetFallbackLanguage(code);
      EXPECT_TRUE(m_localizer.TryTranslate(p_term, text) && !text.empty()) << p_term << " has no " << code << " text";
    }
  }

  Zelmor::Engine::AssetDatabase m_db;
  Zelmor::Localization::Localizer m_localizer;
};

TEST_F(TutorialContentTest, EveryTipHasItsOwnKeyAndATextInEachLanguage) {
  const auto tips = m_db.All<TipsSO>();
  // Guards against an empty pass: with no tips loaded, the loop below would check nothing.
  ASSERT_GE(tips.size(), 5u);
  std::set<std::string> keys;
  for (const TipsSO* tip : tips) {
    SCOPED_TRACE(tip->Id());
    EXPECT_FALSE(tip->ID().empty());
    // insert reports false for a key already in the set, and dismissing one of two such tips would
    // dismiss the other.
    EXPECT_TRUE(keys.insert(tip->ID()).second) << "two tips would share one stored state";
    EXPECT_NE(tip->m_tipsCondition, nullptr) << "a tip without a condition never shows";
    ExpectTranslated(tip->m_tipsPrefix + "/" + tip->m_textTipsID);
  }
}

TEST_F(TutorialContentTest, EveryDialogBoxHasATextInEachLanguage) {
  auto* scene = m_db.Get<Zelmor::Engine::SceneTemplate>("tutorial/scene");
  ASSERT_NE(scene, nullptr);
  int boxes = 0;
  // Walks the scene's JSON without building it. A missing key makes at() throw and fail the test,
  // while value() falls back to the given default.
  for (const auto& component : scene->m_root.at("components")) {
    if (component.value("type", "") != "Tarvo.TutorialConsoleDialog") continue;
    const std::string prefix = component.value("m_termPrefix", "tuto");
    for (const auto& line : component.at("m_dialogs"))
      for (const auto& box : line.at("DialogBoxes")) {
        ExpectTranslated(prefix + "/" + box.get<std::string>());
        ++boxes;
      }
  }
  // Without this count, a renamed component type would skip everything and still pass.
  EXPECT_GE(boxes, 10);
}

TEST_F(TutorialContentTest, TheTutorialModePlaysTheTutorialBrainOverARandomFallback) {
  auto* mode = m_db.Get<GameModeSO>("modes/tutorial");
  ASSERT_NE(mode, nullptr);
  auto* brain = dynamic_cast<BrainTutorial*>(mode->m_opponantBrain);
  ASSERT_NE(brain, nullptr) << "the tutorial's opponent is the tutorial brain";
  std::string error;
  EXPECT_TRUE(ValidateBrain(brain, error)) << error;
  // A reference, so that typeid sees the type of the object behind it. The comparison is exact: a
  // class derived from BrainRandom would fail.
  const BrainBase& fallback = *brain->m_fallbackBrain;
  EXPECT_EQ(typeid(fallback), typeid(BrainRandom)) << "a plain random brain answers every order it gets";
  EXPECT_FALSE(brain->m_obelonsToDraft.empty());
  EXPECT_FALSE(brain->m_actionsWithCards.empty());
}

}  // namespace
}  // namespace Tarvo
