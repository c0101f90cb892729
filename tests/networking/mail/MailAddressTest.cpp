#include "networking/mail/MailAddress.h"

#include <gtest/gtest.h>

#include <string>

using Zelmor::Networking::Mail::MailAddress;

namespace {

struct AddressCase {
  std::string address;
  bool valid;
};

}  // namespace

// Addresses end up in the SMTP envelope and headers: anything that could add a recipient or a header
// line is refused, while unusual but real forms pass.
TEST(MailAddressTest, RefusesWhatCouldSmuggleRecipientsOrHeaders) {
  const std::string longLocal(255 - std::string("@b.cd").size(), 'a');
  const AddressCase cases[] = {
      {"me@x.io,victim@y.org", false},
      {"a@b", false},
      {"a b@c.de", false},
      {"a@b.c\r\nBcc: x@y.z", false},
      {"a@b.c\nx", false},
      {std::string("a@b.c\0d", 7), false},
      {"a\t@b.cd", false},
      {"a@b@c.de", false},
      {"<a@b.c>", false},
      {"a;b@c.de", false},
      {"\"a\"@b.cd", false},
      {"ab.cd", false},
      {"", false},
      {longLocal + "@b.cd", false},
      {longLocal.substr(1) + "@b.cd", true},
      {"ann.lee+tag@mail.example.org", true},
      {"a@b.", true},
      {"j\xC3\xB6rg@example.de", true},
      {"x@[192.0.2.1]", true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(MailAddress::IsValid(c.address), c.valid) << c.address;
    EXPECT_EQ(MailAddress::Refusal(c.address).has_value(), !c.valid) << c.address;
  }
}
