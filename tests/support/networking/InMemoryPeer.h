#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "networking/PeerBase.h"

namespace Zelmor::Testing {

// One end of an in-memory connection: frames it sends wait in the other end's queue until the test
// pumps that end, on the test's own thread, as a transport pump would. Send outcomes are reported at
// once on the sending thread, or held until the test releases them.
class InMemoryPeer final : public Networking::PeerBase {
 public:
  using PeerBase::SendMessage;

  InMemoryPeer(std::string p_address, std::int32_t p_port);

  bool IsConnected() const override;
  void SendMessage(const Networking::MessagePtr& p_message, Networking::DeliveryType p_delivery,
                   Networking::ResultCallback p_callback) override;
  void Disconnect(Networking::ResultCallback p_callback) override;

  // Reads every frame waiting for this end; returns how many.
  std::size_t Pump();
  // Hands one packet to the frame reader, as the transport would.
  void Deliver(const Networking::Bytes& p_packet);

  // While held, send outcomes wait; ReleaseSendReports reports them on the calling thread.
  void HoldSendReports(bool p_hold);
  std::size_t ReleaseSendReports();
  // The next sends report this error instead of NoError, and their frames are dropped.
  void FailSends(Networking::NetworkError p_error);

  // Frames this end has handed to the link, oldest first, and their delivery types.
  std::vector<Networking::Bytes> SentFrames() const;
  std::vector<Networking::DeliveryType> SentDeliveries() const;
  Networking::Bytes LastSentFrame() const;

 private:
  friend class InMemoryPeerPair;
  struct Link;

  std::shared_ptr<Link> m_link;
  int m_side = 0;
};

// Two connected ends.
class InMemoryPeerPair {
 public:
  InMemoryPeerPair();

  const std::shared_ptr<InMemoryPeer>& Client() const { return m_client; }
  const std::shared_ptr<InMemoryPeer>& Server() const { return m_server; }
  // Pumps both ends until no frame waits; returns how many were read.
  std::size_t PumpAll();

 private:
  std::shared_ptr<InMemoryPeer> m_client;
  std::shared_ptr<InMemoryPeer> m_server;
};

}  // namespace Zelmor::Testing
