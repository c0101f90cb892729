#pragma once

#include "networking/IPeer.h"
#include "networking/Message.h"

namespace Zelmor::Testing {

// Answers every request its peer receives, while alive, with the given status and the request's own
// payload; plain messages are left alone.
class Answerer {
 public:
  explicit Answerer(Networking::IPeer& p_peer,
                    Networking::ResponseStatus p_status = Networking::ResponseStatus::Success)
      : m_peer(p_peer), m_status(p_status) {
    m_peer.MessageReceived() += {this, &Answerer::OnMessage};
  }
  ~Answerer() { m_peer.MessageReceived() -= {this, &Answerer::OnMessage}; }
  Answerer(const Answerer&) = delete;
  Answerer& operator=(const Answerer&) = delete;

 private:
  void OnMessage(const Networking::IncommingMessagePtr& p_message) {
    if (p_message->IsExpectingResponse()) p_message->Respond(p_message->AsBytes(), {}, m_status);
  }

  Networking::IPeer& m_peer;
  Networking::ResponseStatus m_status;
};

}  // namespace Zelmor::Testing
