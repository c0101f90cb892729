#pragma once

#include "match/ai/BrainBase.h"

namespace Tarvo {

// The six decision switches and delays (seconds) shared by the timed brains.
struct BrainTimings {
  bool m_draftObelon = true;
  float m_timeToDraftObelon = 0.0f;
  bool m_playCard = true;
  float m_timeToPlayCard = 0.0f;
  bool m_buildFromDiscard = true;
  float m_timeToBuildFromDiscard = 0.0f;
  bool m_destroyCard = true;
  float m_timeToDestroyCard = 0.0f;
  bool m_pickProgress = true;
  float m_timeToPickProgress = 0.0f;
  bool m_chooseNextPlayer = true;
  float m_timeToChooseNextPlayer = 0.0f;

  // Sets every delay.
  void SetAllDelays(float p_seconds);
};

// Plays at random: each decision posts its move on the main-thread dispatcher after its delay, and
// the move reads the candidate list when it runs.
class BrainRandom : public BrainBase, public BrainTimings {
 public:
  static constexpr const char* k_tag = "Brain";

  BrainRandom() { BrainType = ControllerType::IA; }

  static void Describe(Zelmor::Engine::FieldList<BrainRandom>& p_fields);

  void DraftObelon(PlayerController* p_player, std::vector<ObelonElement*>& p_obelons) override;
  void PlayCard(PlayerController* p_player, std::vector<CardElement*>& p_cards) override;
  void BuildCardFromDiscard(PlayerController* p_player, std::vector<CardElement*>& p_cards) override;
  void DestroyCard(PlayerController* p_player, std::vector<CardElement*>& p_cards) override;
  void PickProgress(PlayerController* p_player, std::vector<ProgressElement*>& p_progress) override;
  void ChooseNextPlayer(PlayerController* p_player) override;

  // The moves themselves, as run by the posted actions.
  static void RandomDraftObelon(PlayerController* p_player, const std::vector<ObelonElement*>& p_obelons);
  static void RandomPlayCard(PlayerController* p_player, const std::vector<CardElement*>& p_cards);
  static void RandomBuildFromDiscard(PlayerController* p_player, const std::vector<CardElement*>& p_cards);
  static void RandomDestroyCard(PlayerController* p_player, const std::vector<CardElement*>& p_cards);
  static void RandomPickProgress(PlayerController* p_player, const std::vector<ProgressElement*>& p_progress);
  static void RandomChooseNextPlayer(PlayerController* p_player);
};

// A random brain that leaves the play order and both token orders to another origin.
class BrainSemiRandom : public BrainRandom {
 public:
  static constexpr const char* k_tag = "Brain";

  static void Describe(Zelmor::Engine::FieldList<BrainSemiRandom>& p_fields) { p_fields.Base<BrainRandom>(); }

  void PlayCard(PlayerController* p_player, std::vector<CardElement*>& p_cards) override;
  void PickProgress(PlayerController* p_player, std::vector<ProgressElement*>& p_progress) override;
};

// Runs another brain's decisions after delays.
class BrainDelayed : public BrainBase, public BrainTimings {
 public:
  static constexpr const char* k_tag = "Brain";

  BrainBase* m_brain = nullptr;

  BrainDelayed() { BrainType = ControllerType::IA; }

  static void Describe(Zelmor::Engine::FieldList<BrainDelayed>& p_fields);

  void DraftObelon(PlayerController* p_player, std::vector<ObelonElement*>& p_obelons) override;
  void PlayCard(PlayerController* p_player, std::vector<CardElement*>& p_cards) override;
  void BuildCardFromDiscard(PlayerController* p_player, std::vector<CardElement*>& p_cards) override;
  void DestroyCard(PlayerController* p_player, std::vector<CardElement*>& p_cards) override;
  void PickProgress(PlayerController* p_player, std::vector<ProgressElement*>& p_progress) override;
  void ChooseNextPlayer(PlayerController* p_player) override;
};

}  // namespace Tarvo
