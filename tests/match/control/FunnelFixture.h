/*
 * Provides a rig for match control tests: a HumanOrder component wired to channels held by the
 * fixture, and two player controllers whose try events end up as text in a log. A test raises a
 * channel through Human, Auto or ClientMode and then reads what was tried from the log's lines.
 * SetUp builds the log and the funnel, but the controllers exist only after the test calls
 * MakeControllers with its brains.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/flow/status/PlayerAction.h"
#include "game/model/PlayerSO.h"
#include "game/model/PlayersControllerSO.h"
#include "match/ai/BrainBase.h"
#include "match/control/HumanOrder.h"
#include "match/control/PlayerController.h"
#include "platform/engine/Component.h"
#include "platform/engine/EngineHarness.h"
#include "platform/engine/SceneFile.h"
#include "platform/engine/SceneObject.h"
#include "ui/events/UIEvent.h"
#include "ui/events/UIEventManager.h"

namespace Tarvo {

// Writes each raise of its channels as "channel: arg, arg" (argument names; "none" for empty items).
class RaiseLog : public Zelmor::Engine::Component {
 public:
  std::vector<Zelmor::Event*> m_channels;
  std::vector<std::string> m_lines;

  // An object's name wins over the enum test. A CardAction with the value 2 becomes "action2", and
  // an argument that is neither gives "none".
  static std::string NameOf(const Zelmor::Arg& p_arg) {
    if (const Zelmor::Engine::Object* object = p_arg.Object()) return object->Name();
    HumanOrder::CardAction action{};
    if (p_arg.IsEnum() && p_arg.TryGet(action)) return "action" + std::to_string(static_cast<int>(action));
    return "none";
  }

  void Listen(std::vector<Zelmor::Event*> p_channels) {
    // Disabling first lets OnDisable run over the old list. Replacing the list while enabled would
    // leave the handler on channels that are no longer known here.
    SetEnabled(false);
    m_channels = std::move(p_channels);
    SetEnabled(true);
  }

 protected:
  void OnEnable() override {
    for (Zelmor::Event* channel : m_channels) channel->Register(this, Delegate());
  }
  void OnDisable() override {
    for (Zelmor::Event* channel : m_channels) channel->Unregister(this, Delegate());
  }

 private:
  Zelmor::OnRaiseDelegate Delegate() { return {this, &RaiseLog::Handle}; }
  void Handle(Zelmor::Event& p_event, const Zelmor::Args& p_args) {
    std::string line = p_event.Name() + ":";
    // An event named tryPick raised with alice and an object t gives "tryPick: alice, t"; without
    // arguments the line is just "tryPick:".
    for (std::size_t i = 0; i < p_args.size(); ++i) line += (i == 0 ? " " : ", ") + NameOf(p_args[i]);
    m_lines.push_back(line);
  }
};

// Two players ("alice" the player side, "bob" the opponent side) with their controllers, whose try
// events are logged, and a funnel wired to its nineteen channels.
class FunnelFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    Zelmor::UIEventManager::ResetForTests();
    RegisterMatchControlTypes();
    m_alice.SetName("alice");
    m_bob.SetName("bob");
    m_alice.m_opponant = &m_bob;
    m_bob.m_opponant = &m_alice;
    m_players.m_player = &m_alice;
    m_players.m_opponent = &m_bob;
    m_aliceBrain.BrainType = ControllerType::LocalHuman;
    m_bobBrain.BrainType = ControllerType::IA;
    // The position is the contract: MakeControllers wires its fields by the same indexes, so a
    // reordered name here would put the wrong text in the log. Index 6, for example, is both
    // tryFromDiscard and m_tryToBuildFromDiscard.
    const char* tryNames[] = {"tryDraft",   "trySell", "tryBuild",       "tryBuildObelon",
                              "tryDestroy", "tryPick", "tryFromDiscard", "tryChoose"};
    for (int i = 0; i < 8; ++i) m_tries[i].SetName(tryNames[i]);
    // Indexes 0 to 5 are the human channels, 6 to 11 the automatic ones and 12 the client mode.
    // The accessors and AddFunnel depend on this split.
    const char* channelNames[] = {"clickObelon",  "cardZone", "clickProgress", "selectNext", "discardChosen",
                                  "clickDestroy", "autoNext", "autoDraft",     "autoPlay",   "autoDiscard",
                                  "autoDestroy",  "autoPick", "clientMode"};
    for (int i = 0; i < 13; ++i) m_channels[i].SetName(channelNames[i]);
    const char* iaNames[] = {"iaNext", "iaDraft", "iaPlay", "iaDiscard", "iaDestroy", "iaPick"};
    for (int i = 0; i < 6; ++i) m_ia[i].SetName(iaNames[i]);

    m_log = Zelmor::Engine::SceneObject::Create("log")->AddComponent<RaiseLog>();
    m_log->Listen(
        {&m_tries[0], &m_tries[1], &m_tries[2], &m_tries[3], &m_tries[4], &m_tries[5], &m_tries[6], &m_tries[7]});
    m_funnel = AddFunnel();
  }

  // Runs while the players and the engine still exist, so whatever reacts to the cleared player
  // can still reach them.
  void TearDown() override { m_players.SetCurrentPlayer(nullptr); }

  HumanOrder* AddFunnel() {
    Zelmor::Engine::SceneObject* object = Zelmor::Engine::SceneObject::Create("funnel");
    // The object stays inactive during the wiring, so the funnel's enable hook finds each channel
    // pointer already set. Each call makes another funnel on the same channels.
    object->SetActive(false);
    auto* funnel = object->AddComponent<HumanOrder>();
    funnel->m_playersCtrl = &m_players;
    funnel->m_onClickObelon = &m_channels[0];
    funnel->m_onCardZoneProc = &m_channels[1];
    funnel->m_clickOnProgress = &m_channels[2];
    funnel->m_selectNextPlayer = &m_channels[3];
    funnel->m_cardFromDiscardChoosed = &m_channels[4];
    funnel->m_clickToDestroyCard = &m_channels[5];
    funnel->m_autoChooseNextPlayerEvent = &m_channels[6];
    funnel->m_autoDraftObelonEvent = &m_channels[7];
    funnel->m_autoPlayCardEvent = &m_channels[8];
    funnel->m_autoBuildCardFromDiscardEvent = &m_channels[9];
    funnel->m_autoDestroyCardEvent = &m_channels[10];
    funnel->m_autoPickProgressEvent = &m_channels[11];
    funnel->m_activeClientModeEvent = &m_channels[12];
    funnel->m_iaChooseNextPlayerEvent = &m_ia[0];
    funnel->m_iaDraftObelonEvent = &m_ia[1];
    funnel->m_iaPlayCardEvent = &m_ia[2];
    funnel->m_iaBuildCardFromDiscardEvent = &m_ia[3];
    funnel->m_iaDestroyCardEvent = &m_ia[4];
    funnel->m_iaPickProgressEvent = &m_ia[5];
    object->SetActive(true);
    return funnel;
  }

  // Makes the two controllers, with the given brains, and wires their try events to the log.
  void MakeControllers(IBrain* p_aliceBrain, IBrain* p_bobBrain) {
    m_template = Zelmor::Engine::SceneTemplate::FromJson(
        R"({"name": "Controller", "components": [{"type": "Tarvo.PlayerController"}]})");
    // The asset gets a raw pointer, so the template is kept in a fixture member and outlives this
    // call.
    m_players.m_playerTemplate = m_template.get();
    m_players.FixBrain(p_aliceBrain, p_bobBrain);
    m_players.CreatePlayers();
    for (IPlayerController* ctrl : {m_players.PlayerCtrl(), m_players.OpposantCtrl()}) {
      auto* controller = dynamic_cast<PlayerController*>(ctrl);
      // A failed assertion leaves this function only; the calling test runs on unless it checks
      // for fatal failures itself.
      ASSERT_NE(controller, nullptr);
      controller->m_tryToDraftObelon = &m_tries[0];
      controller->m_tryToSellCard = &m_tries[1];
      controller->m_tryToBuildCard = &m_tries[2];
      controller->m_tryToBuildObelon = &m_tries[3];
      controller->m_tryToDestroy = &m_tries[4];
      controller->m_tryToPickProgress = &m_tries[5];
      controller->m_tryToBuildFromDiscard = &m_tries[6];
      controller->m_tryToChooseNextPlayer = &m_tries[7];
    }
  }

  Zelmor::Event& Human(int p_index) { return m_channels[p_index]; }
  // Auto(0) is autoNext and Auto(5) is autoPick; the index is not checked, and 6 would already be
  // the client mode channel.
  Zelmor::Event& Auto(int p_index) { return m_channels[6 + p_index]; }
  Zelmor::Event& ClientMode() { return m_channels[12]; }

  // The events outlive the engine: the components unregister from them when it shuts down.
  PlayerAction m_tries[8];
  Zelmor::Event m_channels[13];
  Zelmor::UIEvent m_ia[6];
  PlayerSO m_alice;
  PlayerSO m_bob;
  BrainBase m_aliceBrain;
  BrainBase m_bobBrain;
  PlayersControllerSO m_players;
  std::unique_ptr<Zelmor::Engine::SceneTemplate> m_template;
  // Members are destroyed in reverse order of declaration, so the harness must stay below the
  // events, players and template that its components use.
  Zelmor::Engine::EngineHarness m_harness;
  RaiseLog* m_log = nullptr;
  HumanOrder* m_funnel = nullptr;
};

}  // namespace Tarvo
