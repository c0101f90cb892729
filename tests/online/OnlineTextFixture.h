#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/localization/Localization.h"

namespace Tarvo {

// The process-wide localisation service on the shipped tables, English current.
class OnlineTextFixture : public ::testing::Test {
 protected:
  void SetUp() override { LoadShippedTexts(); }

 public:
  // The shipped tables, English current; a fixture of another base calls it from its own SetUp.
  static void LoadShippedTexts() {
    auto& localizer = Zelmor::Localization::Localizer::Instance();
    localizer.Clear();
    std::string error;
    ASSERT_TRUE(localizer.LoadFolder(std::string(ZLM_CONTENT_DIR) + "/localization", &error)) << error;
    localizer.SetFallbackLanguage("en");
    ASSERT_TRUE(localizer.SetCurrentLanguage("en"));
  }

 protected:
  void TearDown() override { Zelmor::Localization::Localizer::Instance().Clear(); }

  static std::string Text(const std::string& p_key) {
    return Zelmor::Localization::Localizer::Instance().Translate(p_key);
  }
};

}  // namespace Tarvo
