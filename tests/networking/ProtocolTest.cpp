/*
 * Exercises the registry of message codes: families of named codes go in, and names, counts and
 * per-direction encryption come out. Most tests fill a Protocol of their own, so they can pick the
 * order of registration and the default encryption; the last one uses the process-wide
 * Protocol::Instance(), filled by RegisterProtocols(). Order matters, because the first family to
 * claim a code keeps it and unmarked codes take the default in force when their family goes in.
 * Two small families declared here supply the conflicts, one with another family and one within
 * itself.
 */
#include "networking/Protocol.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>

#include "networking/ProtocolFamilies.h"

using namespace Zelmor::Networking;

namespace ProtocolTestFamilies {

// Claims 48, which ServerBaseProtocol owns, and 999, which nobody else declares.
#define ZLM_TEST_COLLIDING(X) \
  X(Clash, 48)                \
  X(Lonely, 999)
// 999 clashes with nothing, so finding it unsupported later proves that the clash on 48 keeps out
// the whole family and not just that one code.
ZLM_DECLARE_PROTOCOL(CollidingProtocol, "Test.CollidingProtocol", ZLM_TEST_COLLIDING)

#define ZLM_TEST_TWICE(X) \
  X(First, 1000)          \
  X(Again, 1000)
ZLM_DECLARE_PROTOCOL(TwiceProtocol, "Test.TwiceProtocol", ZLM_TEST_TWICE)

}  // namespace ProtocolTestFamilies

using namespace ProtocolTestFamilies;

namespace {
constexpr auto k_nameOnly = OutputLogFormat::MessageName;
constexpr auto k_familyAndName = OutputLogFormat::Protocol | OutputLogFormat::MessageName;
// Turns raw bits into a format, so that a table can list combinations as plain numbers. Going by
// the texts expected below, 1 adds the member name, 2 the family, 4 the family's full name, 8 the
// value and 16 the encryption pair; 19 is 16 + 2 + 1.
OutputLogFormat Format(int p_bits) { return static_cast<OutputLogFormat>(p_bits); }
}  // namespace

TEST(ProtocolTest, RegisteringAFamilyTwiceKeepsOneCopy) {
  Protocol registry;
  registry.AddProtocol<AuthProtocol>();
  registry.AddProtocol<AuthProtocol>();
  EXPECT_EQ(registry.CodeCount(), 10u);
  EXPECT_EQ(registry.RegisteredProtocols().size(), 1u);
  // The whole-registry listing ends every entry with a newline, the last one included, so a second
  // copy of the family would show up as repeated lines.
  EXPECT_EQ(registry.ToLogString(k_familyAndName),
            "AuthProtocol:LogIn\nAuthProtocol:RegisterAccount\nAuthProtocol:PasswordResetCodeRequest\n"
            "AuthProtocol:RequestEmailConfirmCode\nAuthProtocol:ConfirmEmail\nAuthProtocol:GetLoggedInCount\n"
            "AuthProtocol:SetPassword\nAuthProtocol:SetStatus\nAuthProtocol:GetPeerAccountInfo\nAuthProtocol:LogOut\n");
}

TEST(ProtocolTest, AFamilyThatCollidesIsLeftOutWholeAndTheFirstClaimWins) {
  Protocol registry;
  registry.AddProtocol<ServerBaseProtocol>();
  // This form reports the refusal in its return value. The plain AddProtocol() gives no sign of
  // it, which is why the state is read back afterwards.
  EXPECT_FALSE(registry.AddProtocolWithoutConflict<CollidingProtocol>());
  registry.AddProtocol<CollidingProtocol>();  // ignored without a word
  EXPECT_FALSE(registry.AddProtocolWithoutConflict<CollidingProtocol>()) << "a left-out family is tried again";
  EXPECT_FALSE(registry.IsRegistered<CollidingProtocol>());
  EXPECT_EQ(registry.RegisteredProtocols().size(), 1u);
  EXPECT_EQ(registry.ToLogString(999, k_familyAndName), "Unsupported Message Code : 999.");
  EXPECT_EQ(registry.ToLogString(48, k_familyAndName), "ServerBaseProtocol:Ping");

  // Registered first, the other family claims 48 and ServerBaseProtocol is the one left out.
  Protocol other;
  EXPECT_TRUE(other.AddProtocolWithoutConflict<CollidingProtocol>());
  EXPECT_FALSE(other.AddProtocolWithoutConflict<ServerBaseProtocol>());
  EXPECT_EQ(other.ToLogString(48, k_familyAndName), "CollidingProtocol:Clash");
  EXPECT_EQ(other.ToLogString(49, k_nameOnly), "Unsupported Message Code : 49.");
}

