// The online match of the console: a match command makes its game mode current and loads the online
// match scene into the client's world, where the game-step graph raises the matchmaking request and
// plays the match; the client's own frame loop drives it.
//
// Lines written (one JSON object each; the end-to-end checks read them, keep them stable):
//   {"ev":"result","op":"OnlineScene","mode":ID,"guest":B}      the scene of a match command is loaded
//   {"ev":"result","op":"MatchRequest","event":FIELD}           the graph raised that matchmaking request
//   {"ev":"online","event":FIELD,"sceneTime":S}                 an in-match event, FIELD being the in-match
//       module's field: m_sendClientReady, m_sendServerReady, m_syncGame, m_sendClientSynched (raised by
//       the graph), m_showPlayernamesEvent, m_onClientReady, m_onServerReady, m_onGameSynched,
//       m_onGameConnectionLost, m_onOpponentLeaves, m_onTarvoGameDisconnectEvent (raised by the module)
//   {"ev":"online","event":"Synched","isHost":B,"digest":TEXT,"player":NAME,"opponent":NAME,"opponentElo":N}
//       once synchronised: the copied containers and who starts (SynchronisedDigest), and the names
//   {"ev":"result","op":"MatchDigest","isHost":B,"digest":TEXT,"hash":HEX16}
//       "match digest": the whole model seen from the host's side, so both devices print the same text
#include <fmt/format.h>

#include <sstream>
#include <string>
#include <vector>

#include "ClientConsole.h"
#include "common/variables/Variables.h"
#include "game/flow/mode/GameModeSO.h"
#include "game/flow/status/CurrentGameStatusSO.h"
#include "game/flow/status/GameOverSO.h"
#include "game/flow/status/GameStatusSO.h"
#include "game/model/BoardCardsContainer.h"
#include "game/model/CardElement.h"
#include "game/model/CardSlot.h"
#include "game/model/CardsContainer.h"
#include "game/model/CardsPyramid.h"
#include "game/model/GameAccessors.h"
#include "game/model/IPlayerController.h"
#include "game/model/MilitaryTrack.h"
#include "game/model/ObelonCardContainer.h"
#include "game/model/ObelonElement.h"
#include "game/model/ObelonsContainer.h"
#include "game/model/ProgressContainer.h"
#include "game/model/PlayerSO.h"
#include "game/model/PlayersControllerSO.h"
#include "game/model/ProgressElement.h"
#include "online/TarvoGameModule.h"
#include "online/TarvoNetSeats.h"
#include "platform/engine/AssetDatabase.h"
#include "platform/engine/SceneFile.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"

