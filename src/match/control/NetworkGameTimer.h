#pragma once

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "common/events/Event.h"
#include "platform/engine/Component.h"
#include "platform/engine/FieldList.h"

namespace Tarvo {

class GameModeSO;
class PlayerSO;
class SyncGameModeSO;

// The turn countdown. An order event naming the player to move starts it from the full time (again, if
// it runs); an accepted move stops it. It counts the engine's scaled frame time, so a paused or slowed
// match pauses or slows it, and a headless run steps it frame by frame.
//
// On expiry the device whose model decides (offline, or the host online) raises the elapsed event and
// runs the fallback action (the forced move of the player to move); then the countdown stops. A guest
// only stops: a random move drawn from a local time-out would change its model behind the host's back.
class NetworkGameTimer : public Zelmor::Engine::Component {
 public:
  static constexpr const char* k_tag = "NetworkGameTimer";

  // The fallback of a time-out, given the player the expired order named.
  using FallbackAction = std::function<void(PlayerSO* p_playerToMove)>;

  SyncGameModeSO* m_currentGameMode = nullptr;
  // Modes without a timer; the mode is read once, when the component wakes.
  std::vector<GameModeSO*> m_disablerTimerGameMode;
  // Listened; a start event carries the player to move among its arguments.
  std::vector<Zelmor::Event*> m_startTimerEvents;
  std::vector<Zelmor::Event*> m_stopTimerEvents;
  // Raised: started [PlayerSO, float seconds], elapsed [], stopped [].
  Zelmor::Event* m_timerStartedEvent = nullptr;
  Zelmor::Event* m_timerElapsedEvent = nullptr;
  Zelmor::Event* m_timerStoppedEvent = nullptr;
  // Seconds per turn.
  float m_actionTime = 30.0f;
  // True offline and on the host of an online match; false on a guest.
  bool m_decidesMoves = true;

  static void Describe(Zelmor::Engine::FieldList<NetworkGameTimer>& p_fields);

  void SetFallbackAction(FallbackAction p_action) { m_fallbackAction = std::move(p_action); }

  bool TimerActive() const { return m_timerActive; }
  float TimeLeft() const { return static_cast<float>(m_timeLeft); }
  PlayerSO* PlayerToMove() const { return m_playerToMove; }

  // Stops the countdown: clears it and raises the stopped event, also when it was not running.
  void StopTimer();

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  Zelmor::OnRaiseDelegate StartDelegate() { return {this, &NetworkGameTimer::HandleStart}; }
  Zelmor::OnRaiseDelegate StopDelegate() { return {this, &NetworkGameTimer::HandleStop}; }

  void HandleStart(Zelmor::Event& p_event, const Zelmor::Args& p_params);
  void HandleStop(Zelmor::Event& p_event, const Zelmor::Args& p_params);
  void Expire();

  // Frame times are floats: sixty frames of 1/60 s must make one second, so the countdown is kept in
  // double and a remainder below a tenth of a millisecond counts as run out.
  static constexpr double k_expiryTolerance = 1e-4;

  FallbackAction m_fallbackAction;
  double m_timeLeft = 0.0;
  bool m_timerActive = false;
  PlayerSO* m_playerToMove = nullptr;
  // The frame of the last start: that frame's time was spent before the order, so it is not counted.
  std::int64_t m_startFrame = -1;
  // Bumped by every start and stop, so that an expiry whose fallback already led to a stop or to the
  // next order's start does not stop that one.
  std::uint64_t m_generation = 0;
};

}  // namespace Tarvo