TEST(ProtocolTest, AFamilyDeclaringACodeTwiceIsAnErrorAndRegistersNothing) {
  Protocol registry;
  // A duplicate inside one family throws, while a clash between two families is only refused. The
  // count of 0 afterwards shows that First, declared ahead of the duplicate, was not left behind.
  EXPECT_THROW(registry.AddProtocol<TwiceProtocol>(), std::invalid_argument);
  EXPECT_EQ(registry.CodeCount(), 0u);
  EXPECT_FALSE(registry.IsRegistered<TwiceProtocol>());
}

TEST(ProtocolTest, EachDirectionResolvesItsStoredEncryption) {
  Protocol registry;
  registry.AddProtocol<SecurityProtocol>();
  registry.AddProtocol<SpawnerProtocol>();
  registry.AddProtocol<AuthProtocol>();
  // No default is set in this test, so a stored Default resolves to Uncrypted. Codes with two
  // different values, such as 168 with Rsa and Aes, would fail if the two directions were mixed
  // up.
  const struct {
    std::int16_t code;
    Encryption request;
    Encryption response;
  } cases[] = {
      {68, Encryption::Uncrypted, Encryption::Rsa},
      {69, Encryption::Aes, Encryption::Aes},
      {148, Encryption::Aes, Encryption::Uncrypted},  // a stored Default resolves
      {149, Encryption::Uncrypted, Encryption::Uncrypted},
      {168, Encryption::Rsa, Encryption::Aes},
      {170, Encryption::Aes, Encryption::Aes},
      {171, Encryption::Uncrypted, Encryption::Uncrypted},
      {12345, Encryption::Uncrypted, Encryption::Uncrypted},  // unregistered
  };
  for (const auto& c : cases) {
    EXPECT_EQ(registry.GetRequestEncryption(c.code), c.request) << c.code;
    EXPECT_EQ(registry.GetResponseEncryption(c.code), c.response) << c.code;
  }
  // The table keeps Default as Default: only the lookups resolve it.
  EXPECT_EQ(registry.GetDescription(148)->responseEncryption, Encryption::Default);
  // Bit 16 alone leaves out name and value, so the text begins with the blank that sets the
  // encryption part off from whatever precedes it.
  EXPECT_EQ(registry.ToLogString(148, Format(16)), " [request:Aes, response:Default]");
}

TEST(ProtocolTest, DefaultEncryptionNeverReadsAsDefaultAndUnmarkedCodesTakeItAtRegistration) {
  Protocol registry;
  EXPECT_EQ(registry.DefaultEncryption(), Encryption::Uncrypted);
  // Default cannot resolve to itself, so setting it reads back as Uncrypted.
  registry.SetDefaultEncryption(Encryption::Default);
  EXPECT_EQ(registry.DefaultEncryption(), Encryption::Uncrypted);

  registry.SetDefaultEncryption(Encryption::Aes);
  registry.AddProtocol<ServerBaseProtocol>();
  // The default changes after registration on purpose. Code 48 was stored as Aes and keeps it,
  // while the unregistered 12345 is resolved at lookup and follows the new value.
  registry.SetDefaultEncryption(Encryption::Uncrypted);
  EXPECT_EQ(registry.GetRequestEncryption(48), Encryption::Aes) << "stored when the family was registered";
  EXPECT_EQ(registry.GetRequestEncryption(12345), Encryption::Uncrypted);
}

TEST(ProtocolTest, CodesAreNamedWithTheAskedParts) {
  Protocol registry;
  registry.AddProtocol<AuthProtocol>();
  registry.AddProtocol<SpawnerProtocol>();
  registry.AddProtocol<TarvoUserProtocol>();
  registry.AddProtocol<SarnicUserProtocol>();
  // The parts come in a fixed order: family with its colon, name, value, encryption. Each brings
  // its own separator, so format 8 alone starts with a blank and format 4 alone ends in a colon.
  // An unknown code gives the same refusal text under formats 3 and 1.
  const struct {
    std::int16_t code;
    int format;
    const char* expected;
  } cases[] = {
      {168, 19, "AuthProtocol:LogIn [request:Rsa, response:Aes]"},
      {168, 1, "LogIn"},
      {168, 3, "AuthProtocol:LogIn"},
      {168, 6, "Zelmor.Networking.AuthProtocol:"},  // the full name replaces the short one
      {149, 8, " = 149"},
      {148, 16, " [request:Aes, response:Default]"},
      {175, 31, "Zelmor.Networking.AuthProtocol:SetStatus = 175 [request:Uncrypted, response:Uncrypted]"},
      {550, 4, "Tarvo.TarvoUserProtocol:"},
      {600, 5, "Sarnic.SarnicUserProtocol:GetUserAvatar"},
      {1000, 3, "Unsupported Message Code : 1000."},
      {-3, 1, "Unsupported Message Code : -3."},
  };
  for (const auto& c : cases) EXPECT_EQ(registry.ToLogString(c.code, Format(c.format)), c.expected) << c.code;
}

