/*
 * Counts down one turn at a time, fed by events on one side and by the frame update on the other.
 * A start event that names a player arms the countdown, Update drains it, and a stop event, a
 * disable or the expiry ends it through StopTimer. Start, stop and expiry share m_generation,
 * which tells Expire whether a listener has already moved things on.
 */
#include "match/control/NetworkGameTimer.h"

#include <algorithm>
#include <string>

#include "game/flow/mode/GameModeSO.h"
#include "game/model/PlayerSO.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "ui/events/AckOnExit.h"

namespace Tarvo {

void NetworkGameTimer::Describe(Zelmor::Engine::FieldList<NetworkGameTimer>& p_fields) {
  p_fields.Field("m_currentGameMode", &NetworkGameTimer::m_currentGameMode);
  p_fields.Field("m_disablerTimerGameMode", &NetworkGameTimer::m_disablerTimerGameMode);
  p_fields.Field("m_startTimerEvents", &NetworkGameTimer::m_startTimerEvents);
  p_fields.Field("m_stopTimerEvents", &NetworkGameTimer::m_stopTimerEvents);
  p_fields.Field("m_timerStartedEvent", &NetworkGameTimer::m_timerStartedEvent);
  p_fields.Field("m_timerElapsedEvent", &NetworkGameTimer::m_timerElapsedEvent);
  p_fields.Field("m_timerStoppedEvent", &NetworkGameTimer::m_timerStoppedEvent);
  p_fields.Field("m_actionTime", &NetworkGameTimer::m_actionTime);
  p_fields.Field("m_decidesMoves", &NetworkGameTimer::m_decidesMoves);
}

void NetworkGameTimer::Awake() {
  if (m_currentGameMode == nullptr) return;
  GameModeSO* mode = m_currentGameMode->Value();
  if (mode != nullptr && std::find(m_disablerTimerGameMode.begin(), m_disablerTimerGameMode.end(), mode) !=
                             m_disablerTimerGameMode.end()) {
    Zelmor::Engine::Log::Message(std::string("<") + k_tag + "> no turn timer in mode \"" + mode->Name() + "\"");
    SetEnabled(false);
  }
}

void NetworkGameTimer::OnEnable() {
  for (Zelmor::Event* event : m_startTimerEvents)
    if (event != nullptr) event->Register(this, StartDelegate());
  for (Zelmor::Event* event : m_stopTimerEvents)
    if (event != nullptr) event->Register(this, StopDelegate());
}

void NetworkGameTimer::OnDisable() {
  for (Zelmor::Event* event : m_startTimerEvents)
    if (event != nullptr) event->Unregister(this, StartDelegate());
  for (Zelmor::Event* event : m_stopTimerEvents)
    if (event != nullptr) event->Unregister(this, StopDelegate());
  // Runs after both lists are unregistered, so nothing the stopped event sets off can restart the
  // timer through them. An idle timer raises nothing here.
  if (m_timerActive) StopTimer();
}

void NetworkGameTimer::HandleStart(Zelmor::Event& p_event, const Zelmor::Args& p_params) {
  Zelmor::AckOnExit ack(p_event, this);
  PlayerSO* player = nullptr;
  // An event without a player leaves a running countdown as it is.
  if (!Zelmor::Event::TryFindArgs(player, &p_params)) return;
  ++m_generation;
  m_timerActive = true;
  m_timeLeft = m_actionTime;
  m_playerToMove = player;
  m_startFrame = Zelmor::Engine::Time::FrameCount();
  // Raised last, so listeners see the new countdown and may stop it at once.
  RaiseIfSet(m_timerStartedEvent, {player, m_actionTime});
}

void NetworkGameTimer::HandleStop(Zelmor::Event& p_event, const Zelmor::Args&) {
  Zelmor::AckOnExit ack(p_event, this);
  StopTimer();
}

void NetworkGameTimer::StopTimer() {
  ++m_generation;
  m_timerActive = false;
  // m_timeLeft and m_playerToMove keep their last values after a stop.
  RaiseIfSet(m_timerStoppedEvent);
}

void NetworkGameTimer::Update() {
  // Started in frame 100, the countdown first loses time in frame 101.
  if (!m_timerActive || Zelmor::Engine::Time::FrameCount() == m_startFrame) return;
  m_timeLeft -= static_cast<double>(Zelmor::Engine::Time::DeltaTime());
  if (m_timeLeft <= k_expiryTolerance) Expire();
}

void NetworkGameTimer::Expire() {
  // Taken before anything is raised. If it is 5 and the fallback leads to a stop, the member
  // becomes 6 and the last check skips a second StopTimer.
  const std::uint64_t generation = m_generation;
  if (m_decidesMoves) {
    RaiseIfSet(m_timerElapsedEvent);
    // After a restart by an elapsed listener, m_playerToMove would name the next player, so the
    // fallback is skipped.
    if (m_fallbackAction && generation == m_generation) m_fallbackAction(m_playerToMove);
  } else {
    Zelmor::Engine::Log::Message(std::string("<") + k_tag + "> the turn time ran out; the host plays the forced move");
  }
  if (generation == m_generation) StopTimer();
}

}  // namespace Tarvo
