#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace Zelmor::Networking::Mail {

// Queued mail sending for the account mails. This build has no SMTP client yet: every mail reports
// Failed to its callback on the main thread, so the requests that wait for a mail answer their
// mailing error instead of hanging.
class Mailer {
 public:
  static constexpr const char* k_tag = "ZLM-Mailer";
  static constexpr const char* k_noSmtpClient = "No SMTP client in this build.";

  enum class MailerError : std::int32_t { Success = 0, Failed = 1 };

  // The outcome of one send; empty texts when there was no error.
  struct SendCompletedArgs {
    std::string errorMessage;
    std::string innerError;
    std::string innerInnerError;
    bool HasError() const { return !errorMessage.empty(); }
  };
  using Callback = std::function<void(MailerError, const SendCompletedArgs&)>;

  Mailer(std::string p_smtpHost, std::int32_t p_smtpPort, std::string p_smtpUsername, std::string p_smtpPassword,
         bool p_smtpEnableSsl, std::string p_emailFrom, std::string p_senderDisplayName);

  // Returns at once; the callback (may be empty) runs later on the main thread. A recipient that the
  // address rule refuses raises std::invalid_argument here, before anything is queued.
  void SendMail(const std::string& p_recipients, const std::string& p_subject, const std::string& p_body,
                bool p_isBodyHtml, const std::vector<std::string>& p_attachments, const std::string& p_cc,
                const std::string& p_bcc, Callback p_callback);

  const std::string& SmtpHost() const { return m_smtpHost; }
  std::int32_t SmtpPort() const { return m_smtpPort; }
  const std::string& SmtpUsername() const { return m_smtpUsername; }
  bool SmtpEnableSsl() const { return m_smtpEnableSsl; }
  const std::string& EmailFrom() const { return m_emailFrom; }
  const std::string& SenderDisplayName() const { return m_senderDisplayName; }

 private:
  std::string m_smtpHost;
  std::int32_t m_smtpPort;
  std::string m_smtpUsername;
  [[maybe_unused]] std::string m_smtpPassword;
  bool m_smtpEnableSsl;
  std::string m_emailFrom;
  std::string m_senderDisplayName;
};

}  // namespace Zelmor::Networking::Mail
