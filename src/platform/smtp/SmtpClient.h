#pragma once

#include <chrono>
#include <cstdint>
#include <string>

#include "platform/smtp/MailMessage.h"

namespace Zelmor::Smtp {

struct SmtpSettings {
  std::string host;  // "name", or "smtps://name" for implicit TLS on any port
  std::int32_t port = 587;
  std::string username;  // empty: no AUTH
  std::string password;
  // STARTTLS required on smtp://; port 465 (or an smtps:// host) uses implicit TLS instead.
  bool enableSsl = true;
  std::chrono::milliseconds connectTimeout{10000};
  std::chrono::milliseconds sendTimeout{30000};
};

// How one send ended. On failure: the library's text for its error code, the detail of its error
// buffer, and the SMTP server's last reply code (0 when it gave none).
struct SendResult {
  bool ok = false;
  int errorCode = 0;
  std::string errorMessage;
  std::string errorDetail;
  long smtpReplyCode = 0;
};

// A blocking SMTP submission client. The server's certificate is checked (peer and host name)
// against the system bundle, plus the CA file named by ZLM_SMTP_CA_FILE when that is set. Each
// Send opens its own connection, so one client may serve one thread at a time; the object itself
// keeps only settings.
class SmtpClient {
 public:
  static constexpr const char* k_caFileVariable = "ZLM_SMTP_CA_FILE";
  static constexpr const char* k_noHost = "No SMTP host configured.";

  explicit SmtpClient(SmtpSettings p_settings);

  const SmtpSettings& Settings() const { return m_settings; }

  // Sends the mail and returns once the server accepted or refused it, or a time-out ran out.
  SendResult Send(const MailMessage& p_mail) const;

  // The URL a send connects to, e.g. "smtp://host:587" or "smtps://host:465".
  std::string Url() const;
  bool UsesImplicitTls() const;

  // RFC 2047 "B" encoded-words for text with bytes outside printable ASCII; printable ASCII as it
  // stands. CR and LF become blanks, so no text can start a header of its own.
  static std::string EncodeHeaderText(const std::string& p_text);
  // "Display Name <addr>", the name quoted or encoded as needed; the bare address without a name.
  static std::string FormatAddress(const std::string& p_address, const std::string& p_displayName);

 private:
  SmtpSettings m_settings;
  std::string m_caFile;
};

}  // namespace Zelmor::Smtp