TEST(ProtocolTest, MarkersAreReadPerMember) {
  // Reads the marker from the family type by member name, with no registry involved. Default
  // therefore comes back unresolved for RegisterSpawner.
  EXPECT_EQ(Protocol::GetEncryptionType<AuthProtocol>("LogIn"),
            EncryptionTypeAttribute(Encryption::Rsa, Encryption::Aes));
  EXPECT_EQ(Protocol::GetEncryptionType<SpawnerProtocol>("RegisterSpawner"),
            EncryptionTypeAttribute(Encryption::Aes, Encryption::Default));
  // An empty result covers two cases that the caller cannot tell apart: a member without a marker
  // and a name that does not exist.
  EXPECT_FALSE(Protocol::GetEncryptionType<AuthProtocol>("SetStatus").has_value());
  EXPECT_FALSE(Protocol::GetEncryptionType<AuthProtocol>("NoSuchMember").has_value());
}

TEST(ProtocolTest, TheStartUpListRegistersEveryFamilyWithOnlyTheSevenMarkedCodesEncrypted) {
  RegisterProtocols();
  // The instance is shared with other tests of the program that also call this, so a repeat must
  // leave the counts below unchanged.
  RegisterProtocols();
  const Protocol& registry = Protocol::Instance();
  EXPECT_EQ(registry.RegisteredProtocols().size(), 15u);
  EXPECT_EQ(registry.CodeCount(), 62u);

  const struct {
    std::int16_t code;
    Encryption request;
    Encryption response;
  } marked[] = {
      {68, Encryption::Uncrypted, Encryption::Rsa}, {69, Encryption::Aes, Encryption::Aes},
      {148, Encryption::Aes, Encryption::Default},  {168, Encryption::Rsa, Encryption::Aes},
      {169, Encryption::Rsa, Encryption::Aes},      {170, Encryption::Aes, Encryption::Aes},
      {174, Encryption::Rsa, Encryption::Aes},
  };
  const std::string listing = registry.ToLogString(OutputLogFormat::MessageValue);
  int lines = 0;
  for (std::size_t at = listing.find('\n'); at != std::string::npos; at = listing.find('\n', at + 1)) ++lines;
  EXPECT_EQ(lines, 62);
  // The counter is an int because a std::int16_t could never exceed 32767 and the loop would not
  // end. Sweeping the full range also catches an encrypted code that the table does not list.
  for (int code = -32768; code <= 32767; ++code) {
    const auto description = registry.GetDescription(static_cast<std::int16_t>(code));
    if (!description) continue;
    // A registered code absent from the table must be Uncrypted both ways. The stored values are
    // compared, hence Default for 148. This relies on the shared instance still having its initial
    // default when the families first went in.
    const auto* mark =
        std::find_if(std::begin(marked), std::end(marked), [&](const auto& m) { return m.code == code; });
    const Encryption request = mark != std::end(marked) ? mark->request : Encryption::Uncrypted;
    const Encryption response = mark != std::end(marked) ? mark->response : Encryption::Uncrypted;
    EXPECT_EQ(description->requestEncryption, request) << code;
    EXPECT_EQ(description->responseEncryption, response) << code;
  }
  EXPECT_EQ(registry.ToLogString(900, k_familyAndName), "UdpLobbyProtocol:PlayerLobbyID");
  EXPECT_EQ(registry.ToLogString(555, k_familyAndName), "TarvoUserProtocol:EloScoreUpdated");
  EXPECT_EQ(registry.ToLogString(701, k_familyAndName), "SarnicStatisticsProtocol:GetPlayerStats");
  // Holds only while nothing else in the program has added that family to the shared instance.
  EXPECT_EQ(registry.ToLogString(500, k_nameOnly), "Unsupported Message Code : 500.")
      << "the in-match family joins later";
}
