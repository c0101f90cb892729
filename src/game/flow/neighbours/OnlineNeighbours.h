#pragma once

// What the match set-up reads and writes of the online play: the logged account's name, the
// local-network host record and the guest name. The online features fill them in.

#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "common/variables/SynchVariable.h"
#include "platform/engine/DataAsset.h"

namespace Tarvo {

// The logged account as the match set-up reads it. The online layer's account data asset
// (TarvoAccountDataSO) derives from it and holds the account information.
class LoggedAccountSO : public Zelmor::Engine::DataAsset {
 public:
  static constexpr const char* k_tag = "LoggedAccountSO";
  // The logged account's user name; none while no account information is held.
  virtual const std::string* AccountUsername() const { return nullptr; }
};

// The player name used when no account is logged (the matchmaking module's GUESTNAME).
inline constexpr const char* k_guestName = "Guest";

// The host of a local-network match.
class LocalMatchData {
 public:
  LocalMatchData(std::string p_hostAddress, std::string p_hostUsername, int32_t p_hostAvatar, int32_t p_hostElo)
      : m_hostAddress(std::move(p_hostAddress)),
        m_hostUsername(std::move(p_hostUsername)),
        m_hostAvatar(p_hostAvatar),
        m_hostElo(p_hostElo) {}

  const std::string& HostAddress() const { return m_hostAddress; }
  const std::string& HostUsername() const { return m_hostUsername; }
  int32_t HostAvatar() const { return m_hostAvatar; }
  int32_t HostElo() const { return m_hostElo; }

 private:
  std::string m_hostAddress;
  std::string m_hostUsername;
  int32_t m_hostAvatar;
  int32_t m_hostElo;
};

// The local-network match to join; each record is a new object, compared by identity.
class LocalMatchInfosVariable : public Zelmor::SynchVariable<std::shared_ptr<const LocalMatchData>> {
 public:
  static constexpr const char* k_tag = "LocalMatchInfosVariable";
  // Nothing saved: the record only exists at run time.
  static void Describe(Zelmor::Engine::FieldList<LocalMatchInfosVariable>&) {}
};

}  // namespace Tarvo
