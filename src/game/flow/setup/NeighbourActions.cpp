/*
 * Readies two neighbours of the match: it resets the view caches, and it turns the event arguments
 * into one stored record about the local match.
 */
#include "game/flow/setup/NeighbourActions.h"

#include <memory>
#include <string>

#include "game/flow/neighbours/OnlineNeighbours.h"
#include "game/flow/neighbours/ViewInstancier.h"

namespace Tarvo {

void ResetViewInstancierAction::Describe(Zelmor::Engine::FieldList<ResetViewInstancierAction>& p_fields) {
  p_fields.Field("m_viewInstancier", &ResetViewInstancierAction::m_viewInstancier);
}

void ResetViewInstancierAction::Execute(const Zelmor::Args& /*p_args*/) {
  if (m_viewInstancier != nullptr) m_viewInstancier->Reset();
}

void SaveLocalMatchInfosAction::Describe(Zelmor::Engine::FieldList<SaveLocalMatchInfosAction>& p_fields) {
  p_fields.Field("m_syncVarLocalMatchInfos", &SaveLocalMatchInfosAction::m_syncVarLocalMatchInfos);
}

void SaveLocalMatchInfosAction::Execute(const Zelmor::Args& p_args) {
  if (m_syncVarLocalMatchInfos == nullptr) return;
  // These starting values are what gets stored for items the arguments do not supply.
  std::string address, username;
  int avatar = 0, elo = 0;
  Zelmor::ArgReaders::TryParseArgs(address, username, avatar, elo, p_args);
  // A new const object is stored each time instead of editing the previous one, so code that still
  // holds the earlier pointer keeps seeing unchanged data.
  m_syncVarLocalMatchInfos->Value(std::make_shared<const LocalMatchData>(address, username, avatar, elo));
}

}  // namespace Tarvo
