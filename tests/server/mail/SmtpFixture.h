#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace ZlmTest {

// The test SMTP server (smtp_fixture.py) on 127.0.0.1 and a port it picked: STARTTLS required, AUTH
// over TLS for one user, each accepted message appended to a JSON-lines file. The constructor
// returns once it listens; the destructor kills it by pid, so a failing test leaves nothing behind.
class SmtpFixture {
 public:
  static constexpr const char* k_user = "mailer";
  static constexpr const char* k_password = "s3cret-smtp-pass";

  // p_certDir holds the CA and server certificate, made there on first use.
  explicit SmtpFixture(const std::string& p_certDir = TrustedCertDir());
  ~SmtpFixture();
  SmtpFixture(const SmtpFixture&) = delete;
  SmtpFixture& operator=(const SmtpFixture&) = delete;

  std::uint16_t Port() const { return m_port; }
  pid_t Pid() const { return m_pid; }
  void Stop();

  // The messages received so far, in order.
  std::vector<nlohmann::json> Mails() const;
  // Waits until at least p_count messages arrived; false when the time ran out.
  bool WaitForMails(std::size_t p_count, std::chrono::milliseconds p_limit = std::chrono::milliseconds(15000)) const;

  // This test process's own directories; the trusted one's CA is what the mailer is told to trust.
  static std::string TrustedCertDir();
  static std::string UntrustedCertDir();
  static std::string ScriptPath();
  // Makes the trusted CA and points ZLM_SMTP_CA_FILE at it. Call before any mailer or thread exists.
  static void TrustTestCa();

  // A port on 127.0.0.1 where nothing listens.
  static std::uint16_t ClosedPort();
  // A socket that listens on 127.0.0.1 but never accepts, so a client connects and is never greeted.
  class SilentListener {
   public:
    SilentListener();
    ~SilentListener();
    SilentListener(const SilentListener&) = delete;
    SilentListener& operator=(const SilentListener&) = delete;
    std::uint16_t Port() const { return m_port; }

   private:
    int m_socket = -1;
    std::uint16_t m_port = 0;
  };

  // Field of a received message: the first value of a header, "" when absent.
  static std::string Header(const nlohmann::json& p_mail, const std::string& p_lowerName);

 private:
  std::string m_mailsPath;
  pid_t m_pid = -1;
  std::uint16_t m_port = 0;
};

}  // namespace ZlmTest
