#pragma once

#include "platform/engine/DataAsset.h"

namespace Tarvo {

// The caches of card, monument and progress-token views. The match set-up empties them so that
// the next match creates fresh views; the presentation fills them.
class ViewInstancier : public Zelmor::Engine::DataAsset {
 public:
  static constexpr const char* k_tag = "ViewInstancier";

  // Empties (or creates) the three caches; the views themselves are not destroyed.
  virtual void Reset() { ++m_resetCount; }
  int ResetCount() const { return m_resetCount; }

 private:
  int m_resetCount = 0;
};

}  // namespace Tarvo
