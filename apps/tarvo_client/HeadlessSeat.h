#pragma once

#include <cstdint>
#include <vector>

#include "common/ZelmorBehavior.h"
#include "common/events/Event.h"
#include "game/flow/status/PlayerAction.h"
#include "match/control/views/BoardViews.h"

namespace Zelmor::Engine {
class AssetDatabase;
}

namespace Tarvo {

class GameHistorySO;
class IBrain;
class IPlayerController;
class PlayerController;
class PlayerSO;

// The guest's seat of an online match played by a brain, without a screen. The local player stays a
// person in client mode; the brain answers that player's orders through a controller of its own whose
// tries never reach the rules. Each try becomes the input event a match view raises, carrying a view
// stand-in that holds the element; the move relay sends it to the host, and the model changes only with
// the host's echo. The stall turn leaves that build-or-sell order of the player unanswered; an order
// raised again under the same action order is not answered twice.
class TarvoHeadlessSeat : public Zelmor::ZelmorBehavior {
 public:
  static constexpr const char* k_tag = "TarvoHeadlessSeat";

  // Builds the brain's controller under this object; p_stallTurn 0 answers every order.
  void Setup(Zelmor::Engine::AssetDatabase& p_db, IBrain* p_brain, PlayerSO* p_player, IPlayerController* p_opponent,
             std::int32_t p_stallTurn);

 protected:
  void OnDestroy() override;

 private:
  void Listen(bool p_listen);
  void OnBuildOrSellOrder(Zelmor::Event& p_event, const Zelmor::Args& p_args);
  void OnTry(Zelmor::Event& p_event, const Zelmor::Args& p_args);

  // The controller's tries, in the order of the try fields.
  PlayerAction m_tries[8];
  Zelmor::Event* m_orderBuildOrSell = nullptr;
  // The match views' input events.
  Zelmor::Event* m_onClickObelon = nullptr;
  Zelmor::Event* m_onCardZoneProc = nullptr;
  Zelmor::Event* m_clickOnProgress = nullptr;
  Zelmor::Event* m_selectNextPlayer = nullptr;
  Zelmor::Event* m_cardFromDiscardChoosed = nullptr;
  Zelmor::Event* m_clickToDestroyCard = nullptr;
  PlayerSO* m_player = nullptr;
  PlayerController* m_controller = nullptr;
  GameHistorySO* m_history = nullptr;
  // The action order of the last move sent: one move per order.
  std::int32_t m_lastAnswered = -1;
  std::int32_t m_stallTurn = 0;
  std::int32_t m_buildOrSellOrders = 0;
  bool m_stalling = false;
  bool m_listening = false;
  PlainCardView m_cardView;
  PlainObelonView m_obelonView;
  PlainProgressView m_progressView;
};

}  // namespace Tarvo
