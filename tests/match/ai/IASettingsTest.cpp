/*
 * Checks the data that drives the scoring brain: limits of the settings, need tables, shipped
 * presets, the tree of trace entries and the chain of brains that wrap other brains. Validation
 * reports through a bool plus an error text, and the tests look for the asset name in that text so
 * that a bad preset can be found. The preset test goes through the real asset database, while the
 * others build their objects by hand.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "match/ai/BrainIA.h"
#include "match/ai/IABrainTracer.h"
#include "match/ai/IAValues.h"
#include "platform/engine/AssetDatabase.h"

namespace Tarvo {
namespace {

TEST(IASettingsTest, DefaultsAndChecks) {
  const IASettings defaults;
  EXPECT_EQ(defaults.militaryAgressivity, 0.5f);
  EXPECT_EQ(defaults.tacticAgressivity, 0.5f);
  EXPECT_EQ(defaults.maxDeepness, 3);
  EXPECT_EQ(defaults.coinMin, 3);
  EXPECT_EQ(defaults.coinMax, 8);
  std::string error;
  EXPECT_TRUE(defaults.Validate("brains/default", error));
  EXPECT_TRUE(error.empty());

  // NaN compares false with any number, so a check for values below zero alone would let it
  // through. Infinity passes such a check too, which is why both have rows here.
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  const struct {
    float IASettings::*weight;
    float value;
    bool valid;
  } weights[] = {
      {&IASettings::militaryAgressivity, 0.0f, true},     {&IASettings::economyAgressivity, 2.5f, true},
      {&IASettings::scientificAgressivity, -0.1f, false}, {&IASettings::tacticAgressivity, nan, false},
      {&IASettings::resourcesAgressivity, inf, false},    {&IASettings::victoryPointsAgressivity, -inf, false}};
  for (const auto& row : weights) {
    // Fresh settings in each round keep one bad weight from hiding the result of the next.
    IASettings settings;
    settings.*row.weight = row.value;
    EXPECT_EQ(settings.Validate("brains/odd", error), row.valid) << row.value;
    if (!row.valid) {
      EXPECT_NE(error.find("brains/odd"), std::string::npos);
    }
  }
  // The accepted depth runs from 0 to 4 with both ends included, so -1, 5 and 6 must fail.
  for (int depth : {-1, 0, 4, 5, 6}) {
    IASettings settings;
    settings.maxDeepness = depth;
    EXPECT_EQ(settings.Validate("brains/deep", error), depth >= 0 && depth <= 4) << depth;
  }
}

TEST(IASettingsTest, NeedTablesAndConstants) {
  EXPECT_EQ(IAValues::MaxResourcesNeed(), (IAValues::ResourcesNeed{3, 3, 3, 2, 2, 8}));
  EXPECT_EQ(IAValues::CivilResourcesNeed(), (IAValues::ResourcesNeed{2, 2, 3, 2, 2, 0}));
  EXPECT_EQ(IAValues::MilitaryResourcesNeed()[IAValues::k_wood], 3);
  EXPECT_EQ(IAValues::SupremacyValue, std::numeric_limits<float>::max());
  // The literal is the exact double value of the largest float, which pins the constant to the
  // last bit.
  EXPECT_EQ(static_cast<double>(IAValues::SupremacyValue), 3.4028234663852886e38);
}

TEST(IASettingsTest, ShippedBrainPresetsLoadAndPassTheChecks) {
  RegisterScoringBrainTypes();
  Zelmor::Engine::AssetDatabase database;
  const auto result = database.LoadFolder(std::string(ZLM_CONTENT_DIR) + "/brains");
  // A failed load ends the test here with the loader's text, before any lookup could fail with a
  // less useful message.
  ASSERT_TRUE(result.ok) << result.ErrorText();
  int brains = 0;
  for (const char* id :
       {"brains/ia.default", "brains/ia.military", "brains/ia.science", "brains/ia.economy", "brains/ia.shallow"}) {
    const BrainIA* brain = database.Get<BrainIA>(id);
    // ASSERT is needed because the pointer is dereferenced on the next lines.
    ASSERT_NE(brain, nullptr) << id;
    EXPECT_EQ(brain->CtrlType(), ControllerType::IA);
    std::string error;
    EXPECT_TRUE(brain->Validate(error)) << error;
    ++brains;
  }
  const BrainIA* fallback = database.Get<BrainIA>("brains/ia.default");
  EXPECT_EQ(fallback->BrainSettings().maxDeepness, 3);
  EXPECT_EQ(fallback->BrainSettings().coinMax, 8);
  EXPECT_EQ(database.Get<BrainIA>("brains/ia.shallow")->BrainSettings().maxDeepness, 1);
  EXPECT_GT(database.Get<BrainIA>("brains/ia.military")->BrainSettings().militaryAgressivity, 0.5f);
  EXPECT_EQ(brains, 5);
}

// An entry made by the tracer has depth 1, and a sub-entry is one deeper than its parent.
TEST(IABrainTracerTest, EntriesNestAndResolve) {
  IABrainTracer tracer;
  IABrainTracer::StepEntry* root = tracer.CreateScoreEntry("Score", "file.cpp", 10);
  ASSERT_EQ(tracer.StepEntries().size(), 1u);
  EXPECT_EQ(root->Deepness, 1);
  EXPECT_EQ(root->Debug_MemberName, "Score");
  IABrainTracer::StepEntry* child = root->AddSubEntry(IABrainTracer::ScoreCategory::TacticScore, -1.5f, "freed card");
  EXPECT_EQ(child->Deepness, 2);
  EXPECT_EQ(child->Category, IABrainTracer::ScoreCategory::TacticScore);
  EXPECT_EQ(child->ScoreVariation, -1.5f);
  EXPECT_EQ(child->Message, "freed card");
  // No path is passed to AddSubEntry, yet the entry records the file of its caller.
  EXPECT_NE(child->Debug_FilePath.find("IASettingsTest"), std::string::npos);
  IABrainTracer::StepEntry* grandChild = child->CreateSubEntry();
  EXPECT_EQ(grandChild->Deepness, 3);
  // The grandchild hangs below the child, so the root still has one sub-entry.
  EXPECT_EQ(root->SubEntries.size(), 1u);
  EXPECT_EQ(root->GetFinalResult(), root);
  root->Result = child;
  child->Result = grandChild;
  EXPECT_EQ(root->GetFinalResult(), grandChild);
  // A loop of results ends instead of running for ever.
  grandChild->Result = root;
  // Where the walk stops inside the loop is left open; the test asks that it ends on some entry.
  EXPECT_NE(root->GetFinalResult(), nullptr);
}

}  // namespace
}  // namespace Tarvo

#include "match/ai/BrainRandom.h"
#include "match/ai/BrainValidation.h"

namespace Tarvo {
namespace {

// A wrapping brain is valid when its chain ends at a brain that passes its own checks.
TEST(BrainValidationTest, InnerBrainsMustExistAndNotLoop) {
  BrainIA scoring;
  scoring.SetName("brains/ia");
  BrainDelayed outer;
  outer.SetName("brains/outer");
  BrainDelayed inner;
  inner.SetName("brains/inner");
  std::string error;

  EXPECT_FALSE(ValidateBrain(nullptr, error));
  EXPECT_FALSE(ValidateBrain(&outer, error));
  EXPECT_NE(error.find("brains/outer"), std::string::npos);

  outer.m_brain = &inner;
  inner.m_brain = &outer;
  EXPECT_FALSE(ValidateBrain(&outer, error));
  EXPECT_NE(error.find("brains/outer"), std::string::npos);
  // Here the loop does not lead back to the starting brain, so comparing with the start alone
  // would miss it.
  inner.m_brain = &inner;
  EXPECT_FALSE(ValidateBrain(&outer, error));

  inner.m_brain = &scoring;
  EXPECT_TRUE(ValidateBrain(&outer, error)) << error;
  // The depth limit is 4, and the error has to name the innermost brain that breaks it, not the
  // outer one that was passed in.
  scoring.m_iaSettings.maxDeepness = 7;
  EXPECT_FALSE(ValidateBrain(&outer, error));
  EXPECT_NE(error.find("brains/ia"), std::string::npos);

  // A plain BrainBase wraps nothing and needs no further brain behind it.
  BrainBase seat;
  EXPECT_TRUE(ValidateBrain(&seat, error));
}

}  // namespace
}  // namespace Tarvo
