/*
 * Keeps the moves of a match as integer codes keyed by action order. The typed recorders pass an
 * encoder to Record, which refuses a known order, encodes the move with the id table and stores
 * the code through AddAction. Choosing the first player takes its own path, since its encoding
 * uses no ids. The current order lives in a separate counter variable; recording a move does not
 * advance it.
 */
#include "game/record/GameHistorySO.h"

#include <fmt/format.h>

#include "common/variables/Variables.h"
#include "game/record/TarvoNetworkActionsManager.h"
#include "game/record/TarvoNetworkIDsManager.h"
#include "platform/engine/Log.h"

namespace Tarvo {

using Codec = TarvoNetworkActionsManager;

// The map exists from construction on; the methods below dereference m_actions without a null
// check.
GameHistorySO::GameHistorySO() : m_actions(std::make_shared<ActionsMap>()) {}

void GameHistorySO::Describe(Zelmor::Engine::FieldList<GameHistorySO>& p_fields) {
  p_fields.Base<Zelmor::Engine::DataAsset>();
  p_fields.Field("m_idManager", &GameHistorySO::m_idManager);
  // The map is not among the described fields, so the recorded moves are not part of what is
  // listed here.
  p_fields.Field("m_actionCounter", &GameHistorySO::m_actionCounter);
}

std::int32_t GameHistorySO::CurrentActionOrder() const {
  return m_actionCounter != nullptr ? m_actionCounter->Value() : 0;
}

void GameHistorySO::SetCurrentActionOrder(std::int32_t p_order) {
  if (m_actionCounter != nullptr) {
    m_actionCounter->Value(p_order);
  }
}

// A result of 0 is ambiguous: it stands both for no entry and for an entry whose code is 0.
std::int32_t GameHistorySO::LastAction() const {
  const auto it = m_actions->find(CurrentActionOrder());
  return it != m_actions->end() ? it->second : 0;
}

// Empties the map object in place, so a snapshot holding the same pointer sees its moves disappear
// too.
void GameHistorySO::ResetGameHistory() { m_actions->clear(); }

bool GameHistorySO::ActionOrderExists(std::int32_t p_order) const { return m_actions->count(p_order) != 0; }

void GameHistorySO::FixActionsList(ActionsMapPtr p_actions) {
  // Null becomes a fresh empty map, which keeps m_actions non-null for the other methods. A given
  // map is shared, so later moves show up for its other holders.
  m_actions = p_actions ? std::move(p_actions) : std::make_shared<ActionsMap>();
}

bool GameHistorySO::AddAction(std::int32_t p_order, std::int32_t p_encodedAction) {
  return m_actions->emplace(p_order, p_encodedAction).second;
}

// Runs p_encode before returning and does not keep it, which is why the recorders' lambdas may
// capture their arguments by reference.
template <class Encode>
bool GameHistorySO::Record(const char* p_move, std::int32_t p_order, Encode&& p_encode) {
  // Comes first so that repeating a recorded move is refused quietly, without encoding it again or
  // logging an error.
  if (ActionOrderExists(p_order)) {
    return false;
  }
  std::int32_t code = 0;
  if (m_idManager == nullptr) {
    Zelmor::Engine::Log::Error(
        fmt::format("{}: {} of order {} not recorded: the history has no id table", k_tag, p_move, p_order));
    return false;
  }
  // The code goes to a local, so a failed encoding leaves the map as it was.
  if (!p_encode(*m_idManager, code)) {
    Zelmor::Engine::Log::Error(fmt::format(
        "{}: {} of order {} not recorded: it cannot be encoded (an element without id, or an order outside 0-255)",
        k_tag, p_move, p_order));
    return false;
  }
  return AddAction(p_order, code);
}

bool GameHistorySO::AddDraftObelon(bool p_ownPlayer, const ObelonElement* p_obelon, std::int32_t p_order) {
  return Record("DraftObelon", p_order, [&](const TarvoNetworkIDsManager& p_ids, std::int32_t& o_code) {
    return Codec::EncodeDraftObelon(p_ownPlayer, p_obelon, p_order, p_ids, o_code);
  });
}

bool GameHistorySO::AddBuildCard(bool p_ownPlayer, const CardElement* p_card, std::int32_t p_order) {
  return Record("BuildCard", p_order, [&](const TarvoNetworkIDsManager& p_ids, std::int32_t& o_code) {
    return Codec::EncodeBuildCard(p_ownPlayer, p_card, p_order, p_ids, o_code);
  });
}

bool GameHistorySO::AddSellCard(bool p_ownPlayer, const CardElement* p_card, std::int32_t p_order) {
  return Record("SellCard", p_order, [&](const TarvoNetworkIDsManager& p_ids, std::int32_t& o_code) {
    return Codec::EncodeSellCard(p_ownPlayer, p_card, p_order, p_ids, o_code);
  });
}

bool GameHistorySO::AddDestroyCard(bool p_ownPlayer, const CardElement* p_card, std::int32_t p_order) {
  return Record("Destroy", p_order, [&](const TarvoNetworkIDsManager& p_ids, std::int32_t& o_code) {
    return Codec::EncodeDestroyCard(p_ownPlayer, p_card, p_order, p_ids, o_code);
  });
}

bool GameHistorySO::AddBuildFromDiscard(bool p_ownPlayer, const CardElement* p_card, std::int32_t p_order) {
  return Record("BuildFromDiscard", p_order, [&](const TarvoNetworkIDsManager& p_ids, std::int32_t& o_code) {
    return Codec::EncodeBuildFromDiscard(p_ownPlayer, p_card, p_order, p_ids, o_code);
  });
}

bool GameHistorySO::AddPickProgress(bool p_ownPlayer, const ProgressElement* p_progress, std::int32_t p_order) {
  return Record("PickProgress", p_order, [&](const TarvoNetworkIDsManager& p_ids, std::int32_t& o_code) {
    return Codec::EncodePickProgress(p_ownPlayer, p_progress, p_order, p_ids, o_code);
  });
}

bool GameHistorySO::AddBuildObelon(bool p_ownPlayer, const CardElement* p_card, const ObelonElement* p_obelon,
                                   std::int32_t p_order) {
  return Record("BuildObelon", p_order, [&](const TarvoNetworkIDsManager& p_ids, std::int32_t& o_code) {
    return Codec::EncodeBuildObelon(p_ownPlayer, p_card, p_obelon, p_order, p_ids, o_code);
  });
}

// Works without an id table, unlike the moves that go through Record, but keeps the same sequence:
// duplicate check, encoding, storing.
bool GameHistorySO::AddChooseFirstPlayer(bool p_ownPlayer, bool p_ownPlayerChosen, std::int32_t p_order) {
  if (ActionOrderExists(p_order)) {
    return false;
  }
  std::int32_t code = 0;
  if (!Codec::EncodeChooseFirstPlayer(p_ownPlayer, p_ownPlayerChosen, p_order, code)) {
    Zelmor::Engine::Log::Error(
        fmt::format("{}: ChooseFirstPlayer of order {} not recorded: the order is outside 0-255", k_tag, p_order));
    return false;
  }
  return AddAction(p_order, code);
}

}  // namespace Tarvo
