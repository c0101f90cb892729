#pragma once

#include "platform/engine/DataAsset.h"

namespace Zelmor {
class Event;
}

namespace Tarvo {

class Element;
class PlayerSO;

// What a power does. Powers recognise the effect kinds by class; the base does nothing.
class Effect : public Zelmor::Engine::DataAsset {
 public:
  static constexpr const char* k_tag = "Effect";

  ~Effect() override = default;

  static void Describe(Zelmor::Engine::FieldList<Effect>& p_fields);

  virtual void Apply(PlayerSO* p_player, Element* p_element, int p_count);
  virtual void ApplyInverse(PlayerSO* p_player, Element* p_element, int p_count);
};

// Gain of resources, symbols, shields, coins or points. Undoing it takes back resources only.
class GetEffect : public Effect {
 public:
  void Apply(PlayerSO* p_player, Element* p_element, int p_count) override;
  void ApplyInverse(PlayerSO* p_player, Element* p_element, int p_count) override;
};

// A fixed trade price for one resource.
class SetResourceCost : public Effect {
 public:
  void Apply(PlayerSO* p_player, Element* p_element, int p_count) override;
};

// Coins lost; on the grey or brown colour the power leaves a card of that colour to destroy.
class Remove : public Effect {
 public:
  static void Describe(Zelmor::Engine::FieldList<Remove>& p_fields);

  Zelmor::Event* m_removeGreyCardEvent = nullptr;
  Zelmor::Event* m_removeBrownCardEvent = nullptr;

  Zelmor::Event* RemoveGreyCardEvent() const { return m_removeGreyCardEvent; }
  Zelmor::Event* RemoveBrownCardEvent() const { return m_removeBrownCardEvent; }

  void Apply(PlayerSO* p_player, Element* p_element, int p_count) override;
};

// Leaves the forced move "build a card from the discard" pending.
class BuildFromDiscard : public Effect {
 public:
  static void Describe(Zelmor::Engine::FieldList<BuildFromDiscard>& p_fields);

  Zelmor::Event* m_waitForBuildFromDiscard = nullptr;

  void Apply(PlayerSO* p_player, Element* p_element, int p_count) override;
};

// Leaves the forced move "pick a token out of the game" pending.
class GetProgressFrom3OutGame : public Effect {
 public:
  static void Describe(Zelmor::Engine::FieldList<GetProgressFrom3OutGame>& p_fields);

  Zelmor::Event* m_pickOutProgress = nullptr;

  void Apply(PlayerSO* p_player, Element* p_element, int p_count) override;
};

// Play again: raises its event with [player].
class Replay : public Effect {
 public:
  static void Describe(Zelmor::Engine::FieldList<Replay>& p_fields);

  Zelmor::Event* m_replayEvent = nullptr;

  void Apply(PlayerSO* p_player, Element* p_element, int p_count) override;
};

class Economy : public Effect {
 public:
  void Apply(PlayerSO* p_player, Element* p_element, int p_count) override;
};

// Resources that a card colour (or any monument) may leave unpaid.
class ReduceBuildResource : public Effect {
 public:
  void Apply(PlayerSO* p_player, Element* p_element, int p_count) override;
};

// Markers of triggered powers; applying them does nothing.
class GetOnBuild : public Effect {};

class GetOnChain : public Effect {};

// No power applies it and no rule reads the flag it sets.
class ReplayOnBuild : public Effect {
 public:
  void Apply(PlayerSO* p_player, Element* p_element, int p_count) override;
};

}  // namespace Tarvo
