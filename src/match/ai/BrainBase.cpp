/*
 * Supplies the neutral brain that the others derive from: its decision methods take an order and
 * return without touching the controller, so a subclass overrides just the decisions it wants to
 * answer. The list-to-text helpers share one template that joins element names. Registration
 * covers the base, four further brains and the tutorial control types; the scoring brain has its
 * own registration function, which calls this one first.
 */
#include "match/ai/BrainBase.h"

#include "match/ai/BrainRandom.h"
#include "match/ai/BrainTutorial.h"
#include "match/control/tips/TipsController.h"

#include "game/model/CardElement.h"
#include "game/model/ObelonElement.h"
#include "game/model/ProgressElement.h"

namespace Tarvo {

namespace {

template <class T>
std::string JoinNames(const std::vector<T*>& p_elements) {
  std::string text;
  for (std::size_t i = 0; i < p_elements.size(); ++i) {
    // The separator goes before each element but the first, so there is no trailing newline, and
    // an empty list gives an empty text.
    if (i > 0) {
      text += "\n";
    }
    // A null element still takes up its line, left blank: A, null, B gives "A\n\nB".
    if (p_elements[i] != nullptr) {
      text += p_elements[i]->Name();
    }
  }
  return text;
}

}  // namespace

void BrainBase::Describe(Zelmor::Engine::FieldList<BrainBase>& p_fields) {
  p_fields.Base<Zelmor::Engine::DataAsset>();
  p_fields.Field("BrainType", &BrainBase::BrainType);
}

// No try is sent and the candidate list is left as it was; the same holds for the decisions below.
void BrainBase::DraftObelon(PlayerController* p_player, std::vector<ObelonElement*>& p_obelons) {
  (void)p_player;
  (void)p_obelons;
}

void BrainBase::PlayCard(PlayerController* p_player, std::vector<CardElement*>& p_cards) {
  (void)p_player;
  (void)p_cards;
}

void BrainBase::BuildCardFromDiscard(PlayerController* p_player, std::vector<CardElement*>& p_cards) {
  (void)p_player;
  (void)p_cards;
}

void BrainBase::DestroyCard(PlayerController* p_player, std::vector<CardElement*>& p_cards) {
  (void)p_player;
  (void)p_cards;
}

void BrainBase::PickProgress(PlayerController* p_player, std::vector<ProgressElement*>& p_progress) {
  (void)p_player;
  (void)p_progress;
}

void BrainBase::ChooseNextPlayer(PlayerController* p_player) { (void)p_player; }

std::string BrainBase::CardListToString(const std::vector<CardElement*>& p_cards) { return JoinNames(p_cards); }

std::string BrainBase::ObelonListToString(const std::vector<ObelonElement*>& p_obelons) { return JoinNames(p_obelons); }

std::string BrainBase::ProgressListToString(const std::vector<ProgressElement*>& p_progress) {
  return JoinNames(p_progress);
}

void RegisterMatchAiTypes() {
  Zelmor::Engine::TypeRegistry::Register<BrainBase>("Tarvo.BrainBase");
  Zelmor::Engine::TypeRegistry::Register<BrainRandom>("Tarvo.BrainRandom");
  Zelmor::Engine::TypeRegistry::Register<BrainSemiRandom>("Tarvo.BrainSemiRandom");
  Zelmor::Engine::TypeRegistry::Register<BrainDelayed>("Tarvo.BrainDelayed");
  Zelmor::Engine::TypeRegistry::Register<BrainTutorial>("Tarvo.BrainTutorial");
  // The tips of the content are data assets read beside the brains.
  RegisterTutorialControlTypes();
}

}  // namespace Tarvo
