/*
 * Provides two step actions that lead to further work: one runs a list of other actions at once,
 * the other queues an event for the main-thread dispatcher. Both hand on the arguments they were
 * given.
 */
#include "game/flow/setup/CommonActions.h"

#include "threading/ZLMThread.h"

namespace Tarvo {

void MultipleActionExecuterAction::Describe(Zelmor::Engine::FieldList<MultipleActionExecuterAction>& p_fields) {
  p_fields.Field("m_actionsToExecute", &MultipleActionExecuterAction::m_actionsToExecute);
}

void MultipleActionExecuterAction::Execute(const Zelmor::Args& p_args) {
  // A copy: an action may be re-wired while the list runs.
  std::vector<GameStepActionSO*> actions = m_actionsToExecute;
  // Empty slots are skipped, so a partly filled list still runs the rest.
  for (GameStepActionSO* action : actions)
    if (action != nullptr) action->Execute(p_args);
}

void EmitGameEventAction::Describe(Zelmor::Engine::FieldList<EmitGameEventAction>& p_fields) {
  p_fields.Field("m_event", &EmitGameEventAction::m_event);
  p_fields.Field("m_delay", &EmitGameEventAction::m_delay);
}

void EmitGameEventAction::Execute(const Zelmor::Args& p_args) {
  if (m_event == nullptr) return;
  m_args = p_args;
  // The queued closure holds a Ref and its own copy of the arguments, not a bare this. It asks the
  // Ref for the action when it runs, and a null answer drops the raise.
  Zelmor::Engine::Ref<EmitGameEventAction> self(this);
  Zelmor::Threading::ZLMThread::ExecuteOnMainThread(Zelmor::Threading::Action([self, args = p_args]() {
                                                      if (EmitGameEventAction* action = self.Get()) action->Send(args);
                                                    }),
                                                    m_delay);
}

void EmitGameEventAction::Send() { Send(m_args); }

void EmitGameEventAction::Send(const Zelmor::Args& p_args) {
  // Tested again because m_event may have been unset between Execute and the delayed raise.
  if (m_event != nullptr) m_event->Raise(p_args);
}

}  // namespace Tarvo
