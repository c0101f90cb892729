#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>

namespace httplib {
class Client;
}

namespace Zelmor::Services {

// How one family of the hosted services names its client-side failures.
struct ServiceReasons {
  int timeout;  // no answer in time
  int unknown;  // refused, unreachable or unreadable
};

// A failure of a call, with the service's reason.
struct ServiceCallFailure {
  int reason = 0;
  std::string message;
};

// A JSON-over-HTTP session with the hosted services, used from one worker thread: the anonymous
// sign-in on first use, bearer tokens, and the time-outs every client library shares.
class ServicesSession {
 public:
  static constexpr int k_connectTimeoutSeconds = 2;
  static constexpr int k_readTimeoutSeconds = 5;

  ServicesSession(std::string p_baseUrl, ServiceReasons p_reasons);
  ~ServicesSession();
  ServicesSession(const ServicesSession&) = delete;
  ServicesSession& operator=(const ServicesSession&) = delete;

  // The answer's body on a 2xx status; a ServiceCallFailure is thrown otherwise (the service's own
  // reason when its error body carries one). A refused token signs in again once.
  nlohmann::json Call(const std::string& p_method, const std::string& p_path, const nlohmann::json* p_body);

  const std::string& PlayerId() const { return m_playerId; }

 private:
  struct Answer {
    int status = 0;
    std::string body;
  };
  Answer Send(const std::string& p_method, const std::string& p_path, const std::string& p_body, bool p_auth);
  void SignIn();
  [[noreturn]] void FailFrom(const Answer& p_answer) const;

  std::string m_baseUrl;
  ServiceReasons m_reasons;
  std::unique_ptr<httplib::Client> m_client;
  std::string m_token;
  std::string m_playerId;
};

// One worker thread running queued jobs in order. Jobs still queued at destruction run with the
// cancelled flag set, so each still completes once.
class ServiceWorker {
 public:
  using Job = std::function<void(bool p_cancelled)>;
  ServiceWorker();
  ~ServiceWorker();
  void Post(Job p_job);

 private:
  void Run();
  std::mutex m_mutex;
  std::condition_variable m_wake;
  std::deque<Job> m_jobs;
  bool m_stopping = false;
  std::thread m_thread;
};

}  // namespace Zelmor::Services
