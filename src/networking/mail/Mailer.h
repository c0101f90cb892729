#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "common/logging/LogLevel.h"
#include "platform/smtp/MailMessage.h"
#include "platform/smtp/SmtpClient.h"

namespace Zelmor::Threading {
class ThreadRunner;
}

namespace Zelmor::Networking::Mail {

// How long one send may take to connect, and in all.
struct MailerTimeouts {
  std::chrono::milliseconds connect{10000};
  std::chrono::milliseconds send{30000};
};

// Queued SMTP sending. Callers queue a mail with a callback and return at once; the "Mailer Thread"
// runner hands one mail at a time to a blocking SMTP send, then posts the outcome to the main
// thread, so mails leave and callbacks run in queue order, never on the runner.
class Mailer {
 public:
  static constexpr const char* k_tag = "ZLM-Mailer";
  static constexpr const char* k_runnerName = "Mailer Thread";

  enum class MailerError : std::int32_t { Success = 0, Failed = 1 };

  // The outcome of one send; empty texts when there was no error. On failure: the library's error
  // text, the detail it gave, and the SMTP server's reply code as text.
  struct SendCompletedArgs {
    std::string errorMessage;
    std::string innerError;
    std::string innerInnerError;
    int errorCode = 0;
    long smtpReplyCode = 0;
    bool HasError() const { return !errorMessage.empty(); }
  };
  using Callback = std::function<void(MailerError, const SendCompletedArgs&)>;
  using LogFunction = std::function<void(LogLevel, std::string_view p_tag, const std::string& p_text)>;

  using Timeouts = MailerTimeouts;

  Mailer(std::string p_smtpHost, std::int32_t p_smtpPort, std::string p_smtpUsername, std::string p_smtpPassword,
         bool p_smtpEnableSsl, std::string p_emailFrom, std::string p_senderDisplayName, Timeouts p_timeouts = {});
  // Ends the runner. Mails still queued are dropped without callback, one Warning each naming its
  // recipients; the outcome of a mail in flight or already posted reaches no callback either.
  ~Mailer();
  Mailer(const Mailer&) = delete;
  Mailer& operator=(const Mailer&) = delete;

  // Replaces the SMTP client for the mails that follow; the queue is kept.
  void ConfigureSmtp(std::string p_smtpHost, std::int32_t p_smtpPort, std::string p_smtpUsername,
                     std::string p_smtpPassword, bool p_smtpEnableSsl, std::string p_emailFrom,
                     std::string p_senderDisplayName);

  // A mail from the sender of the settings. Blank CC, BCC and attachment entries are skipped. An
  // address the address rule refuses raises std::invalid_argument.
  Smtp::MailMessage PrepareMessage(const std::string& p_recipients, const std::string& p_subject,
                                   const std::vector<std::string>& p_attachments, const std::string& p_cc,
                                   const std::string& p_bcc) const;

  // Each form returns at once (high priority for the first two); the callback may be empty. A
  // refused address raises here, before anything is queued.
  void SendMail(const std::string& p_recipients, const std::string& p_subject, const std::string& p_body,
                bool p_isBodyHtml, const std::vector<std::string>& p_attachments, const std::string& p_cc,
                const std::string& p_bcc, Callback p_callback);
  void SendMail(const std::string& p_recipients, const std::string& p_subject, Smtp::AlternateView p_view,
                const std::vector<std::string>& p_attachments, const std::string& p_cc, const std::string& p_bcc,
                Callback p_callback);
  void SendMail(Smtp::MailMessage p_mail, Callback p_callback);

  // Where the mailer's own lines go; the engine log by default.
  void SetLogFunction(LogFunction p_log);

  std::size_t QueuedCount() const;
  bool IsSending() const;

  std::string SmtpHost() const;
  std::int32_t SmtpPort() const;
  std::string SmtpUsername() const;
  bool SmtpEnableSsl() const;
  std::string EmailFrom() const;
  std::string SenderDisplayName() const;

 private:
  struct WaitingMail {
    Smtp::MailMessage mail;
    Callback callback;
  };
  struct Core;

  static void CheckAddress(const std::string& p_address, const char* p_role);

  std::shared_ptr<Core> m_core;
  std::shared_ptr<Threading::ThreadRunner> m_threadRunner;
};

}  // namespace Zelmor::Networking::Mail
