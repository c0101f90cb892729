#pragma once

#include <memory>
#include <string>

#include "io/Guid.h"
#include "networking/IPeer.h"
#include "networking/payloads/AccountInfoData.h"

namespace Zelmor::Networking {

// The account bound to a logged-in peer. Every role asks the peer for it; a peer without one is not
// logged in.
class IUserExtension {
 public:
  virtual ~IUserExtension() = default;

  // Empty once the peer is gone.
  virtual PeerPtr Peer() const = 0;
  virtual IO::Guid UUID() const = 0;
  virtual std::string Username() const = 0;
  virtual std::shared_ptr<IAccountInfoData> AccountData() const = 0;
  virtual void SetAccountData(std::shared_ptr<IAccountInfoData> p_accountData) = 0;
};

// The peer owns the extension while it is stored on it, so the extension refers to the peer without
// keeping it alive (the logged-in users table may hold the extension a little longer). UUID and
// Username are read from the account record each time, so they follow its changes.
class UserExtension : public IUserExtension {
 public:
  UserExtension(const PeerPtr& p_peer, std::shared_ptr<IAccountInfoData> p_accountData)
      : m_peer(p_peer), m_accountData(std::move(p_accountData)) {}

  PeerPtr Peer() const override { return m_peer.lock(); }
  void SetPeer(const PeerPtr& p_peer) { m_peer = p_peer; }
  // The empty UUID and "" while no account record is bound.
  IO::Guid UUID() const override;
  std::string Username() const override;
  std::shared_ptr<IAccountInfoData> AccountData() const override { return m_accountData; }
  void SetAccountData(std::shared_ptr<IAccountInfoData> p_accountData) override {
    m_accountData = std::move(p_accountData);
  }

 private:
  std::weak_ptr<IPeer> m_peer;
  std::shared_ptr<IAccountInfoData> m_accountData;
};

}  // namespace Zelmor::Networking
