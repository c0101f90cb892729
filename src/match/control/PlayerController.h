#pragma once

#include "game/model/IPlayerController.h"
#include "platform/engine/Component.h"
#include "platform/engine/FieldList.h"

namespace Tarvo {

// The controller component of one side, made from the match players asset's template. For now it only
// knows its side, its brain and the other side's controller; the order handling comes later.
class PlayerController : public Zelmor::Engine::Component, public IPlayerController {
public:
    static constexpr const char* k_tag = "PlayerController";

    static void Describe(Zelmor::Engine::FieldList<PlayerController>& p_fields) { (void)p_fields; }

    PlayerSO* Player() const override { return m_player; }
    void SetPlayer(PlayerSO* p_player) override { m_player = p_player; }
    IBrain* Brain() const override { return m_brain; }
    void SetBrain(IBrain* p_brain) override { m_brain = p_brain; }
    IPlayerController* OpponentCtrl() const override { return m_opponentCtrl; }
    void SetOpponentCtrl(IPlayerController* p_opponentCtrl) override { m_opponentCtrl = p_opponentCtrl; }

private:
    PlayerSO* m_player = nullptr;
    IBrain* m_brain = nullptr;
    IPlayerController* m_opponentCtrl = nullptr;
};

// Registers the match control components ("Tarvo.PlayerController"). Safe to call more than once.
void RegisterMatchControlTypes();

}  // namespace Tarvo
