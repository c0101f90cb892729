/*
 * Drives three achievement displays: a tabbed list, a queue of completion pop-ups and a pop-up
 * that steps through a fixed list. The list screen builds its rows from the catalogue when enabled
 * and destroys them when disabled, while tab events merely switch which page object is active. The
 * completion view collects achievements from the done event into a queue, and takes them off the
 * front when the pop-up opens, when a new batch arrives while it is open, or on the "next" event.
 * Event links are made on enable and removed on disable through the same helper, and UI events are
 * acknowledged after they are handled.
 */
#include "online/achievements/AchievementScreens.h"

#include <algorithm>

#include <fmt/format.h>

#include "common/events/EventExtensions.h"
#include "online/achievements/AchievementsSO.h"

namespace Tarvo {

using Zelmor::Engine::SceneObject;

namespace {

// Acknowledges a UI event for this listener; other channels need nothing.
void AckIfUIEvent(Zelmor::Event& p_event, Zelmor::Engine::Object* p_listener) {
  if (auto* ui = dynamic_cast<Zelmor::UIEvent*>(&p_event)) ui->Ack(p_listener);
}

void SetActive(SceneObject* p_object, bool p_active) {
  if (p_object != nullptr) p_object->SetActive(p_active);
}

}  // namespace

// Achievements screen.

void AchievementsViewController::ParentByCategory::Describe(Zelmor::Engine::FieldList<ParentByCategory>& p_fields) {
  p_fields.Field("m_uiEvent", &ParentByCategory::m_uiEvent);
  p_fields.Field("m_transform", &ParentByCategory::m_transform);
  p_fields.Field("m_achievementCategory", &ParentByCategory::m_achievementCategory);
  p_fields.Field("m_sceneObject", &ParentByCategory::m_sceneObject);
  p_fields.Field("m_toggleView", &ParentByCategory::m_toggleView);
}

// The saved page choice is listed, whereas m_initialized is runtime state and stays out.
void AchievementsViewController::Describe(Zelmor::Engine::FieldList<AchievementsViewController>& p_fields) {
  using C = AchievementsViewController;
  p_fields.Field("m_achievementTemplate", &C::m_achievementTemplate);
  p_fields.Field("m_toggleGroup", &C::m_toggleGroup);
  p_fields.Field("m_achievementParents", &C::m_achievementParents);
  p_fields.Field("m_achievementData", &C::m_achievementData);
  p_fields.Field("m_hiddenAchievementType", &C::m_hiddenAchievementType);
  p_fields.Field("m_showedCategory", &C::m_showedCategory);
}

void AchievementsViewController::Awake() { m_initialized = false; }

// Rows are built before the page is shown and before the tabs are linked, so a tab event finds
// finished pages.
void AchievementsViewController::OnEnable() {
  if (!m_initialized) BuildRows();
  ShowPage();
  for (const ParentByCategory& page : m_achievementParents)
    Zelmor::EventExtensions::Link(true, page.m_uiEvent, this, &AchievementsViewController::HandleTab);
}

void AchievementsViewController::OnDisable() {
  for (const ParentByCategory& page : m_achievementParents) {
    // Unlinked before its rows go, so a tab event no longer reaches a screen that is being
    // emptied.
    Zelmor::EventExtensions::Link(false, page.m_uiEvent, this, &AchievementsViewController::HandleTab);
    DestroyRows(page);
  }
  // The next opening builds the rows again from the counts of then.
  m_initialized = false;
}

void AchievementsViewController::OnDestroy() {
  for (const ParentByCategory& page : m_achievementParents) {
    // A page without a row parent is skipped entirely, so its scene object keeps the active state
    // it had.
    if (page.m_transform == nullptr) continue;
    DestroyRows(page);
    SetActive(page.m_sceneObject, false);
  }
}

void AchievementsViewController::DestroyRows(const ParentByCategory& p_page) {
  if (p_page.m_transform == nullptr) return;
  for (SceneObject* row : p_page.m_transform->Children()) Zelmor::Engine::Destroy(row);
}

std::vector<Achievement_Element*> AchievementsViewController::Rows(const ParentByCategory& p_page) const {
  std::vector<Achievement_Element*> rows;
  if (p_page.m_transform == nullptr) return rows;
  for (SceneObject* row : p_page.m_transform->Children()) {
    // A destroyed row can still be listed among the children for a while; skipping it keeps rows
    // of an earlier opening out of the result.
    if (row->IsDestroyPending()) continue;
    if (auto* element = row->GetComponentInChildren<Achievement_Element>(true)) rows.push_back(element);
  }
  return rows;
}

// Walks the catalogue in its own order and places each listed achievement under the page of its
// category, so that order is also the order of rows within a page. Should two pages share a
// category, the first one receives the rows.
void AchievementsViewController::BuildRows() {
  // Leaves m_initialized false, so the next enable tries again once a catalogue is set.
  if (m_achievementData == nullptr) return;
  for (Achievement* achievement : m_achievementData->Achievements()) {
    if (achievement == nullptr || !achievement->IsAvailable()) continue;
    // An achievement of the hidden type gets a row once it is completed; until then the player
    // sees no trace of it.
    if (achievement->Type() == m_hiddenAchievementType && !achievement->IsCompleted()) continue;
    if (m_achievementTemplate == nullptr) continue;
    const auto page = std::find_if(m_achievementParents.begin(), m_achievementParents.end(), [&](const auto& p_page) {
      return p_page.m_achievementCategory == achievement->Category();
    });
    // A category without a page has nowhere to go, so its achievement is left out.
    if (page == m_achievementParents.end()) continue;
    SceneObject* row = Zelmor::Engine::Instantiate(*m_achievementTemplate, page->m_transform);
    if (row == nullptr) continue;
    if (auto* element = row->GetComponentInChildren<Achievement_Element>(true)) element->SetAchievement(achievement);
  }
  m_initialized = true;
}

void AchievementsViewController::ShowPage() {
  for (const ParentByCategory& page : m_achievementParents)
    SetActive(page.m_sceneObject, page.m_achievementCategory == m_showedCategory);
}

void AchievementsViewController::CategoryDisplayed(AchievementCategory* p_category) {
  // Choosing the tab already shown changes nothing, so the page objects are not activated again.
  if (p_category == m_showedCategory) return;
  m_showedCategory = p_category;
  ShowPage();
}

// Finds the tab by the address of the event that fired, which is why tabs need distinct event
// objects: with a shared one, the first page in the list would win.
void AchievementsViewController::HandleTab(Zelmor::Event& p_event, const Zelmor::Args&) {
  const auto page = std::find_if(m_achievementParents.begin(), m_achievementParents.end(),
                                 [&](const auto& p_page) { return p_page.m_uiEvent == &p_event; });
  if (page != m_achievementParents.end()) CategoryDisplayed(page->m_achievementCategory);
  // Acknowledged even when no page matched, because the listener has still dealt with the event.
  AckIfUIEvent(p_event, this);
}

// Completion pop-ups.

void AchievementsDoneView::Describe(Zelmor::Engine::FieldList<AchievementsDoneView>& p_fields) {
  using V = AchievementsDoneView;
  p_fields.Field("m_achievementsDoneEvent", &V::m_achievementsDoneEvent);
  p_fields.Field("m_showNextAchievements", &V::m_showNextAchievements);
  p_fields.Field("m_achievementView", &V::m_achievementView);
  p_fields.Field("m_clickToNext", &V::m_clickToNext);
  p_fields.Field("m_achievementsCountText", &V::m_achievementsCountText);
}

// Serves both linking and unlinking, so the two lists of events cannot drift apart.
void AchievementsDoneView::Subscribe(bool p_subscribe) {
  Zelmor::EventExtensions::Link(p_subscribe, m_showNextAchievements, this, &AchievementsDoneView::HandleNext);
  Zelmor::EventExtensions::Link(p_subscribe, m_achievementsDoneEvent, this, &AchievementsDoneView::HandleDone);
}

void AchievementsDoneView::OnEnable() {
  m_achievCount = 0;
  m_achievShowed = 0;
  if (m_achievementView != nullptr) m_achievementView->Hide();
  Subscribe(true);
}

void AchievementsDoneView::OnDisable() { Subscribe(false); }

void AchievementsDoneView::SetHint(bool p_active) { SetActive(m_clickToNext, p_active); }

void AchievementsDoneView::ResetPanel() {
  m_achievCount = 0;
  m_achievShowed = 0;
  if (m_achievementView != nullptr) m_achievementView->Hide();
  SetHint(false);
}

// Adds the reported achievements to the queue, leaving out null entries and those still waiting.
// With A waiting and a batch of A, B, null, only B is added and m_achievCount rises by 1.
// Arguments of another type add nothing.
void AchievementsDoneView::HandleDone(Zelmor::Event& p_event, const Zelmor::Args& p_args) {
  std::vector<Achievement*> done;
  if (Zelmor::ArgReaders::TryFindArgsAt(done, 0, p_args)) {
    for (Achievement* achievement : done) {
      if (achievement == nullptr ||
          std::find(m_achievementsDone.begin(), m_achievementsDone.end(), achievement) != m_achievementsDone.end())
        continue;
      m_achievementsDone.push_back(achievement);
      ++m_achievCount;
    }
    // While the pop-up is open, a batch moves the display on at once; otherwise the entries wait
    // for OnPopUpShow().
    if (m_active) ShowNextAchievement();
  }
  AckIfUIEvent(p_event, this);
}

// Takes the front entry off the queue and displays it. False means nothing was waiting, which
// HandleNext() uses as the signal to clear the panel.
bool AchievementsDoneView::ShowNextAchievement() {
  if (m_achievementsDone.empty() || m_achievementsDone.front() == nullptr) return false;
  if (m_achievementView != nullptr) m_achievementView->ShowAchievement(m_achievementsDone.front());
  m_achievementsDone.erase(m_achievementsDone.begin());
  // Counted before the text is set, so with three queued the panel reads 1/3, 2/3 and 3/3.
  ++m_achievShowed;
  if (m_achievementsCountText != nullptr)
    m_achievementsCountText->SetText(fmt::format("{0}/{1}", m_achievShowed, m_achievCount));
  // Based on the number queued rather than on what remains, so the hint also stays at 3/3, where
  // the next tap clears the panel.
  SetHint(m_achievCount > 1);
  return true;
}

void AchievementsDoneView::HandleNext(Zelmor::Event& p_event, const Zelmor::Args&) {
  if (!ShowNextAchievement()) ResetPanel();
  AckIfUIEvent(p_event, this);
}

void AchievementsDoneView::OnPopUpShow(const Zelmor::Args&) {
  m_active = true;
  ShowNextAchievement();
}

// From here on a done event only queues its achievements instead of changing a panel that is
// closing.
void AchievementsDoneView::OnPopUpClosing() {
  SetHint(false);
  m_active = false;
}

void AchievementsDoneView::OnPopUpClose() {
  // Has to come before the recount, since it sets both counters to 0. With five queued and two
  // shown, three remain and the next opening starts at 1/3.
  ResetPanel();
  // What still waits is counted again, so that its next showing reads 1/N, not 1/0.
  m_achievCount = static_cast<std::int32_t>(m_achievementsDone.size());
}

// Fixed list pop-up.

void AchievementsList::Describe(Zelmor::Engine::FieldList<AchievementsList>& p_fields) {
  using L = AchievementsList;
  p_fields.Field("m_achievements", &L::m_achievements);
  p_fields.Field("m_textTitle", &L::m_textTitle);
  p_fields.Field("m_textPoints", &L::m_textPoints);
  p_fields.Field("m_textCurrentAchievement", &L::m_textCurrentAchievement);
  p_fields.Field("m_textMaxNbAchievements", &L::m_textMaxNbAchievements);
  p_fields.Field("m_particleConfirmAchievement", &L::m_particleConfirmAchievement);
  p_fields.Field("m_particleTapToContinue", &L::m_particleTapToContinue);
}

// Expects a position inside the list; both callers check for an empty list first. A null entry
// blanks the title and points but keeps its number and still plays the effect.
void AchievementsList::ShowEntry(std::size_t p_position) {
  const Achievement* entry = m_achievements[p_position];
  if (m_textCurrentAchievement != nullptr) m_textCurrentAchievement->SetText(std::to_string(p_position + 1));
  // The asset name, not the localized title.
  if (m_textTitle != nullptr) m_textTitle->SetText(entry != nullptr ? entry->Name() : std::string());
  if (m_textPoints != nullptr) m_textPoints->SetText(entry != nullptr ? std::to_string(entry->RewardCount()) : "");
  if (m_particleConfirmAchievement != nullptr) m_particleConfirmAchievement->Play();
}

void AchievementsList::Awake() {
  // An empty list leaves the texts and effects as the scene set them.
  if (m_achievements.empty()) return;
  SetActive(m_particleTapToContinue, m_achievements.size() > 1);
  m_index = 0;
  if (m_textMaxNbAchievements != nullptr) m_textMaxNbAchievements->SetText(std::to_string(m_achievements.size()));
  ShowEntry(0);
}

void AchievementsList::NextAchievement() {
  if (m_achievements.empty()) return;
  // The index keeps growing and is wrapped only for the lookup. With three entries, index 3 gives
  // position 0 and shows "1" again, while Index() returns 3.
  ++m_index;
  const std::size_t position = static_cast<std::size_t>(m_index) % m_achievements.size();
  ShowEntry(position);
  // Hidden on the last entry: with three entries, position 2 gives 3 < 3, which is false. Wrapping
  // round to the first brings it back.
  SetActive(m_particleTapToContinue, position + 1 < m_achievements.size());
}

}  // namespace Tarvo
