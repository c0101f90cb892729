#pragma once

#include <cstdint>

#include "platform/engine/DataAsset.h"

namespace Zelmor {
class Event;
}

namespace Tarvo {

class Element;
class PlayerSO;

// The class of an effect below Effect, held by the effect so powers test it without a dynamic_cast. A class
// derived from one of them keeps its kind.
enum class EffectKind : uint8_t {
  Plain,
  Get,
  SetResourceCost,
  Remove,
  BuildFromDiscard,
  GetProgressFrom3OutGame,
  Replay,
  Economy,
  ReduceBuildResource,
  GetOnBuild,
  GetOnChain,
  ReplayOnBuild,
};

// What a power does. Powers recognise the effect kinds by class; the base does nothing.
class Effect : public Zelmor::Engine::DataAsset {
 public:
  static constexpr const char* k_tag = "Effect";
  static constexpr EffectKind k_kind = EffectKind::Plain;

  Effect() = default;
  ~Effect() override = default;

  EffectKind Kind() const { return m_kind; }

  static void Describe(Zelmor::Engine::FieldList<Effect>& p_fields);

  virtual void Apply(PlayerSO* p_player, Element* p_element, int p_count);
  virtual void ApplyInverse(PlayerSO* p_player, Element* p_element, int p_count);

 protected:
  explicit Effect(EffectKind p_kind) : m_kind(p_kind) {}

 private:
  EffectKind m_kind = EffectKind::Plain;
};

// Gain of resources, symbols, shields, coins or points. Undoing it takes back resources only.
class GetEffect : public Effect {
 public:
  static constexpr EffectKind k_kind = EffectKind::Get;
  GetEffect() : Effect(k_kind) {}

  void Apply(PlayerSO* p_player, Element* p_element, int p_count) override;
  void ApplyInverse(PlayerSO* p_player, Element* p_element, int p_count) override;
};

// A fixed trade price for one resource.
class SetResourceCost : public Effect {
 public:
  static constexpr EffectKind k_kind = EffectKind::SetResourceCost;
  SetResourceCost() : Effect(k_kind) {}

  void Apply(PlayerSO* p_player, Element* p_element, int p_count) override;
};

// Coins lost; on the grey or brown colour the power leaves a card of that colour to destroy.
class Remove : public Effect {
 public:
  static constexpr EffectKind k_kind = EffectKind::Remove;
  Remove() : Effect(k_kind) {}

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
  static constexpr EffectKind k_kind = EffectKind::BuildFromDiscard;
  BuildFromDiscard() : Effect(k_kind) {}

  static void Describe(Zelmor::Engine::FieldList<BuildFromDiscard>& p_fields);

  Zelmor::Event* m_waitForBuildFromDiscard = nullptr;

  void Apply(PlayerSO* p_player, Element* p_element, int p_count) override;
};

// Leaves the forced move "pick a token out of the game" pending.
class GetProgressFrom3OutGame : public Effect {
 public:
  static constexpr EffectKind k_kind = EffectKind::GetProgressFrom3OutGame;
  GetProgressFrom3OutGame() : Effect(k_kind) {}

  static void Describe(Zelmor::Engine::FieldList<GetProgressFrom3OutGame>& p_fields);

  Zelmor::Event* m_pickOutProgress = nullptr;

  void Apply(PlayerSO* p_player, Element* p_element, int p_count) override;
};

// Play again: raises its event with [player].
class Replay : public Effect {
 public:
  static constexpr EffectKind k_kind = EffectKind::Replay;
  Replay() : Effect(k_kind) {}

  static void Describe(Zelmor::Engine::FieldList<Replay>& p_fields);

  Zelmor::Event* m_replayEvent = nullptr;

  void Apply(PlayerSO* p_player, Element* p_element, int p_count) override;
};

class Economy : public Effect {
 public:
  static constexpr EffectKind k_kind = EffectKind::Economy;
  Economy() : Effect(k_kind) {}

  void Apply(PlayerSO* p_player, Element* p_element, int p_count) override;
};

// Resources that a card colour (or any monument) may leave unpaid.
class ReduceBuildResource : public Effect {
 public:
  static constexpr EffectKind k_kind = EffectKind::ReduceBuildResource;
  ReduceBuildResource() : Effect(k_kind) {}

  void Apply(PlayerSO* p_player, Element* p_element, int p_count) override;
};

// Markers of triggered powers; applying them does nothing.
class GetOnBuild : public Effect {
 public:
  static constexpr EffectKind k_kind = EffectKind::GetOnBuild;
  GetOnBuild() : Effect(k_kind) {}
};

class GetOnChain : public Effect {
 public:
  static constexpr EffectKind k_kind = EffectKind::GetOnChain;
  GetOnChain() : Effect(k_kind) {}
};

// No power applies it and no rule reads the flag it sets.
class ReplayOnBuild : public Effect {
 public:
  static constexpr EffectKind k_kind = EffectKind::ReplayOnBuild;
  ReplayOnBuild() : Effect(k_kind) {}

  void Apply(PlayerSO* p_player, Element* p_element, int p_count) override;
};

}  // namespace Tarvo
