#pragma once

#include <cstdint>
#include <vector>

#include "common/events/Event.h"
#include "online/achievements/AchievementViews.h"
#include "platform/engine/Component.h"
#include "platform/engine/FieldList.h"
#include "platform/engine/SceneFile.h"
#include "platform/engine/SceneObject.h"
#include "ui/events/UIEvent.h"

namespace Tarvo {

class Achievement;
class AchievementCategory;
class AchievementType;
class AchievementsSO;

// The achievement list of the profile screen: one page per category behind tabs, rows built from the
// catalogue's current counts each time the screen opens.
class AchievementsViewController : public Zelmor::Engine::Component {
 public:
  static constexpr const char* k_tag = "AchievementsViewController";

  // One tab.
  struct ParentByCategory {
    Zelmor::UIEvent* m_uiEvent = nullptr;
    Zelmor::Engine::SceneObject* m_transform = nullptr;
    AchievementCategory* m_achievementCategory = nullptr;
    Zelmor::Engine::SceneObject* m_sceneObject = nullptr;
    Zelmor::Engine::SceneObject* m_toggleView = nullptr;

    Zelmor::UIEvent* UiEvent() const { return m_uiEvent; }
    Zelmor::Engine::SceneObject* Transform() const { return m_transform; }
    AchievementCategory* Category() const { return m_achievementCategory; }
    Zelmor::Engine::SceneObject* SceneObject() const { return m_sceneObject; }
    Zelmor::Engine::SceneObject* ToggleView() const { return m_toggleView; }

    static void Describe(Zelmor::Engine::FieldList<ParentByCategory>& p_fields);
  };

  // Its row component is an Achievement_Element.
  Zelmor::Engine::SceneTemplate* m_achievementTemplate = nullptr;
  // The tab group; the logic does not use it.
  Zelmor::Engine::SceneObject* m_toggleGroup = nullptr;
  std::vector<ParentByCategory> m_achievementParents;
  AchievementsSO* m_achievementData = nullptr;
  AchievementType* m_hiddenAchievementType = nullptr;
  // The page shown; its saved value is the first page shown.
  AchievementCategory* m_showedCategory = nullptr;

  static void Describe(Zelmor::Engine::FieldList<AchievementsViewController>& p_fields);

  AchievementCategory* CategoryDisplayed() const { return m_showedCategory; }
  void CategoryDisplayed(AchievementCategory* p_category);
  bool IsInitialized() const { return m_initialized; }
  // The rows of a page, in the order they were built (rows being destroyed left out).
  std::vector<Achievement_Element*> Rows(const ParentByCategory& p_page) const;

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void BuildRows();
  void ShowPage();
  void HandleTab(Zelmor::Event& p_event, const Zelmor::Args& p_args);
  static void DestroyRows(const ParentByCategory& p_page);

  bool m_initialized = false;
};

// Queues the achievements the catalogue reports as completed and shows them one after the other in the
// in-match panel, with a "shown/queued" count.
class AchievementsDoneView : public Zelmor::Engine::Component, public IPopUpBehavior {
 public:
  static constexpr const char* k_tag = "AchievementsDoneView";

  // The catalogue's done event: [std::vector<Achievement*>].
  Zelmor::Event* m_achievementsDoneEvent = nullptr;
  // Advances to the next one.
  Zelmor::Event* m_showNextAchievements = nullptr;
  AchievementsPhysicalView* m_achievementView = nullptr;
  // The hint that a tap shows the next one.
  Zelmor::Engine::SceneObject* m_clickToNext = nullptr;
  AchievementTextView* m_achievementsCountText = nullptr;

  static void Describe(Zelmor::Engine::FieldList<AchievementsDoneView>& p_fields);

  void OnPopUpShow(const Zelmor::Args& p_args) override;
  void OnPopUpMaximize() override {}
  void OnPopUpClosing() override;
  void OnPopUpClose() override;

  const std::vector<Achievement*>& Waiting() const { return m_achievementsDone; }
  bool IsPopUpShowing() const { return m_active; }
  std::int32_t QueuedCount() const { return m_achievCount; }
  std::int32_t ShownCount() const { return m_achievShowed; }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void HandleDone(Zelmor::Event& p_event, const Zelmor::Args& p_args);
  void HandleNext(Zelmor::Event& p_event, const Zelmor::Args& p_args);
  bool ShowNextAchievement();
  void ResetPanel();
  void SetHint(bool p_active);
  void Subscribe(bool p_subscribe);

  std::vector<Achievement*> m_achievementsDone;
  bool m_active = false;
  std::int32_t m_achievCount = 0;
  std::int32_t m_achievShowed = 0;
};

// Steps through a fixed list of achievements in a pop-up.
class AchievementsList : public Zelmor::Engine::Component {
 public:
  static constexpr const char* k_tag = "AchievementsList";

  std::vector<Achievement*> m_achievements;
  AchievementTextView* m_textTitle = nullptr;
  AchievementTextView* m_textPoints = nullptr;
  AchievementTextView* m_textCurrentAchievement = nullptr;
  AchievementTextView* m_textMaxNbAchievements = nullptr;
  AchievementParticles* m_particleConfirmAchievement = nullptr;
  Zelmor::Engine::SceneObject* m_particleTapToContinue = nullptr;

  static void Describe(Zelmor::Engine::FieldList<AchievementsList>& p_fields);

  void NextAchievement();
  void ShowAchievement(Achievement* /*p_achievement*/) {}
  std::int32_t Index() const { return m_index; }

 protected:
  void Awake() override;

 private:
  void ShowEntry(std::size_t p_position);

  std::int32_t m_index = 0;
};

}  // namespace Tarvo
