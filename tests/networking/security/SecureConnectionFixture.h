#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "common/logging/Trace.h"
#include "networking/Message.h"
#include "networking/PeerSecurityExtension.h"
#include "networking/ProtocolFamilies.h"
#include "networking/SecurityHandlers.h"
#include "support/networking/InMemoryPeer.h"
#include "support/networking/PeerRecorder.h"

namespace ZelmorTest {

using namespace Zelmor;
using namespace Zelmor::Networking;

constexpr std::int16_t k_aesKeyRequest = static_cast<std::int16_t>(SecurityProtocol::AesKeyRequest);
constexpr std::int16_t k_rsaKeyRequest = static_cast<std::int16_t>(SecurityProtocol::RsaKeyRequest);
constexpr std::int16_t k_logIn = static_cast<std::int16_t>(AuthProtocol::LogIn);

// The payload of a frame (format, code, length, payload, ...).
inline Bytes PayloadOf(const Bytes& p_frame) {
  if (p_frame.size() < 7) return {};
  const std::uint32_t length = (std::uint32_t{p_frame[3]} << 24) | (std::uint32_t{p_frame[4]} << 16) |
                               (std::uint32_t{p_frame[5]} << 8) | p_frame[6];
  return Bytes(p_frame.begin() + 7, p_frame.begin() + 7 + length);
}

inline std::int16_t CodeOf(const Bytes& p_frame) { return static_cast<std::int16_t>((p_frame[1] << 8) | p_frame[2]); }

// A frame written by hand: no encryption applied, so a test can send any payload bytes.
inline Bytes RawFrame(std::int16_t p_code, const Bytes& p_payload, std::optional<std::int32_t> p_ackRequestId = {}) {
  Bytes frame;
  frame.push_back(p_ackRequestId ? 1 : 0);
  frame.push_back(static_cast<std::uint8_t>(p_code >> 8));
  frame.push_back(static_cast<std::uint8_t>(p_code));
  const auto length = static_cast<std::uint32_t>(p_payload.size());
  for (int shift = 24; shift >= 0; shift -= 8) frame.push_back(static_cast<std::uint8_t>(length >> shift));
  frame.insert(frame.end(), p_payload.begin(), p_payload.end());
  if (p_ackRequestId) {
    const auto id = static_cast<std::uint32_t>(*p_ackRequestId);
    for (int shift = 24; shift >= 0; shift -= 8) frame.push_back(static_cast<std::uint8_t>(id >> shift));
  }
  return frame;
}

// A client and a server end of an in-memory connection. The server end has its extension, as on an
// accepted connection, and dispatches 68 and 69 to the handlers (and any code given to Handle); a
// handler that throws gets the Failed answer, as the socket's dispatcher gives it.
class SecureConnectionFixture : public ::testing::Test {
 protected:
  using Handler = std::function<void(const IncommingMessagePtr&)>;

  void SetUp() override {
    RegisterProtocols();
    m_trace.m_maxFiltersLevel = LogLevel::Trace;
    Trace::SetTraceConfig(&m_trace);
    m_serverSecurity = SecurityHandlers::AttachSecurityExtension(*Server());
    Handle(k_aesKeyRequest, &SecurityHandlers::HandleAesKeyRequest);
    Handle(k_rsaKeyRequest, &SecurityHandlers::HandleRsaKeyRequest);
    Server()->MessageReceived() += {this, &SecureConnectionFixture::Dispatch};
  }
  void TearDown() override {
    Server()->MessageReceived() -= {this, &SecureConnectionFixture::Dispatch};
    Trace::ResetConfig();
  }

  void Handle(std::int16_t p_code, Handler p_handler) { m_handlers[p_code] = std::move(p_handler); }

  const std::shared_ptr<Testing::InMemoryPeer>& Client() const { return m_pair.Client(); }
  const std::shared_ptr<Testing::InMemoryPeer>& Server() const { return m_pair.Server(); }

  struct Outcome {
    bool done = false;
    SecurityError result = SecurityError::Unknown;
    ResponseStatus status = ResponseStatus::Default;
    NetworkError error = NetworkError::Undefined;
  };

  // Runs the client's SecureConnection to its end over the pair.
  Outcome Secure() {
    Outcome outcome;
    Client()->SecureConnection([&outcome](SecurityError p_result, ResponseStatus p_status, NetworkError p_error) {
      outcome = {true, p_result, p_status, p_error};
    });
    for (int i = 0; i < 10 && !outcome.done; ++i) m_pair.PumpAll();
    return outcome;
  }

  std::shared_ptr<PeerSecurityExtension> ClientSecurity() const {
    return Client()->GetExtension<PeerSecurityExtension>();
  }

  Testing::InMemoryPeerPair m_pair;
  std::shared_ptr<PeerSecurityExtension> m_serverSecurity;
  TraceConfig m_trace;

 private:
  void Dispatch(const IncommingMessagePtr& p_message) {
    const auto found = m_handlers.find(p_message->MsgCode());
    if (found == m_handlers.end()) return;
    try {
      found->second(p_message);
    } catch (const std::exception&) {
      p_message->Respond(ResultCallback(), ResponseStatus::Failed);
    }
  }

  std::map<std::int16_t, Handler> m_handlers;
};

}  // namespace ZelmorTest