namespace Tarvo {

using Json = nlohmann::ordered_json;

namespace {

constexpr const char* k_onlineScene = "match/onlineScene";

Zelmor::Engine::AssetDatabase& Db() { return Zelmor::Engine::AssetDatabase::Main(); }

// The in-match module's events under their field names, the graph's sends first.
std::vector<std::pair<const char*, Zelmor::Event*>> OnlineEvents(const TarvoGameModule& p_game) {
  return {{"m_sendClientReady", p_game.m_sendClientReady},
          {"m_sendServerReady", p_game.m_sendServerReady},
          {"m_syncGame", p_game.m_syncGame},
          {"m_sendClientSynched", p_game.m_sendClientSynched},
          {"m_showPlayernamesEvent", p_game.m_showPlayernamesEvent},
          {"m_onClientReady", p_game.m_onClientReady},
          {"m_onServerReady", p_game.m_onServerReady},
          {"m_onGameSynched", p_game.m_onGameSynched},
          {"m_onGameConnectionLost", p_game.m_onGameConnectionLost},
          {"m_onOpponentLeaves", p_game.m_onOpponentLeaves},
          {"m_onTarvoGameDisconnectEvent", p_game.m_onTarvoGameDisconnectEvent}};
}

template <class T>
std::string Names(const std::vector<T*>& p_elements) {
  std::string text = "[";
  for (std::size_t i = 0; i < p_elements.size(); ++i)
    text += (i == 0 ? "" : ",") + (p_elements[i] != nullptr ? p_elements[i]->Name() : std::string("?"));
  return text + "]";
}

template <class Container>
std::string NamesOf(const Container* p_container) {
  return p_container != nullptr ? Names(p_container->Objects()) : std::string("-");
}

void DescribeSide(std::ostream& p_out, const char* p_side, const PlayerSO& p_player) {
  p_out << p_side << ": coins " << p_player.Gold() << ", shields " << p_player.Shields() << ", points "
        << p_player.VictoryPoints() << ", cards " << Names(p_player.Cards()) << ", monuments [";
  bool first = true;
  for (const ObelonElement* obelon : p_player.Obelons()) {
    p_out << (first ? "" : ",") << (obelon != nullptr ? obelon->Name() : std::string("?"));
    if (obelon != nullptr && obelon->Cards() != nullptr && !obelon->Cards()->Objects().empty())
      p_out << "+" << Names(obelon->Cards()->Objects());
    first = false;
  }
  p_out << "], tokens " << Names(p_player.Progress()) << "\n";
}

std::uint64_t Fnv1a(const std::string& p_text) {
  std::uint64_t hash = 0xcbf29ce484222325ULL;
  for (const unsigned char c : p_text) hash = (hash ^ c) * 0x100000001b3ULL;
  return hash;
}

}  // namespace

std::string TarvoClientConsole::OnlineModelDigest() const {
  auto* accessors = Db().Get<GameAccessors>("model/accessors");
  auto* players = Db().Get<PlayersControllerSO>("players/controller");
  auto* gameOver = Db().Get<GameOverSO>("match/gameOver");
  auto* age = Db().Get<Zelmor::IntVariable>("counters/age");
  const bool host = m_inMatch == nullptr || m_inMatch->IsServer();
  PlayerSO* hostSide = players != nullptr ? (host ? players->Player() : players->Opponent()) : nullptr;
  PlayerSO* guestSide = players != nullptr ? (host ? players->Opponent() : players->Player()) : nullptr;
  auto side = [&](const PlayerSO* p_player) {
    if (p_player == nullptr) return "none";
    return p_player == hostSide ? "host" : p_player == guestSide ? "guest" : "?";
  };
  std::ostringstream text;
  text << "age " << (age != nullptr ? age->Value() : -1) << "\n";
  text << "current " << side(players != nullptr ? players->CurrentPlayer() : nullptr) << "\n";
  if (accessors != nullptr) {
    text << "layout [";
    if (BoardCardsContainer* board = accessors->BoardCards(); board != nullptr && board->CardsPyramid() != nullptr) {
      bool first = true;
      for (const CardSlot* slot : board->CardsPyramid()->Slots()) {
        text << (first ? "" : ",");
        first = false;
        if (slot == nullptr || slot->IsEmpty())
          text << "-";
        else
          text << slot->Card()->Name() << (slot->CardVisible() ? "" : "?");
      }
    }
    text << "]\n";
    text << "discard " << NamesOf(accessors->Discard()) << "\n";
    text << "decks " << NamesOf(accessors->BoxCardsAgeI()) << " " << NamesOf(accessors->BoxCardsAgeII()) << " "
         << NamesOf(accessors->BoxCardsAgeIII()) << "\n";
    text << "monuments " << NamesOf(accessors->BoardObelons()) << " box " << NamesOf(accessors->BoxObelons()) << "\n";
    text << "tokens " << NamesOf(accessors->BoardProgress()) << " box " << NamesOf(accessors->BoxProgress()) << "\n";
    // The track is kept from the local player's side: the guest's is the host's mirrored.
    if (const MilitaryTrack* track = accessors->MilitaryTrack(); track != nullptr)
      text << "frontline " << (host ? track->Frontline() : 2 * track->StartFrontline() - track->Frontline()) << "\n";
  }
  if (hostSide != nullptr) DescribeSide(text, "host", *hostSide);
  if (guestSide != nullptr) DescribeSide(text, "guest", *guestSide);
  if (gameOver != nullptr)
    text << "outcome " << (gameOver->VictoryType != nullptr ? gameOver->VictoryType->Name() : std::string("none"))
         << ", winner " << side(gameOver->Winner) << "\n";
  return text.str();
}

void TarvoClientConsole::SetUpOnline() {
  m_inMatch = nullptr;
  if (GetSceneObject() != nullptr) m_inMatch = GetSceneObject()->GetComponentInChildren<TarvoGameModule>(true);
  if (m_inMatch == nullptr) return;
  for (const auto& [name, event] : OnlineEvents(*m_inMatch))
    if (event != nullptr) event->Register(this, {this, &TarvoClientConsole::OnOnlineEvent});
  if (m_match != nullptr)
    for (Zelmor::Event* request : OnlineRequests())
      if (request != nullptr) request->Register(this, {this, &TarvoClientConsole::OnOnlineRequest});
}

void TarvoClientConsole::TearDownOnline() {
  EndOnlineMatch();
  if (m_inMatch == nullptr) return;
  for (const auto& [name, event] : OnlineEvents(*m_inMatch))
    if (event != nullptr) event->Unregister(this, {this, &TarvoClientConsole::OnOnlineEvent});
  if (m_match != nullptr)
    for (Zelmor::Event* request : OnlineRequests())
      if (request != nullptr) request->Unregister(this, {this, &TarvoClientConsole::OnOnlineRequest});
  m_inMatch = nullptr;
}

std::vector<Zelmor::Event*> TarvoClientConsole::OnlineRequests() const {
  return {m_match->m_lookForQuickmatchEvent, m_match->m_createDefiMatchEvent, m_match->m_joinDefiMatchEvent,
          m_match->m_createLocalMatchEvent, m_match->m_joinLocalMatchEvent};
}

void TarvoClientConsole::OnOnlineRequest(Zelmor::Event& p_event, const Zelmor::Args&) {
  if (m_match == nullptr) return;
  const std::pair<Zelmor::Event*, const char*> named[] = {
      {m_match->m_lookForQuickmatchEvent, "m_lookForQuickmatchEvent"},
      {m_match->m_createDefiMatchEvent, "m_createDefiMatchEvent"},
      {m_match->m_joinDefiMatchEvent, "m_joinDefiMatchEvent"},
      {m_match->m_createLocalMatchEvent, "m_createLocalMatchEvent"},
      {m_match->m_joinLocalMatchEvent, "m_joinLocalMatchEvent"}};
  for (const auto& [event, field] : named)
    if (event == &p_event) Write(Json{{"ev", "result"}, {"op", "MatchRequest"}, {"event", field}});
}

void TarvoClientConsole::OnOnlineEvent(Zelmor::Event& p_event, const Zelmor::Args&) {
  if (m_inMatch == nullptr) return;
  for (const auto& [name, event] : OnlineEvents(*m_inMatch)) {
    if (event != &p_event) continue;
    Write(Json{{"ev", "online"}, {"event", name}, {"sceneTime", Zelmor::Engine::Time::SceneTime()}});
    if (event == m_inMatch->m_onGameSynched) {
      auto* players = Db().Get<PlayersControllerSO>("players/controller");
      auto* opponentElo = Db().Get<Zelmor::IntVariable>("online/game/opponentElo");
      auto pseudo = [](const PlayerSO* p_player) { return p_player != nullptr ? p_player->Pseudo() : std::string(); };
      Write(Json{{"ev", "online"},
                 {"event", "Synched"},
                 {"isHost", m_inMatch->IsServer()},
                 {"digest", m_inMatch->SynchronisedDigest()},
                 {"player", pseudo(players != nullptr ? players->Player() : nullptr)},
                 {"opponent", pseudo(players != nullptr ? players->Opponent() : nullptr)},
                 {"opponentElo", opponentElo != nullptr ? opponentElo->Value() : 0}});
    }
    return;
  }
}

bool TarvoClientConsole::StartOnlineMatch(const std::string& p_modeId, bool p_guest) {
  auto* mode = Db().Get<GameModeSO>(p_modeId);
  auto* current = Db().Get<SyncGameModeSO>("modes/current");
  auto* scene = Db().Get<Zelmor::Engine::SceneTemplate>(k_onlineScene);
  auto* players = Db().Get<PlayersControllerSO>("players/controller");
  auto* controllers = Db().Get<Zelmor::Engine::SceneTemplate>("match/controllerTemplate");
  auto* status = Db().Get<CurrentGameStatusSO>("status/current");
  auto* prepare = Db().Get<GameStatusSO>("status/prepare");
  if (m_inMatch == nullptr || mode == nullptr || current == nullptr || scene == nullptr || players == nullptr ||
      controllers == nullptr || status == nullptr || prepare == nullptr) {
    WriteError("the client lacks the in-match module, the game mode " + p_modeId + " or the online match scene");
    return false;
  }
  EndOnlineMatch();
  if (auto* defi = dynamic_cast<DefiModeSO*>(mode)) defi->IsClient(p_guest);
  current->Value(mode);
  mode->SetupGameMode();
  players->m_playerTemplate = controllers;
  status->Value(prepare);
  SetMatchSceneActive(true);
  m_onlineScene = Zelmor::Engine::Instantiate(*scene);
  if (m_onlineScene == nullptr) {
    WriteError("the online match scene does not instantiate");
    return false;
  }
  m_onlineSceneToken = m_onlineScene->Token();
  m_inMatch->SetMatchScene(m_onlineScene);
  Write(Json{{"ev", "result"}, {"op", "OnlineScene"}, {"mode", p_modeId}, {"guest", p_guest}});
  return true;
}

void TarvoClientConsole::EndOnlineMatch() {
  auto* players = Db().Get<PlayersControllerSO>("players/controller");
  if (players != nullptr) {
    for (IPlayerController* ctrl : {players->PlayerCtrl(), players->OpposantCtrl()})
      if (auto* component = dynamic_cast<Zelmor::Engine::Component*>(ctrl); component != nullptr)
        Zelmor::Engine::DestroyImmediate(component->GetSceneObject());
    players->SetCurrentPlayer(nullptr);
  }
  if (m_onlineScene != nullptr && m_onlineSceneToken != nullptr && m_onlineSceneToken->alive.load())
    Zelmor::Engine::DestroyImmediate(m_onlineScene);
  m_onlineScene = nullptr;
  m_onlineSceneToken = nullptr;
  if (m_inMatch != nullptr) m_inMatch->SetMatchScene(nullptr);
}

bool TarvoClientConsole::ExecuteOnlineMatch(const std::vector<std::string>& p_words) {
  const std::string sub = p_words.size() > 1 ? p_words[1] : std::string();
  if (sub == "digest" && p_words.size() == 2) {
    const std::string digest = OnlineModelDigest();
    Write(Json{{"ev", "result"},
               {"op", "MatchDigest"},
               {"isHost", m_inMatch != nullptr && m_inMatch->IsServer()},
               {"digest", digest},
               {"hash", fmt::format("{:016x}", Fnv1a(digest))}});
    return true;
  }
  WriteError("usage: match digest");
  return false;
}

}  // namespace Tarvo
