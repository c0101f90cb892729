#include "online/ScriptLocalization.h"

#include "platform/localization/Localization.h"

namespace Tarvo {

std::span<const TermInfo> ScriptTerms::All() {
  static constexpr TermInfo k_terms[] = {
#define ZLM_ONLINE_TERM(p_family, p_name, p_key, p_parameters) \
  {#p_family, #p_name, p_key, TermParameters::p_parameters},
#include "online/OnlineTerms.def"
#undef ZLM_ONLINE_TERM
  };
  return k_terms;
}

std::string ScriptLocalization::Get(std::string_view p_key, const Options&) {
  return Zelmor::Localization::Localizer::Instance().Translate(p_key);
}

#define ZLM_ONLINE_TERM(p_family, p_name, p_key, p_parameters) \
  std::string ScriptLocalization::p_family::p_name() { return Get(ScriptTerms::p_family::p_name); }
#include "online/OnlineTerms.def"
#undef ZLM_ONLINE_TERM

}  // namespace Tarvo
