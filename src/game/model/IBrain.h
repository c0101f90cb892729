#pragma once

#include <vector>

#include "platform/engine/FieldList.h"

namespace Tarvo {

class CardElement;
class ObelonElement;
class PlayerController;
class ProgressElement;

// What decides a side's moves. The match layer's brains implement it (their base is a data asset); the
// model only holds one per side and hands it to that side's controller. The candidate lists are the live
// lists the controller passes.
class IBrain {
 public:
  virtual ~IBrain() = default;

  virtual void DraftObelon(PlayerController* p_player, std::vector<ObelonElement*>& p_obelons) = 0;
  virtual void PlayCard(PlayerController* p_player, std::vector<CardElement*>& p_cards) = 0;
  virtual void BuildCardFromDiscard(PlayerController* p_player, std::vector<CardElement*>& p_cards) = 0;
  virtual void DestroyCard(PlayerController* p_player, std::vector<CardElement*>& p_cards) = 0;
  virtual void PickProgress(PlayerController* p_player, std::vector<ProgressElement*>& p_progress) = 0;
  virtual void ChooseNextPlayer(PlayerController* p_player) = 0;
};

}  // namespace Tarvo

namespace Zelmor::Engine {

// A saved reference to a brain asset: {"$ref": id} naming an engine object that is a brain.
template <>
struct FieldCodec<Tarvo::IBrain*> {
  static void Read(Tarvo::IBrain*& o, const Json& v, FieldContext& ctx) {
    Object* object = nullptr;
    if (!detail::ReadReference(v, ctx, object)) {
      return;
    }
    if (object == nullptr) {
      o = nullptr;
      return;
    }
    auto* brain = dynamic_cast<Tarvo::IBrain*>(object);
    if (brain == nullptr) {
      ctx.Error("reference \"" + v.at("$ref").get<std::string>() + "\" is a " + TypeRegistry::NameOf(*object) +
                ", expected a brain");
      return;
    }
    o = brain;
  }
  static void Write(Tarvo::IBrain* const& o, Json& v, FieldContext& ctx) {
    detail::WriteReference(dynamic_cast<const Object*>(o), v, ctx);
  }
  static void Copy(Tarvo::IBrain* const& s, Tarvo::IBrain*& d) { d = s; }
};

}  // namespace Zelmor::Engine
