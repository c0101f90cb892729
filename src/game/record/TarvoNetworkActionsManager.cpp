/*
 * Packs one match move into a 32-bit code and takes it apart again. Each Add method and its Parse
 * counterpart use the same INDEX and SIZE pair, so the layout changes for both together. The
 * encoders look up an element's byte id, then write action, player, element and order through
 * WriteFields; building a monument also fills the data field. Ids are unique only within a kind,
 * so a reader needs the action first to know what the element field names, and needs an id table
 * that gives the same ids.
 */
#include "game/record/TarvoNetworkActionsManager.h"

#include "game/record/TarvoNetworkIDsManager.h"
#include "ui/events/BitsHelper.h"

namespace Tarvo {

using Zelmor::BitsHelper;

bool TarvoNetworkActionsManager::AddAction(TarvoGameAction p_action, std::int32_t& o_code) {
  return BitsHelper::SetBits(static_cast<std::int32_t>(p_action), INDEX_ACTION, SIZE_ACTION, o_code);
}

// Stores only whether p_ownPlayer was true, not which player that is; a reader has to know whose
// point of view the code was made from.
bool TarvoNetworkActionsManager::AddPlayer(bool p_ownPlayer, std::int32_t& o_code) {
  return BitsHelper::SetBits(p_ownPlayer ? 1 : 0, INDEX_PLAYER, SIZE_PLAYER, o_code);
}

// The parameter type limits the id to 0 to 255, the range the id table gives out.
bool TarvoNetworkActionsManager::AddElement(std::uint8_t p_elementId, std::int32_t& o_code) {
  return BitsHelper::SetBits(p_elementId, INDEX_ELEMENTID, SIZE_ELEMENTID, o_code);
}

bool TarvoNetworkActionsManager::AddOrder(std::int32_t p_order, std::int32_t& o_code) {
  return BitsHelper::SetBits(p_order, INDEX_ORDER, SIZE_ORDER, o_code);
}

// Used here only for the monument id of EncodeBuildObelon; the other encoders leave the field at
// 0.
bool TarvoNetworkActionsManager::AddData(std::int32_t p_data, std::int32_t& o_code) {
  return BitsHelper::SetBits(p_data, INDEX_DATA, SIZE_DATA, o_code);
}

TarvoNetworkActionsManager::TarvoGameAction TarvoNetworkActionsManager::ParseAction(std::int32_t p_code) {
  return static_cast<TarvoGameAction>(BitsHelper::GetBits(p_code, INDEX_ACTION, SIZE_ACTION));
}

bool TarvoNetworkActionsManager::ParsePlayer(std::int32_t p_code) {
  return BitsHelper::GetBits(p_code, INDEX_PLAYER, SIZE_PLAYER) == 1;
}

// The number is a card, monument or progress id depending on ParseAction, and for
// ChooseFirstPlayer it is a 0 or 1 flag rather than an id.
std::int32_t TarvoNetworkActionsManager::ParseElementID(std::int32_t p_code) {
  return BitsHelper::GetBits(p_code, INDEX_ELEMENTID, SIZE_ELEMENTID);
}

std::int32_t TarvoNetworkActionsManager::ParseOrder(std::int32_t p_code) {
  return BitsHelper::GetBits(p_code, INDEX_ORDER, SIZE_ORDER);
}

std::int32_t TarvoNetworkActionsManager::ParseData(std::int32_t p_code) {
  return BitsHelper::GetBits(p_code, INDEX_DATA, SIZE_DATA);
}

// Stops at the first field that is refused. The fields before it are then already in o_code, so a
// caller must go by the result and not by whether the code is 0.
bool TarvoNetworkActionsManager::WriteFields(TarvoGameAction p_action, bool p_ownPlayer, std::uint8_t p_elementId,
                                             std::int32_t p_order, std::int32_t& o_code) {
  return AddAction(p_action, o_code) && AddPlayer(p_ownPlayer, o_code) && AddElement(p_elementId, o_code) &&
         AddOrder(p_order, o_code);
}

// The overload is chosen by the element's pointer type, which also decides the id lookup; a bare
// nullptr would be ambiguous between the three.
bool TarvoNetworkActionsManager::EncodeAction(TarvoGameAction p_action, bool p_ownPlayer, const CardElement* p_card,
                                              std::int32_t p_order, const TarvoNetworkIDsManager& p_idsManager,
                                              std::int32_t& o_code) {
  // Cleared before the lookup, so no bits of an earlier code remain and an element without an id
  // yields false with the code at 0.
  o_code = 0;
  std::uint8_t id = 0;
  if (!p_idsManager.GetCardID(p_card, id)) {
    return false;
  }
  return WriteFields(p_action, p_ownPlayer, id, p_order, o_code);
}

// The same steps with the monument ids. Card 5 and monument 5 give the same element field, so
// p_action must be one that readers take as naming a monument.
bool TarvoNetworkActionsManager::EncodeAction(TarvoGameAction p_action, bool p_ownPlayer, const ObelonElement* p_obelon,
                                              std::int32_t p_order, const TarvoNetworkIDsManager& p_idsManager,
                                              std::int32_t& o_code) {
  o_code = 0;
  std::uint8_t id = 0;
  if (!p_idsManager.GetObelonID(p_obelon, id)) {
    return false;
  }
  return WriteFields(p_action, p_ownPlayer, id, p_order, o_code);
}

// As above with the progress ids, which are again numbered apart from the other kinds.
bool TarvoNetworkActionsManager::EncodeAction(TarvoGameAction p_action, bool p_ownPlayer,
                                              const ProgressElement* p_progress, std::int32_t p_order,
                                              const TarvoNetworkIDsManager& p_idsManager, std::int32_t& o_code) {
  o_code = 0;
  std::uint8_t id = 0;
  if (!p_idsManager.GetProgressID(p_progress, id)) {
    return false;
  }
  return WriteFields(p_action, p_ownPlayer, id, p_order, o_code);
}

bool TarvoNetworkActionsManager::EncodeDraftObelon(bool p_ownPlayer, const ObelonElement* p_obelon,
                                                   std::int32_t p_order, const TarvoNetworkIDsManager& p_idsManager,
                                                   std::int32_t& o_code) {
  return EncodeAction(TarvoGameAction::DraftObelon, p_ownPlayer, p_obelon, p_order, p_idsManager, o_code);
}

bool TarvoNetworkActionsManager::EncodeBuildCard(bool p_ownPlayer, const CardElement* p_card, std::int32_t p_order,
                                                 const TarvoNetworkIDsManager& p_idsManager, std::int32_t& o_code) {
  return EncodeAction(TarvoGameAction::BuildCard, p_ownPlayer, p_card, p_order, p_idsManager, o_code);
}

bool TarvoNetworkActionsManager::EncodeSellCard(bool p_ownPlayer, const CardElement* p_card, std::int32_t p_order,
                                                const TarvoNetworkIDsManager& p_idsManager, std::int32_t& o_code) {
  return EncodeAction(TarvoGameAction::SellCard, p_ownPlayer, p_card, p_order, p_idsManager, o_code);
}

// The one move that names two elements: the card goes in the element field and the monument in the
// data field. With card id 12 and monument id 4, ParseElementID gives 12 and ParseData gives 4.
bool TarvoNetworkActionsManager::EncodeBuildObelon(bool p_ownPlayer, const CardElement* p_card,
                                                   const ObelonElement* p_obelon, std::int32_t p_order,
                                                   const TarvoNetworkIDsManager& p_idsManager, std::int32_t& o_code) {
  // The monument is looked up first, so a missing one leaves the code at 0.
  o_code = 0;
  std::uint8_t obelonId = 0;
  if (!p_idsManager.GetObelonID(p_obelon, obelonId)) {
    return false;
  }
  if (!EncodeAction(TarvoGameAction::BuildObelon, p_ownPlayer, p_card, p_order, p_idsManager, o_code)) {
    return false;
  }
  // Must come after EncodeAction, which resets the code to 0 and would wipe the monument id if it
  // were written earlier.
  return AddData(obelonId, o_code);
}

bool TarvoNetworkActionsManager::EncodeBuildFromDiscard(bool p_ownPlayer, const CardElement* p_card,
                                                        std::int32_t p_order,
                                                        const TarvoNetworkIDsManager& p_idsManager,
                                                        std::int32_t& o_code) {
  return EncodeAction(TarvoGameAction::BuildFromDiscard, p_ownPlayer, p_card, p_order, p_idsManager, o_code);
}

bool TarvoNetworkActionsManager::EncodeDestroyCard(bool p_ownPlayer, const CardElement* p_card, std::int32_t p_order,
                                                   const TarvoNetworkIDsManager& p_idsManager, std::int32_t& o_code) {
  return EncodeAction(TarvoGameAction::Destroy, p_ownPlayer, p_card, p_order, p_idsManager, o_code);
}

bool TarvoNetworkActionsManager::EncodePickProgress(bool p_ownPlayer, const ProgressElement* p_progress,
                                                    std::int32_t p_order, const TarvoNetworkIDsManager& p_idsManager,
                                                    std::int32_t& o_code) {
  return EncodeAction(TarvoGameAction::PickProgress, p_ownPlayer, p_progress, p_order, p_idsManager, o_code);
}

// Needs no id table, as no element is involved. p_ownPlayer says who makes the choice and
// p_ownPlayerChosen who was chosen; if the own player lets the opponent start, the player field is
// 1 and the element field 0.
bool TarvoNetworkActionsManager::EncodeChooseFirstPlayer(bool p_ownPlayer, bool p_ownPlayerChosen, std::int32_t p_order,
                                                         std::int32_t& o_code) {
  o_code = 0;
  return WriteFields(TarvoGameAction::ChooseFirstPlayer, p_ownPlayer, p_ownPlayerChosen ? 1 : 0, p_order, o_code);
}

}  // namespace Tarvo
