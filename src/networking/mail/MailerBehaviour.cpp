#include "networking/mail/MailerBehaviour.h"

#include <fstream>
#include <iterator>
#include <stdexcept>
#include <utility>

#include "platform/engine/FieldList.h"

namespace Zelmor::Networking::Mail {

namespace {

// An 8 x 8 orange square, so the test mail has an inline image without any file.
constexpr unsigned char k_builtInLogo[] = {
    0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44, 0x52, 0x00, 0x00, 0x00,
    0x08, 0x00, 0x00, 0x00, 0x08, 0x08, 0x02, 0x00, 0x00, 0x00, 0x4b, 0x6d, 0x29, 0xdc, 0x00, 0x00, 0x00, 0x11, 0x49,
    0x44, 0x41, 0x54, 0x78, 0xda, 0x63, 0xf8, 0xdf, 0xc0, 0x80, 0x15, 0x31, 0x0c, 0x2d, 0x09, 0x00, 0xa9, 0xb3, 0x5f,
    0xc1, 0x33, 0xe8, 0xa0, 0xc8, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};

constexpr const char* k_testHtml =
    "<html><body><p><img src=\"cid:logo\" alt=\"logo\"/></p><h1>Bonjour %USERNAME%,</h1><p>%MESSAGE%</p>"
    "<p>Test eMail.</p></body></html>";
constexpr const char* k_testPlain = "Bonjour %USERNAME%,\r\n\r\n%MESSAGE%\r\n\r\nTest eMail.\r\n";

}  // namespace

void MailerBehaviour::RegisterType() { Engine::TypeRegistry::Register<MailerBehaviour>(k_typeName); }

void MailerBehaviour::Awake() {
  m_mailer = std::make_unique<Mailer>(SmtpHost, SmtpPort, SmtpUsername, SmtpPassword, SmtpEnableSsl, EmailFrom,
                                      SenderDisplayName);
}

void MailerBehaviour::OnDestroy() { m_mailer.reset(); }

void MailerBehaviour::OnSettingsChanged() {
  if (m_mailer)
    m_mailer->ConfigureSmtp(SmtpHost, SmtpPort, SmtpUsername, SmtpPassword, SmtpEnableSsl, EmailFrom,
                            SenderDisplayName);
}

void MailerBehaviour::SendMail(const std::string& p_recipients, const std::string& p_subject, const std::string& p_body,
                               bool p_isBodyHtml, Mailer::Callback p_callback) {
  SendMail(p_recipients, p_subject, p_body, p_isBodyHtml, {}, "", "", std::move(p_callback));
}

void MailerBehaviour::SendMail(const std::string& p_recipients, const std::string& p_subject, const std::string& p_body,
                               bool p_isBodyHtml, const std::vector<std::string>& p_attachments,
                               const std::string& p_cc, const std::string& p_bcc, Mailer::Callback p_callback) {
  if (m_mailer)
    m_mailer->SendMail(p_recipients, p_subject, p_body, p_isBodyHtml, p_attachments, p_cc, p_bcc,
                       std::move(p_callback));
}

void MailerBehaviour::SendMail(const std::string& p_recipients, const std::string& p_subject,
                               const std::string& p_plainText, const std::string& p_htmlText,
                               Smtp::MailPriority p_priority, Mailer::Callback p_callback) {
  if (!m_mailer) return;
  Smtp::MailMessage mail = m_mailer->PrepareMessage(p_recipients, p_subject, {}, "", "");
  mail.alternateViews.push_back({"text/plain", p_plainText, {}});
  mail.alternateViews.push_back({"text/html", p_htmlText, {}});
  mail.priority = p_priority;
  m_mailer->SendMail(std::move(mail), std::move(p_callback));
}

std::string MailerBehaviour::FillCharte(const std::string& p_templatePath, const std::string& p_message) {
  std::ifstream in(p_templatePath, std::ios::binary);
  if (!in) throw std::runtime_error("Cannot read the mail template '" + p_templatePath + "'.");
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) throw std::runtime_error("Cannot read the mail template '" + p_templatePath + "'.");
  const std::string placeholder = k_messagePlaceholder;
  for (auto at = text.find(placeholder); at != std::string::npos; at = text.find(placeholder, at + p_message.size()))
    text.replace(at, placeholder.size(), p_message);
  return text;
}

std::string MailerBehaviour::AddZelmorCharte(const std::string& p_message) const {
  return FillCharte(HtmlTemplatePath, p_message);
}

Smtp::MailMessage MailerBehaviour::BuildTestMail(const std::string& p_to, const std::string& p_logoPath) const {
  if (!m_mailer) throw std::logic_error("No mailer.");
  Smtp::MailMessage mail = m_mailer->PrepareMessage(p_to, k_testSubject, {}, "", "");
  Smtp::LinkedResource logo;
  logo.contentId = k_logoContentId;
  logo.contentType = "image/png";
  logo.filePath = p_logoPath;
  if (p_logoPath.empty()) logo.data.assign(std::begin(k_builtInLogo), std::end(k_builtInLogo));
  mail.alternateViews.push_back({"text/html", k_testHtml, {logo}});
  mail.alternateViews.push_back({"text/plain", k_testPlain, {}});
  mail.priority = Smtp::MailPriority::High;
  return mail;
}

void MailerBehaviour::SendTestEmail(const std::string& p_to, const std::string& p_logoPath) {
  if (m_mailer) m_mailer->SendMail(BuildTestMail(p_to, p_logoPath), nullptr);
}

}  // namespace Zelmor::Networking::Mail
