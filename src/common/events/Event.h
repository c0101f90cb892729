#pragma once

#include <typeinfo>

#include "common/events/Args.h"
#include "common/events/Delegate.h"
#include "common/ZlmDataAsset.h"

namespace Zelmor {

class Event;

// A listener of an event channel: called with the raising channel and the argument array.
using OnRaiseDelegate = Delegate<void(Event&, const Args&)>;

// An event channel: a shared asset through which components that do not know each other talk. Raise
// calls every registered delegate at once, in registration order, on the caller's thread. The layout
// of a channel's argument array is a contract between its raisers and its listeners, read back with the
// positional readers (IsLenghtCorrect, GetParam, TryParseArgs, TryFindArgs, TryFindArgsAt).
//
// A raiser without arguments passes an empty array; listeners cannot tell it from a missing one.
class Event : public ZlmDataAsset, public ArgReaders {
 public:
  static constexpr const char* k_tag = "ZLM-Event";

  // The registered delegates, in registration order; a delegate may appear more than once.
  MulticastDelegate<void(Event&, const Args&)> onRaise;

  // Calls each registration once, with the list as it was when the raise started. An error thrown by a
  // listener ends the raise and reaches the raiser.
  virtual void Raise(const Args& p_params = {});
  // Appends the delegate (an empty one changes nothing). The plain channel does not use the listener.
  virtual void Register(Engine::Object* p_listener, const OnRaiseDelegate& p_delegate);
  // Removes the most recently added registration equal to the delegate, if any.
  virtual void Unregister(Engine::Object* p_listener, const OnRaiseDelegate& p_delegate);

  // True when a raise would call nothing: a plain channel without listeners (a derived channel may do more
  // on a raise). Lets a raiser skip making arguments nobody reads.
  bool IsIdle() const { return typeid(*this) == typeid(Event) && onRaise.IsEmpty(); }

  static void Describe(Engine::FieldList<Event>&) {}
};

// Components hold their events as optional links: an unset one raises nothing.
inline void RaiseIfSet(Event* p_event, const Args& p_params = {}) {
  if (p_event != nullptr) p_event->Raise(p_params);
}

}  // namespace Zelmor
