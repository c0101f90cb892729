#include "networking/mail/Mailer.h"

#include <stdexcept>
#include <utility>

#include "networking/mail/MailAddress.h"
#include "threading/ZLMThread.h"

namespace Zelmor::Networking::Mail {

Mailer::Mailer(std::string p_smtpHost, std::int32_t p_smtpPort, std::string p_smtpUsername, std::string p_smtpPassword,
               bool p_smtpEnableSsl, std::string p_emailFrom, std::string p_senderDisplayName)
    : m_smtpHost(std::move(p_smtpHost)),
      m_smtpPort(p_smtpPort),
      m_smtpUsername(std::move(p_smtpUsername)),
      m_smtpPassword(std::move(p_smtpPassword)),
      m_smtpEnableSsl(p_smtpEnableSsl),
      m_emailFrom(std::move(p_emailFrom)),
      m_senderDisplayName(std::move(p_senderDisplayName)) {}

void Mailer::SendMail(const std::string& p_recipients, const std::string& /*p_subject*/, const std::string& /*p_body*/,
                      bool /*p_isBodyHtml*/, const std::vector<std::string>& /*p_attachments*/,
                      const std::string& /*p_cc*/, const std::string& /*p_bcc*/, Callback p_callback) {
  if (const auto refusal = MailAddress::Refusal(p_recipients)) throw std::invalid_argument("Recipient refused: " + *refusal);
  Threading::ZLMThread::ExecuteOnMainThread(
      [callback = std::move(p_callback)] {
        if (!callback) return;
        SendCompletedArgs args;
        args.errorMessage = k_noSmtpClient;
        callback(MailerError::Failed, args);
      },
      0.0f, true);
}

}  // namespace Zelmor::Networking::Mail
