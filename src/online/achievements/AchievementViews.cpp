/*
 * Fills the in-match achievement panel and the rows of the achievements screen from Achievement
 * objects. The panel pushes texts into optional widgets and switches its scene object on or off,
 * while a row copies what it shows into its own members, so a later change to the achievement
 * appears only after another Refresh.
 */
#include "online/achievements/AchievementViews.h"

#include <string>

#include "online/achievements/Achievement.h"
#include "online/ScriptLocalization.h"

namespace Tarvo {

void AchievementsPhysicalView::Describe(Zelmor::Engine::FieldList<AchievementsPhysicalView>& p_fields) {
  p_fields.Field("m_panel", &AchievementsPhysicalView::m_panel);
  p_fields.Field("m_title", &AchievementsPhysicalView::m_title);
  p_fields.Field("m_description", &AchievementsPhysicalView::m_description);
  p_fields.Field("m_points", &AchievementsPhysicalView::m_points);
  p_fields.Field("m_particles", &AchievementsPhysicalView::m_particles);
  p_fields.Field("m_tapEvent", &AchievementsPhysicalView::m_tapEvent);
}

void AchievementsPhysicalView::SetTexts(const std::string& p_title, const std::string& p_description,
                                        const std::string& p_points) {
  if (m_title != nullptr) m_title->SetText(p_title);
  if (m_description != nullptr) m_description->SetText(p_description);
  if (m_points != nullptr) m_points->SetText(p_points);
}

// A null achievement still plays the particles and opens the panel, only with blank texts; Hide is
// what closes it.
void AchievementsPhysicalView::ShowAchievement(const Achievement* p_achievement) {
  m_shown = p_achievement;
  if (p_achievement != nullptr)
    SetTexts(p_achievement->LocalizedName(), p_achievement->LocalizedDesc(),
             std::to_string(p_achievement->RewardCount()));
  else
    SetTexts({}, {}, {});
  if (m_particles != nullptr) m_particles->Play();
  if (m_panel != nullptr) m_panel->SetActive(true);
}

void AchievementsPhysicalView::Hide() {
  m_shown = nullptr;
  SetTexts({}, {}, {});
  if (m_panel != nullptr) m_panel->SetActive(false);
}

void AchievementsPhysicalView::Tap() {
  if (m_tapEvent != nullptr) m_tapEvent->Raise();
}

void Achievement_Element::SetAchievement(Achievement* p_achievement) {
  m_achievement = p_achievement;
  Refresh();
}

// The flag is cleared on the achievement itself, so whatever else reads it sees the change too.
// The row's copy is cleared by hand because Refresh is not called here.
void Achievement_Element::ResetRow() {
  if (m_achievement != nullptr) m_achievement->ResetDirtyFlag();
  m_newProgress = false;
}

void Achievement_Element::Refresh() {
  const Achievement* a = m_achievement;
  if (a == nullptr) {
    m_title = m_description = m_reward = m_icon = m_completion = {};
    m_newProgress = m_completed = false;
    return;
  }
  m_title = ScriptLocalization::Get(Achievement::k_titleTerm + a->NameID());
  m_description = ScriptLocalization::Get(Achievement::k_descriptionTerm + a->NameID());
  m_reward = std::to_string(a->RewardCount());
  m_icon = a->Icon();
  m_completed = a->IsCompleted();
  // With an objective of 5 and 3 reached, the row shows the progress text; with an objective of 1,
  // or once completed, the text is empty.
  m_completion = a->ObjectiveCount() >= 2 && !m_completed ? a->CompletionString() : std::string();
  m_newProgress = a->IsDirty();
}

}  // namespace Tarvo
