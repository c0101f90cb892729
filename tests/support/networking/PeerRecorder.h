#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "networking/IPeer.h"

namespace Zelmor::Testing {

// Listens to every event of one peer while alive and keeps what they carried; any thread may raise
// them. Log texts are built at once (as a file logger would).
class PeerRecorder {
 public:
  struct LogLine {
    LogLevel level;
    std::string tag;
    std::string text;
  };

  explicit PeerRecorder(Networking::IPeer& p_peer);
  ~PeerRecorder();
  PeerRecorder(const PeerRecorder&) = delete;
  PeerRecorder& operator=(const PeerRecorder&) = delete;

  std::vector<Networking::IncommingMessagePtr> Messages() const;
  std::vector<Networking::NetworkError> Errors() const;
  std::vector<LogLine> Logs() const;
  // Lines of that level whose text contains p_part.
  int CountLogs(LogLevel p_level, const std::string& p_part) const;
  std::vector<std::int32_t> BytesReceived() const;
  std::vector<std::int32_t> InvalidBytesReceived() const;
  std::vector<std::int32_t> BytesSent() const;
  int DisconnectCount() const;
  // Waits until p_done holds or p_timeout passes; p_done runs without the recorder's lock, so it may
  // read the recorder or anything else.
  bool WaitFor(const std::function<bool()>& p_done, std::chrono::milliseconds p_timeout);

 private:
  void OnMessage(const Networking::IncommingMessagePtr& p_message);
  void OnDisconnected(Networking::IPeer& p_peer);
  void OnError(const void* p_sender, Networking::IPeer& p_peer, Networking::NetworkError p_error);
  void OnLog(LogLevel p_level, std::string_view p_tag, const Networking::LogTextProducer& p_text);
  void OnBytesReceived(std::int32_t p_count);
  void OnInvalidBytesReceived(std::int32_t p_count);
  void OnBytesSent(std::int32_t p_count);

  Networking::IPeer& m_peer;
  mutable std::mutex m_mutex;
  std::condition_variable m_changed;
  std::vector<Networking::IncommingMessagePtr> m_messages;
  std::vector<Networking::NetworkError> m_errors;
  std::vector<LogLine> m_logs;
  std::vector<std::int32_t> m_bytesReceived;
  std::vector<std::int32_t> m_invalidBytesReceived;
  std::vector<std::int32_t> m_bytesSent;
  int m_disconnects = 0;
};

}  // namespace Zelmor::Testing
