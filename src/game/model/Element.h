#pragma once

#include <string>
#include <vector>

#include "platform/engine/DataAsset.h"

namespace Tarvo {

template <class T>
class TarvoContainer;

// Base of every game element. Kinds are element assets too and are only ever compared by identity.
class Element : public Zelmor::Engine::DataAsset {
 public:
  static constexpr const char* k_tag = "Element";

  // Localization term keys of the element's help text.
  std::vector<std::string> m_helpTerms;

  static void Describe(Zelmor::Engine::FieldList<Element>& p_fields);

  ~Element() override = default;

  // Hooks for an element entering or leaving an owned container; no rule calls them.
  virtual void OnEnter(TarvoContainer<Element>* p_container);
  virtual void OnExit(TarvoContainer<Element>* p_container);

  // The asset's name (the element's log tag).
  std::string Tag() const;
  std::string ToString() const;

  // Each help term translated in the current language, one per line, each ended by a line break.
  std::string Help() const;
};

}  // namespace Tarvo
