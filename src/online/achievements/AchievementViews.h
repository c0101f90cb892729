#pragma once

#include <cstdint>
#include <string>

#include "common/events/Event.h"
#include "platform/engine/Component.h"
#include "platform/engine/FieldList.h"
#include "platform/engine/SceneObject.h"

namespace Tarvo {

class Achievement;

// The small views the achievement screens drive. Each keeps what it was last given, so that a headless
// front end can read it back; the presentation's views derive from them and draw it.

// A text on screen.
class AchievementTextView : public Zelmor::Engine::Component {
 public:
  static constexpr const char* k_tag = "AchievementTextView";

  virtual void SetText(const std::string& p_text) { m_text = p_text; }
  const std::string& Text() const { return m_text; }

  static void Describe(Zelmor::Engine::FieldList<AchievementTextView>&) {}

 private:
  std::string m_text;
};

// A particle effect.
class AchievementParticles : public Zelmor::Engine::Component {
 public:
  static constexpr const char* k_tag = "AchievementParticles";

  virtual void Play() { ++m_played; }
  int PlayCount() const { return m_played; }

  static void Describe(Zelmor::Engine::FieldList<AchievementParticles>&) {}

 private:
  int m_played = 0;
};

// A pop-up's contract with what it shows, called in this order over its life.
class IPopUpBehavior {
 public:
  virtual ~IPopUpBehavior() = default;
  virtual void OnPopUpShow(const Zelmor::Args& p_args) = 0;
  virtual void OnPopUpMaximize() = 0;
  virtual void OnPopUpClosing() = 0;
  virtual void OnPopUpClose() = 0;
};

// The in-match panel of a completed achievement: title, description and points, with its particles;
// a tap on it raises its tap event.
class AchievementsPhysicalView : public Zelmor::Engine::Component {
 public:
  static constexpr const char* k_tag = "AchievementsPhysicalView";

  Zelmor::Engine::SceneObject* m_panel = nullptr;
  AchievementTextView* m_title = nullptr;
  AchievementTextView* m_description = nullptr;
  AchievementTextView* m_points = nullptr;
  AchievementParticles* m_particles = nullptr;
  // Raised with no arguments by a tap.
  Zelmor::Event* m_tapEvent = nullptr;

  static void Describe(Zelmor::Engine::FieldList<AchievementsPhysicalView>& p_fields);

  // Empty texts for a missing achievement.
  virtual void ShowAchievement(const Achievement* p_achievement);
  virtual void Hide();
  void Tap();

  const Achievement* Shown() const { return m_shown; }
  bool IsShowing() const { return m_panel != nullptr ? m_panel->ActiveSelf() : m_shown != nullptr; }

 private:
  void SetTexts(const std::string& p_title, const std::string& p_description, const std::string& p_points);

  const Achievement* m_shown = nullptr;
};

// One row of the achievements screen.
class Achievement_Element : public Zelmor::Engine::Component {
 public:
  static constexpr const char* k_tag = "Achievement_Element";

  static void Describe(Zelmor::Engine::FieldList<Achievement_Element>&) {}

  Achievement* GetAchievement() const { return m_achievement; }
  // Stores the achievement and refreshes the row.
  void SetAchievement(Achievement* p_achievement);
  // Clears the achievement's new-progress flag and hides the marker.
  void ResetRow();

  const std::string& Title() const { return m_title; }
  const std::string& Description() const { return m_description; }
  const std::string& Reward() const { return m_reward; }
  const std::string& Icon() const { return m_icon; }
  // The progress text, shown only for an objective of 2 or more that is not completed yet.
  const std::string& Completion() const { return m_completion; }
  bool ShowsNewProgress() const { return m_newProgress; }
  bool ShowsCompleted() const { return m_completed; }

 protected:
  virtual void Refresh();

 private:
  Achievement* m_achievement = nullptr;
  std::string m_title, m_description, m_reward, m_icon, m_completion;
  bool m_newProgress = false;
  bool m_completed = false;
};

}  // namespace Tarvo
