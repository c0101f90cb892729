// When a log-in may go without TLS: only to a host that cannot leave this machine.

#include "platform/smtp/SmtpClient.h"

#include <gtest/gtest.h>

#include <string>

#include "server/mail/SmtpFixture.h"

namespace Zelmor::Smtp {
namespace {

constexpr const char* k_refusal = "SMTP credentials are never sent without TLS.";

MailMessage OneMail() {
  MailMessage mail;
  mail.fromAddress = "noreply@zelmor.test";
  mail.to = {"player@example.test"};
  mail.subject = "s";
  return mail;
}

// A refused case must fail before any connection: a name that only looks like loopback would
// otherwise take the password in the clear. Hosts that pass are loopback on a closed port, so they
// fail later, at the connection, with another error.
TEST(SmtpClientTest, LogInWithoutTlsIsRefusedUnlessTheHostIsLoopback) {
  const auto closedPort = ZlmTest::SmtpFixture::ClosedPort();
  struct Case {
    const char* host;
    bool enableSsl;
    const char* username;
    bool refused;
  };
  const Case cases[] = {
      {"mail.example.invalid", false, "mailer", true},
      {"smtp://mail.example.invalid", false, "mailer", true},
      {"127.0.0.1.example.invalid", false, "mailer", true},
      {"localhost.example.invalid", false, "mailer", true},
      {"127.0.0.1@127.0.0.2", false, "mailer", true},  // userinfo: the session would go to the second host
      {"127.0.0.1", false, "mailer", false},
      {"127.0.0.2", false, "mailer", false},
      {"localhost", false, "mailer", false},
      {"[::1]", false, "mailer", false},
      {"127.0.0.1", false, "", false},  // no log-in: nothing to protect
      {"127.0.0.1", true, "mailer", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.host);
    SmtpSettings settings;
    settings.host = c.host;
    settings.port = closedPort;
    settings.username = c.username;
    settings.password = "s3cret";
    settings.enableSsl = c.enableSsl;
    settings.connectTimeout = std::chrono::milliseconds(2000);
    const SendResult result = SmtpClient(settings).Send(OneMail());
    EXPECT_FALSE(result.ok);
    if (c.refused) {
      EXPECT_EQ(result.errorMessage, k_refusal);
      EXPECT_EQ(result.errorCode, -1);  // our own refusal, not the library's
    } else {
      EXPECT_NE(result.errorMessage, k_refusal);
      EXPECT_GT(result.errorCode, 0);  // the library's connection error
    }
  }
}

}  // namespace
}  // namespace Zelmor::Smtp
