#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "common/ZelmorBehavior.h"
#include "networking/mail/Mailer.h"

namespace Zelmor::Networking::Mail {

// SMTP settings held by a scene object, with a mailer of its own made from them.
class MailerBehaviour : public ZelmorBehavior {
 public:
  static constexpr const char* k_tag = "ZLM-MailerBehaviour";
  static constexpr const char* k_typeName = "Zelmor.Networking.Mail.MailerBehaviour";
  static constexpr const char* k_messagePlaceholder = "%MESSAGE%";
  static constexpr const char* k_userNamePlaceholder = "%USERNAME%";
  static constexpr const char* k_testSubject = "Test eMail";
  static constexpr const char* k_logoContentId = "logo";

  enum class MailType : std::int32_t { PlainText = 0, HtmlNoTemplate = 1, EmbededTemplate = 2, ExternalTemplate = 3 };

  // E-mail settings.
  std::string SmtpHost;
  std::int32_t SmtpPort = 587;
  std::string SmtpUsername;
  std::string SmtpPassword;
  bool SmtpEnableSsl = true;
  std::string EmailFrom;
  std::string SenderDisplayName;
  MailType TemplateType = MailType::PlainText;  // whether the mail uses an HTML template; read by nothing yet
  std::string HtmlTemplatePath;
  std::string HtmlEmbededTemplate;

  static void RegisterType();

  // After a field changed: the mailer takes the current settings for the mails that follow.
  void OnSettingsChanged();

  // Queued without callback unless one is given; nothing without a mailer.
  void SendMail(const std::string& p_recipients, const std::string& p_subject, const std::string& p_body,
                bool p_isBodyHtml, Mailer::Callback p_callback = nullptr);
  void SendMail(const std::string& p_recipients, const std::string& p_subject, const std::string& p_body,
                bool p_isBodyHtml, const std::vector<std::string>& p_attachments, const std::string& p_cc,
                const std::string& p_bcc, Mailer::Callback p_callback = nullptr);
  // Two views: the plain text, then the HTML.
  void SendMail(const std::string& p_recipients, const std::string& p_subject, const std::string& p_plainText,
                const std::string& p_htmlText, Smtp::MailPriority p_priority, Mailer::Callback p_callback = nullptr);

  // The template at HtmlTemplatePath with every "%MESSAGE%" replaced; std::runtime_error when it
  // cannot be read.
  std::string AddZelmorCharte(const std::string& p_message) const;
  static std::string FillCharte(const std::string& p_templatePath, const std::string& p_message);

  // The fixed test mail: an HTML view with the inline image "logo" (the file, or a small built-in
  // image when the path is empty) and the placeholders, and a plain view; high priority.
  Smtp::MailMessage BuildTestMail(const std::string& p_to, const std::string& p_logoPath) const;
  // The editor action "Send Test Email": the test mail, queued without callback.
  void SendTestEmail(const std::string& p_to, const std::string& p_logoPath);

  Mailer* GetMailer() const { return m_mailer.get(); }

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  std::unique_ptr<Mailer> m_mailer;
};

}  // namespace Zelmor::Networking::Mail
