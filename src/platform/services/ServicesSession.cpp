#include "platform/services/ServicesSession.h"

#include <httplib.h>

#include <fmt/format.h>

#include <chrono>

#include "platform/engine/Log.h"

namespace Zelmor::Services {

ServicesSession::ServicesSession(std::string p_baseUrl, ServiceReasons p_reasons)
    : m_baseUrl(std::move(p_baseUrl)), m_reasons(p_reasons) {}

ServicesSession::~ServicesSession() = default;

ServicesSession::Answer ServicesSession::Send(const std::string& p_method, const std::string& p_path,
                                              const std::string& p_body, bool p_auth) {
  if (!m_client) {
    m_client = std::make_unique<httplib::Client>(m_baseUrl);
    if (!m_client->is_valid()) {
      m_client.reset();
      throw ServiceCallFailure{m_reasons.unknown, "not a services address: " + m_baseUrl};
    }
    m_client->set_tcp_nodelay(true);
    m_client->set_connection_timeout(k_connectTimeoutSeconds, 0);
    m_client->set_read_timeout(k_readTimeoutSeconds, 0);
    m_client->set_write_timeout(k_readTimeoutSeconds, 0);
  }
  httplib::Headers headers;
  if (p_auth) headers.emplace("Authorization", "Bearer " + m_token);
  const auto started = std::chrono::steady_clock::now();
  const char* type = "application/json";
  httplib::Result result = [&] {
    if (p_method == "GET") return m_client->Get(p_path, headers);
    if (p_method == "POST") return m_client->Post(p_path, headers, p_body, type);
    if (p_method == "PATCH") return m_client->Patch(p_path, headers, p_body, type);
    if (p_method == "DELETE") return m_client->Delete(p_path, headers, p_body, type);
    throw ServiceCallFailure{m_reasons.unknown, "unsupported method " + p_method};
  }();
  if (!result) {
    const httplib::Error error = result.error();
    const auto waited = std::chrono::steady_clock::now() - started;
    // A read that fails after the whole read time-out is the time-out; sooner, the peer went away.
    const bool timedOut =
        error == httplib::Error::ConnectionTimeout ||
        (error == httplib::Error::Read && waited >= std::chrono::milliseconds(k_readTimeoutSeconds * 1000 - 250));
    m_client.reset();  // the connection is in an unknown state
    throw ServiceCallFailure{timedOut ? m_reasons.timeout : m_reasons.unknown,
                             "services at " + m_baseUrl + ": " + httplib::to_string(error)};
  }
  return Answer{result->status, result->body};
}

void ServicesSession::FailFrom(const Answer& p_answer) const {
  const nlohmann::json body = nlohmann::json::parse(p_answer.body, nullptr, false);
  if (body.is_object() && body.contains("reason") && body["reason"].is_number_integer()) {
    const std::string message = body.contains("message") && body["message"].is_string()
                                    ? body["message"].get<std::string>()
                                    : "HTTP " + std::to_string(p_answer.status);
    throw ServiceCallFailure{body["reason"].get<int>(), message};
  }
  throw ServiceCallFailure{m_reasons.unknown, "unreadable answer, HTTP " + std::to_string(p_answer.status)};
}

void ServicesSession::Configure(std::string p_environment, std::shared_ptr<IDeviceCredentialStore> p_credentials) {
  m_environment = std::move(p_environment);
  m_credentials = std::move(p_credentials);
}

nlohmann::json ServicesSession::Unauthenticated(const std::string& p_method, const std::string& p_path) {
  const Answer answer = Send(p_method, p_path, std::string(), false);
  if (answer.status / 100 != 2) FailFrom(answer);
  nlohmann::json parsed = nlohmann::json::parse(answer.body, nullptr, false);
  if (parsed.is_discarded()) throw ServiceCallFailure{m_reasons.unknown, "unreadable answer"};
  return parsed;
}

std::string ServicesSession::PlayerId() const {
  std::lock_guard lock(m_stateMutex);
  return m_playerId;
}

bool ServicesSession::IsSignedIn() const {
  std::lock_guard lock(m_stateMutex);
  return !m_playerId.empty() && std::chrono::steady_clock::now() < m_expires;
}

void ServicesSession::SignIn() {
  static constexpr const char* k_tag = "ZLM-Services";
  nlohmann::json request = {{"environment", m_environment}};
  const std::optional<DeviceCredential> stored = m_credentials ? m_credentials->Load() : std::nullopt;
  if (stored) {
    request["deviceId"] = stored->deviceId;
    request["deviceSecret"] = stored->deviceSecret;
  }
  Answer answer = Send("POST", "/v1/auth/anonymous", request.dump(), false);
  if (answer.status == 401 && stored) {
    Engine::Log::Warning(fmt::format("<{}> the services refused this device's credential; signing up anew", k_tag));
    m_credentials->Discard();
    request.erase("deviceId");
    request.erase("deviceSecret");
    answer = Send("POST", "/v1/auth/anonymous", request.dump(), false);
  }
  if (answer.status / 100 != 2) FailFrom(answer);
  const nlohmann::json body = nlohmann::json::parse(answer.body, nullptr, false);
  if (!body.is_object() || !body.contains("sessionToken") || !body["sessionToken"].is_string() ||
      !body.contains("playerId") || !body["playerId"].is_string())
    throw ServiceCallFailure{m_reasons.unknown, "unreadable sign-in answer"};
  if (m_credentials && body.contains("deviceId") && body["deviceId"].is_string() && body.contains("deviceSecret") &&
      body["deviceSecret"].is_string())
    m_credentials->Save(DeviceCredential{body["deviceId"].get<std::string>(), body["deviceSecret"].get<std::string>()});
  const int expiresIn =
      body.contains("expiresIn") && body["expiresIn"].is_number_integer() ? body["expiresIn"].get<int>() : 0;
  m_token = body["sessionToken"].get<std::string>();
  std::lock_guard lock(m_stateMutex);
  m_playerId = body["playerId"].get<std::string>();
  m_expires = std::chrono::steady_clock::now() + std::chrono::seconds(expiresIn);
}

nlohmann::json ServicesSession::Call(const std::string& p_method, const std::string& p_path,
                                     const nlohmann::json* p_body) {
  const std::string body = p_body ? p_body->dump() : std::string();
  bool signedInNow = false;
  if (m_token.empty()) {
    SignIn();
    signedInNow = true;
  }
  Answer answer = Send(p_method, p_path, body, true);
  if (answer.status == 401 && !signedInNow) {
    SignIn();
    answer = Send(p_method, p_path, body, true);
  }
  if (answer.status / 100 != 2) FailFrom(answer);
  if (answer.body.empty()) return nlohmann::json::object();
  nlohmann::json parsed = nlohmann::json::parse(answer.body, nullptr, false);
  if (parsed.is_discarded()) throw ServiceCallFailure{m_reasons.unknown, "unreadable answer"};
  return parsed;
}

ServiceWorker::ServiceWorker() : m_thread([this] { Run(); }) {}

ServiceWorker::~ServiceWorker() {
  {
    std::lock_guard lock(m_mutex);
    m_stopping = true;
  }
  m_wake.notify_all();
  m_thread.join();
}

void ServiceWorker::Post(Job p_job) {
  {
    std::lock_guard lock(m_mutex);
    if (!m_stopping) {
      m_jobs.push_back(std::move(p_job));
      m_wake.notify_one();
      return;
    }
  }
  p_job(true);
}

void ServiceWorker::Run() {
  std::unique_lock lock(m_mutex);
  for (;;) {
    m_wake.wait(lock, [this] { return m_stopping || !m_jobs.empty(); });
    if (m_jobs.empty()) return;
    Job job = std::move(m_jobs.front());
    m_jobs.pop_front();
    const bool cancelled = m_stopping;
    lock.unlock();
    job(cancelled);
    lock.lock();
  }
}

}  // namespace Zelmor::Services
