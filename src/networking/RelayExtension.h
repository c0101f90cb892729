#pragma once

#include <memory>
#include <mutex>

#include "networking/IPeer.h"

namespace Zelmor::Networking {

// Kept among a peer's extensions: the other peer of a relayed pair. The partner is held weakly, so two
// peers pointing at each other do not keep each other alive; Partner() is empty once it is gone.
class RelayExtension {
 public:
  explicit RelayExtension(const PeerPtr& p_partner) : m_partner(p_partner) {}

  PeerPtr Partner() const {
    std::lock_guard lock(m_mutex);
    return m_partner.lock();
  }
  void SetPartner(const PeerPtr& p_partner) {
    std::lock_guard lock(m_mutex);
    m_partner = p_partner;
  }

 private:
  mutable std::mutex m_mutex;
  std::weak_ptr<IPeer> m_partner;
};

}  // namespace Zelmor::Networking
