#pragma once

#include <cstdint>

#include "game/record/ActionsMap.h"
#include "platform/engine/DataAsset.h"
#include "platform/engine/FieldList.h"

namespace Zelmor {
class IntVariable;
}

namespace Tarvo {

class CardElement;
class ObelonElement;
class ProgressElement;
class TarvoNetworkIDsManager;

// The match history: one action code per action order. Recorders never overwrite an order
// already recorded. The map may be shared with the in-memory snapshot (FixActionsList).
class GameHistorySO : public Zelmor::Engine::DataAsset {
 public:
  static constexpr const char* k_tag = "Tarvo-GameHistory";

  GameHistorySO();

  static void Describe(Zelmor::Engine::FieldList<GameHistorySO>& p_fields);

  // The counter's value; 0 when no counter is set. Setting does nothing without a counter.
  std::int32_t CurrentActionOrder() const;
  void SetCurrentActionOrder(std::int32_t p_order);
  const ActionsMapPtr& Actions() const { return m_actions; }
  // The code recorded under the current order; 0 when none.
  std::int32_t LastAction() const;

  TarvoNetworkIDsManager* IdManager() const { return m_idManager; }
  Zelmor::IntVariable* ActionCounter() const { return m_actionCounter; }

  void ResetGameHistory();
  bool ActionOrderExists(std::int32_t p_order) const;
  // Replaces the map object by the given one (an empty one for none).
  void FixActionsList(ActionsMapPtr p_actions);
  // False when the order is already recorded; otherwise stores the code.
  bool AddAction(std::int32_t p_order, std::int32_t p_encodedAction);

  // Recorders: false, recording nothing, when the order is already recorded or the move cannot be
  // encoded with the asset's id table (an element without id, an order outside 0-255); a move that
  // cannot be encoded is also logged at Error, since it is then neither recorded nor replayable.
  bool AddDraftObelon(bool p_ownPlayer, const ObelonElement* p_obelon, std::int32_t p_order);
  bool AddBuildCard(bool p_ownPlayer, const CardElement* p_card, std::int32_t p_order);
  bool AddSellCard(bool p_ownPlayer, const CardElement* p_card, std::int32_t p_order);
  bool AddDestroyCard(bool p_ownPlayer, const CardElement* p_card, std::int32_t p_order);
  bool AddBuildFromDiscard(bool p_ownPlayer, const CardElement* p_card, std::int32_t p_order);
  bool AddPickProgress(bool p_ownPlayer, const ProgressElement* p_progress, std::int32_t p_order);
  bool AddBuildObelon(bool p_ownPlayer, const CardElement* p_card, const ObelonElement* p_obelon, std::int32_t p_order);
  bool AddChooseFirstPlayer(bool p_ownPlayer, bool p_ownPlayerChosen, std::int32_t p_order);

  // Editor-set references, for run-time wiring and tests.
  TarvoNetworkIDsManager* m_idManager = nullptr;
  Zelmor::IntVariable* m_actionCounter = nullptr;

 private:
  template <class Encode>
  bool Record(const char* p_move, std::int32_t p_order, Encode&& p_encode);

  ActionsMapPtr m_actions;
};

}  // namespace Tarvo
