/*
 * Gives elements container hooks that do nothing, their asset name as text, and a help text built
 * from translated terms.
 */
#include "game/model/Element.h"

#include "platform/localization/Localization.h"

namespace Tarvo {

void Element::OnEnter(TarvoContainer<Element>* p_container) { (void)p_container; }

void Element::OnExit(TarvoContainer<Element>* p_container) { (void)p_container; }

std::string Element::Tag() const { return Name(); }

std::string Element::ToString() const { return Name(); }

std::string Element::Help() const {
  std::string text;
  const auto& localizer = Zelmor::Localization::Localizer::Instance();
  // Translated anew on each call, so nothing cached can go stale; no terms give an empty string.
  for (const std::string& term : m_helpTerms) {
    text += localizer.Translate(term);
    text += '\n';
  }
  return text;
}

}  // namespace Tarvo
