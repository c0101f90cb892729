#pragma once

#include "platform/engine/DataAsset.h"
#include "platform/engine/FieldList.h"

namespace Tarvo {

class ObelonElement;
class PlayerController;

// When a tip may show. The base never holds; each condition answers for the controller of the player
// concerned (the one whose turn starts, or the one who chooses who starts the age).
class TipsConditionSO : public Zelmor::Engine::DataAsset {
 public:
  static void Describe(Zelmor::Engine::FieldList<TipsConditionSO>& p_fields) {
    p_fields.Base<Zelmor::Engine::DataAsset>();
  }

  virtual bool OnStartTurn(int p_turn, PlayerController* p_controller) const;
  virtual bool OnChoosePlayer(int p_age, PlayerController* p_controller) const;
};

// The local player is low on coins.
class TipsConditionSO_GoldCount : public TipsConditionSO {
 public:
  int m_goldAmountMax = 0;

  static void Describe(Zelmor::Engine::FieldList<TipsConditionSO_GoldCount>& p_fields);
  bool OnStartTurn(int p_turn, PlayerController* p_controller) const override;
};

// Someone chooses who starts the age.
class TipsConditionSO_OnChoosePlayer : public TipsConditionSO {
 public:
  static void Describe(Zelmor::Engine::FieldList<TipsConditionSO_OnChoosePlayer>& p_fields) {
    p_fields.Base<TipsConditionSO>();
  }
  bool OnChoosePlayer(int p_age, PlayerController* p_controller) const override;
};

// The local player holds this monument and can build it now.
class TipsConditionSO_SpecificObelonBuildable : public TipsConditionSO {
 public:
  ObelonElement* m_obelon = nullptr;

  static void Describe(Zelmor::Engine::FieldList<TipsConditionSO_SpecificObelonBuildable>& p_fields);
  bool OnStartTurn(int p_turn, PlayerController* p_controller) const override;
};

// The local player holds exactly this many different scientific symbols.
class TipsConditionSO_SymbolCount : public TipsConditionSO {
 public:
  int m_exactSymbolCount = 0;

  static void Describe(Zelmor::Engine::FieldList<TipsConditionSO_SymbolCount>& p_fields);
  bool OnStartTurn(int p_turn, PlayerController* p_controller) const override;
};

// From this turn on, for the local player.
class TipsConditionSO_Turn : public TipsConditionSO {
 public:
  int m_turn = 0;

  static void Describe(Zelmor::Engine::FieldList<TipsConditionSO_Turn>& p_fields);
  bool OnStartTurn(int p_turn, PlayerController* p_controller) const override;
};

// The local player can build one of its monuments now.
class TipsConditionSO_ObelonBuildable : public TipsConditionSO {
 public:
  static void Describe(Zelmor::Engine::FieldList<TipsConditionSO_ObelonBuildable>& p_fields) {
    p_fields.Base<TipsConditionSO>();
  }
  bool OnStartTurn(int p_turn, PlayerController* p_controller) const override;
};

}  // namespace Tarvo
