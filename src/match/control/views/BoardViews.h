#pragma once

#include <cstddef>

#include "common/events/Args.h"
#include "platform/engine/Object.h"

namespace Tarvo {

class CardElement;
class ObelonElement;
class ProgressElement;

// What match control needs of the board's views: each gives the element it shows, and a drop zone
// can be switched off. The views themselves are engine objects (components of the board) that also
// implement these interfaces; an event carries the view object, and its reader finds the interface by
// cast, so a raiser passes the object, never the interface pointer.

class ICardView {
 public:
  virtual ~ICardView() = default;
  virtual CardElement* Card() const = 0;
};

class IObelonView {
 public:
  virtual ~IObelonView() = default;
  virtual ObelonElement* Obelon() const = 0;
};

class IProgressView {
 public:
  virtual ~IProgressView() = default;
  virtual ProgressElement* Progress() const = 0;
};

class IDropZone {
 public:
  virtual ~IDropZone() = default;
  virtual bool DropEnabled() const = 0;
  virtual void SetDropEnabled(bool p_enabled) = 0;
};

// The interface of an object (a field or an argument); nullptr when it is absent, destroyed or not of
// that kind.
template <class TView>
TView* ViewOf(const Zelmor::Engine::Object* p_object) {
  if (!Zelmor::Engine::IsPresent(p_object)) return nullptr;
  return dynamic_cast<TView*>(const_cast<Zelmor::Engine::Object*>(p_object));
}

template <class TView>
TView* ViewOf(const Zelmor::Arg& p_item) {
  return ViewOf<TView>(p_item.Object());
}

// The interface of the argument at p_index; nullptr when the array is shorter or the item is no such view.
template <class TView>
TView* ViewAt(const Zelmor::Args& p_args, std::size_t p_index) {
  return p_index < p_args.size() ? ViewOf<TView>(p_args[p_index]) : nullptr;
}

// Views that are only their element: what a seat without a board (the console, a test) passes where a
// board view would be.
class PlainCardView : public Zelmor::Engine::Object, public ICardView {
 public:
  explicit PlainCardView(CardElement* p_card = nullptr) : m_card(p_card) {}
  CardElement* Card() const override { return m_card; }
  CardElement* m_card;
};

class PlainObelonView : public Zelmor::Engine::Object, public IObelonView {
 public:
  explicit PlainObelonView(ObelonElement* p_obelon = nullptr) : m_obelon(p_obelon) {}
  ObelonElement* Obelon() const override { return m_obelon; }
  ObelonElement* m_obelon;
};

class PlainProgressView : public Zelmor::Engine::Object, public IProgressView {
 public:
  explicit PlainProgressView(ProgressElement* p_progress = nullptr) : m_progress(p_progress) {}
  ProgressElement* Progress() const override { return m_progress; }
  ProgressElement* m_progress;
};

}  // namespace Tarvo
