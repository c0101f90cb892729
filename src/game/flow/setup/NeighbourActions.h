#pragma once

// Step actions that prepare the neighbours of the match: the view caches and the local-network host.

#include "game/flow/GameStep.h"
#include "platform/engine/FieldList.h"

namespace Tarvo {

class LocalMatchInfosVariable;
class ViewInstancier;

class ResetViewInstancierAction : public GameStepActionSO {
 public:
  static constexpr const char* k_tag = "ResetViewInstancierAction";

  ViewInstancier* m_viewInstancier = nullptr;

  static void Describe(Zelmor::Engine::FieldList<ResetViewInstancierAction>& p_fields);
  void Execute(const Zelmor::Args& p_args) override;
};

// Stores [host address, host user name, avatar id, Elo]; missing items read as empty or 0.
class SaveLocalMatchInfosAction : public GameStepActionSO {
 public:
  static constexpr const char* k_tag = "SaveLocalMatchInfosAction";

  LocalMatchInfosVariable* m_syncVarLocalMatchInfos = nullptr;

  static void Describe(Zelmor::Engine::FieldList<SaveLocalMatchInfosAction>& p_fields);
  void Execute(const Zelmor::Args& p_args) override;
};

}  // namespace Tarvo
