/*
 * Checks the static functions of Security: the AES payload format, the salt used in key
 * derivation, the stored password text and some byte helpers. Good payloads come from a data file,
 * while bad ones are built by hand around the parts of a good one and must raise an exception.
 * Password checks return false for unusable text instead. The salt is shared by all calls, so it
 * has to be set before a key is derived, and the fixture puts the default back after each test.
 */
#include "networking/security/Security.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "common/Guard.h"
#include "io/IOExceptions.h"
#include "io/toml/TomlConfiguration.h"
#include "platform/crypto/Base64.h"
#include "platform/crypto/Crypto.h"
#include "support/Hex.h"
#include "support/TempFolder.h"

using namespace Zelmor;
using namespace Zelmor::Networking;
using Crypto::Bytes;
using ZelmorTest::BytesOf;
using ZelmorTest::FromHex;
using ZelmorTest::ToHex;

namespace {

// The fields stand in the order of the six columns in the data file, because PayloadRows fills
// them by position. The first two are plain text, the other four are hex in the file.
struct PayloadRow {
  std::string salt, keyText;
  Bytes iv, plain, key, payload;
};

// Empty parts in the middle are kept, but getline yields nothing after a final separator: "a||b"
// gives three parts and "a|b|" gives two.
std::vector<std::string> Split(const std::string& p_line, char p_separator) {
  std::vector<std::string> parts;
  std::stringstream stream(p_line);
  std::string part;
  while (std::getline(stream, part, p_separator)) parts.push_back(part);
  return parts;
}

// Made by tests/data/security/make_aes_payload_fixture.sh with the openssl tool alone.
std::vector<PayloadRow> PayloadRows() {
  // A file that cannot be opened gives no lines and so an empty result. The check for three rows
  // in the test turns that into a failure.
  std::ifstream file(std::string(ZLM_TEST_DATA_DIR) + "/security/aes_payload_fixture.txt");
  std::vector<PayloadRow> rows;
  for (std::string line; std::getline(file, line);) {
    const auto p = Split(line, '|');
    // Skips lines that do not have six columns, which also keeps the indexes below in range.
    if (p.size() != 6) continue;
    rows.push_back({p[0], p[1], FromHex(p[2]), FromHex(p[3]), FromHex(p[4]), FromHex(p[5])});
  }
  return rows;
}

// Builds the inner length of an AES payload: 13 becomes 00 00 00 0d. Going through the unsigned
// type makes -1 come out as ff ff ff ff.
Bytes BigEndian(std::int32_t p_value) {
  const auto v = static_cast<std::uint32_t>(p_value);
  return {static_cast<std::uint8_t>(v >> 24), static_cast<std::uint8_t>(v >> 16), static_cast<std::uint8_t>(v >> 8),
          static_cast<std::uint8_t>(v)};
}

Bytes Concat(std::initializer_list<Bytes> p_parts) {
  Bytes out;
  for (const auto& part : p_parts) out.insert(out.end(), part.begin(), part.end());
  return out;
}

// The same bytes with the unused low bits of the last Base64 character set: a lenient decoder reads
// it as the same value.
std::string NonCanonical(std::string p_text) {
  static const std::string k_alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  // The text has to end in '=' padding. With one '=', the last character carries 4 bits of data
  // and 2 unused ones, which are 0 in canonical text, so setting the lowest bit gives another text
  // for the same bytes. Without padding the same step would change the data.
  const std::size_t last = p_text.find_last_not_of('=');
  p_text[last] = k_alphabet[k_alphabet.find(p_text[last]) | 1];
  return p_text;
}

class SecurityTest : public ::testing::Test {
 protected:
  // Runs after a failed ASSERT too, so a salt set in one test does not alter the keys derived in
  // the next.
  void TearDown() override { Security::SetSalt(Security::k_defaultSalt); }
};

}  // namespace

TEST_F(SecurityTest, AesPayloadsMatchTheIndependentFixture) {
  const auto rows = PayloadRows();
  ASSERT_EQ(rows.size(), 3u);
  for (const auto& row : rows) {
    // Has to come before the derivation, since the salt goes into the key. The calls with keyText
    // below derive it again and need the same salt.
    Security::SetSalt(row.salt);
    const AesPayloadKey key = Security::DeriveAesKey(row.keyText);
    EXPECT_EQ(ToHex(key), ToHex(row.key)) << row.keyText;
    EXPECT_EQ(Security::DecryptAES(row.payload, row.keyText), row.plain) << row.keyText;
    EXPECT_EQ(Security::DecryptAES(row.payload, key), row.plain);

    // What we write has the fixture's layout: decrypting it by hand with the fixture's key gives the
    // big-endian length and the plaintext.
    const Bytes mine = Security::EncryptAES(row.plain, row.keyText);
    ASSERT_GE(mine.size(), 20u);
    // Only the sizes can be compared, as the bytes differ with the IV chosen for each encryption.
    EXPECT_EQ(mine.size(), row.payload.size());
    EXPECT_EQ(ToHex(std::span(mine).first(4)), "10000000");
    // Bytes 4 to 19 are the IV and the rest is ciphertext. Decrypting with the key from the file,
    // and not with the derived one, keeps this check apart from DeriveAesKey.
    const Bytes inner = Crypto::AesCbcDecrypt(row.key, std::span(mine).subspan(4, 16), std::span(mine).subspan(20));
    EXPECT_EQ(inner, Concat({BigEndian(static_cast<std::int32_t>(row.plain.size())), row.plain}));
  }
}

TEST_F(SecurityTest, AesPayloadSizesAndFreshIv) {
  const std::string keyText = "0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef";
  const AesPayloadKey key = Security::DeriveAesKey(keyText);
  // The size is 20 + the padded length of 4 + plain, and padding adds at least one byte. 11 bytes
  // make 15 and fit one block, giving 36; 12 make exactly 16 and need a second block, giving 52.
  const std::vector<std::pair<std::size_t, std::size_t>> sizes = {{1, 36}, {11, 36}, {12, 52}, {27, 52}, {28, 68}};
  for (const auto& [plain, payload] : sizes) {
    EXPECT_EQ(Security::EncryptAES(Bytes(plain, 7), key).size(), payload) << plain;
  }
  const Bytes data = BytesOf("twelve bytes");
  const Bytes a = Security::EncryptAES(data, key);
  const Bytes b = Security::EncryptAES(data, key);
  // The same data and key twice must still give different IVs, and through them different
  // payloads.
  EXPECT_NE(ToHex(std::span(a).subspan(4, 16)), ToHex(std::span(b).subspan(4, 16)));
  EXPECT_NE(a, b);
  EXPECT_EQ(Security::DecryptAES(a, keyText), data);
}

TEST_F(SecurityTest, MalformedAesPayloadsAreRefused) {
  const std::string keyText = "3f2a9c41";
  const AesPayloadKey key = Security::DeriveAesKey(keyText);
  const Bytes iv = FromHex("000102030405060708090a0b0c0d0e0f");
  const Bytes good = Security::EncryptAES(BytesOf("twelve bytes"), key);
  const Bytes cipher(good.begin() + 20, good.end());
  // Writes the claimed IV length little-endian and then p_ivBytes bytes, which need not agree with
  // it. The ciphertext behind it is intact.
  auto withIvLength = [&](std::int32_t p_length, std::size_t p_ivBytes) {
    const auto v = static_cast<std::uint32_t>(p_length);
    Bytes header{static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8), static_cast<std::uint8_t>(v >> 16),
                 static_cast<std::uint8_t>(v >> 24)};
    return Concat({header, Bytes(p_ivBytes, 1), cipher});
  };
  // Wraps any inner bytes in a correct header, IV and padding, so that a refusal can come from the
  // inner length alone.
  auto innerPayload = [&](const Bytes& p_inner) {
    return Concat({FromHex("10000000"), iv, Crypto::AesCbcEncrypt(key, iv, p_inner)});
  };
  Bytes badPadding = good;
  badPadding[20 + 15] ^= 0x10;  // turns the last padding byte of the full padding block into 0
  struct Case {
    const char* name;
    Bytes payload;
    const char* text;  // expected error text, or null for any refusal
  };
  // The IV length rows cover both a wrong size that can be read and sizes that cannot: 2^31-1 is
  // claimed while 16 + 32 bytes follow. The cut rows keep 4 + 10 bytes, the header and IV alone,
  // or 31 of the 32 ciphertext bytes.
  const std::vector<Case> cases = {
      {"IV length 15", withIvLength(15, 15), nullptr},
      {"IV length 17", withIvLength(17, 17), nullptr},
      {"IV length -1", withIvLength(-1, 16), "Did not read byte array properly"},
      {"IV length 2^31-1", withIvLength(0x7fffffff, 16), "Did not read byte array properly"},
      {"3 bytes", FromHex("100000"), "Stream did not contain properly formatted byte array"},
      {"empty", Bytes{}, "Stream did not contain properly formatted byte array"},
      {"IV cut short", Bytes(good.begin(), good.begin() + 14), "Did not read byte array properly"},
      {"no ciphertext", Bytes(good.begin(), good.begin() + 20), nullptr},
      {"ciphertext not whole blocks", Bytes(good.begin(), good.end() - 1), nullptr},
      {"bad padding", badPadding, nullptr},
      {"inner length negative", innerPayload(Concat({BigEndian(-1), BytesOf("twelve bytes")})), nullptr},
      {"inner length too long", innerPayload(Concat({BigEndian(13), BytesOf("twelve bytes")})), nullptr},
      {"inner length missing", innerPayload(FromHex("0000")), nullptr},
  };
  for (const auto& c : cases) {
    try {
      Security::DecryptAES(c.payload, key);
      // Records the failure without leaving the loop, so the remaining cases still run.
      ADD_FAILURE() << c.name << " was accepted";
    } catch (const std::exception& e) {
      if (c.text != nullptr) {
        EXPECT_STREQ(e.what(), c.text) << c.name;
      }
    }
  }
  // A shorter inner length than the data is honoured, and a wrong key refuses.
  EXPECT_EQ(Security::DecryptAES(innerPayload(Concat({BigEndian(3), BytesOf("twelve bytes")})), key), BytesOf("twe"));
  EXPECT_THROW(Security::DecryptAES(good, "3f2a9c42"), std::exception);
}

TEST_F(SecurityTest, SaltIsFourteenAsciiCharacters) {
  EXPECT_EQ(Security::Salt(), Security::k_defaultSalt);
  EXPECT_EQ(std::string(Security::k_defaultSalt).size(), 14u);
  // The lengths are 0, 13, 15 and 14 bytes. The last has the right byte count, but two of its
  // bytes form one non-ASCII character, so a length check alone would let it pass.
  for (const std::string bad : {"", "ThirteenChars", "FifteenCharsXYZ", "ZelmorTarvoK\xc3\xa9"}) {
    EXPECT_THROW(Security::SetSalt(bad), ArgumentException) << bad;
    // A refused salt must leave the current one in place.
    EXPECT_EQ(Security::Salt(), Security::k_defaultSalt);
  }
  const AesPayloadKey before = Security::DeriveAesKey("k");
  Security::SetSalt("Another-salt14");
  EXPECT_NE(Security::DeriveAesKey("k"), before);
}

TEST_F(SecurityTest, SaltSettingComesFromTheConfigurationFile) {
  const ZlmTest::TempFolder dir("zlm_salt_");
  const auto path = dir / "Config.toml";
  auto load = [&](const std::string& p_text) {
    // The temporary stream is closed at the end of this statement, so the text is on disk before
    // the configuration is pointed at the file.
    std::ofstream(path) << p_text;
    IO::Toml::TomlConfiguration::SetConfigFile(path.string());
    Security::LoadSaltSetting();
  };
  load("[SecuritySettings]\nSalt = \"Deployment-042\"\n");
  EXPECT_EQ(Security::Salt(), "Deployment-042");
  load("[Other]\nx = 1\n");
  // The previous load had set another salt, so this shows that a missing setting brings the
  // default back and does not keep the old value.
  EXPECT_EQ(Security::Salt(), Security::k_defaultSalt);
  // Sets a salt other than the default first; otherwise a failed load that fell back to the
  // default would look the same as one that changed nothing.
  Security::SetSalt("Deployment-042");
  EXPECT_THROW(load("[SecuritySettings]\nSalt = \"short\"\n"), ArgumentException);
  EXPECT_EQ(Security::Salt(), "Deployment-042");
  // The configuration still points into the temporary folder, which goes away with dir.
  IO::Toml::TomlConfiguration::Reset();
}

TEST_F(SecurityTest, CreateHashTextShape) {
  const std::string a = Security::CreateHash("Tr0ub4dor&3");
  const std::string b = Security::CreateHash("Tr0ub4dor&3");
  // "1000:" takes 5 characters, the 24-byte salt 32 in Base64, the separator 1 and the 24-byte
  // hash 32, which makes 70. The salt thus starts at 5, the second colon is at 37 and the hash
  // starts at 38.
  EXPECT_EQ(a.size(), 70u);
  EXPECT_EQ(a.rfind("1000:", 0), 0u);
  EXPECT_NE(a, b);
  const auto salt = Crypto::Base64Decode(a.substr(5, 32));
  const auto hash = Crypto::Base64Decode(a.substr(38));
  ASSERT_TRUE(salt && hash);
  EXPECT_EQ(a[37], ':');
  EXPECT_EQ(salt->size(), 24u);
  // Deriving again with the salt and count from the text must give the stored hash, which shows
  // that the text alone is enough to check a password.
  EXPECT_EQ(*hash, Security::PBKDF2("Tr0ub4dor&3", *salt, 1000, 24));
  EXPECT_TRUE(Security::ValidatePassword("Tr0ub4dor&3", a));
  EXPECT_TRUE(Security::ValidatePassword("Tr0ub4dor&3", b));
}

TEST_F(SecurityTest, ValidatePasswordTable) {
  const std::string password = "Tr0ub4dor&3";
  const Bytes salt = BytesOf("saltsaltsaltsaltsaltsalt");
  const std::string salt64 = Crypto::Base64Encode(salt);
  // Takes the written count and the count really used separately, so a row can vary the text, the
  // work or the hash length.
  auto text = [&](const std::string& p_count, int p_iterations, int p_length) {
    return p_count + ":" + salt64 + ":" +
           Crypto::Base64Encode(Security::PBKDF2(password, salt, p_iterations, p_length));
  };
  const std::string made = Security::CreateHash(password);
  const std::string hash1 = Crypto::Base64Encode(Security::PBKDF2(password, salt, 1, 24));
  const std::string hash23 = Crypto::Base64Encode(Security::PBKDF2(password, salt, 1, 23));
  // The hash is made with one iteration. "+1", " 1" and 4294967297, which is 2^32 + 1 and wraps to
  // 1 in 32 bits, would therefore match if the count were parsed loosely.
  auto withCount = [&](const std::string& p_count) { return p_count + ":" + salt64 + ":" + hash1; };
  // Confirms that the parts are valid together, so the refusals of other counts below come from
  // the count.
  ASSERT_TRUE(Security::ValidatePassword(password, withCount("1")));
  struct Case {
    const char* name;
    std::string password, stored;
    bool valid;
  };
  // 16 bytes is the shortest hash accepted here and 15 is refused. An empty hash needs its own
  // refusal, since it would equal a derived hash of length zero for any password. The two 23-byte
  // rows hold the same hash bytes and differ only in the last Base64 character, so the second is
  // refused for its form.
  const std::vector<Case> cases = {
      {"made by CreateHash", password, made, true},
      {"other password", "tr0ub4dor&3", made, false},
      {"empty password", "", Security::CreateHash(""), false},
      {"empty text", password, "", false},
      // Made with Python's hashlib, not with our code.
      {"outside text", password, "1000:ZGVmZ2hpamtsbW5vcHFyc3R1dnd4eXp7:raO/03iBxcbkxr6iEJsrl/C/kTao1QUP", true},
      {"outside text, count 1, 20 bytes", password,
       "1:ZGVmZ2hpamtsbW5vcHFyc3R1dnd4eXp7:W8CHW9V6nUiUc61wVQnURCcne08=", true},
      {"count 1, 20 bytes", password, text("1", 1, 20), true},
      {"16-byte hash", password, text("1000", 1000, 16), true},
      {"15-byte hash", password, text("1000", 1000, 15), false},
      {"1-byte hash", password, text("1000", 1000, 1), false},
      {"empty hash part", password, "1000:" + salt64 + ":", false},
      {"empty hash, any password", "anything", "1000:c2FsdA==:", false},
      {"count 0", password, withCount("0"), false},
      {"count -5", password, withCount("-5"), false},
      {"count abc", password, withCount("abc"), false},
      {"count empty", password, withCount(""), false},
      {"count with sign", password, withCount("+1"), false},
      {"count with space", password, withCount(" 1"), false},
      {"count over int32", password, withCount("4294967297"), false},
      {"count that differs", password, withCount("2"), false},
      {"bad Base64 salt", password, "1:c2Fsd:" + hash1, false},
      {"non-canonical salt", password, "1:c2Fsdh==:" + hash1, false},
      {"canonical 23-byte hash", password, "1:" + salt64 + ":" + hash23, true},
      {"non-canonical 23-byte hash", password, "1:" + salt64 + ":" + NonCanonical(hash23), false},
      {"bad Base64 hash", password, text("1000", 1000, 24) + "!", false},
      {"two parts only", password, "1000:" + salt64, false},
      {"one part only", password, "1000", false},
  };
  for (const auto& c : cases) EXPECT_EQ(Security::ValidatePassword(c.password, c.stored), c.valid) << c.name;
}

TEST_F(SecurityTest, ReadByteArrayAndHashForms) {
  // The length is little-endian, 3 here, so dd stays unread.
  IO::MemoryStream stream(FromHex("03000000aabbccdd"));
  EXPECT_EQ(Security::ReadByteArray(stream), FromHex("aabbcc"));
  IO::MemoryStream empty(FromHex("00000000"));
  EXPECT_TRUE(Security::ReadByteArray(empty).empty());
  // This is the well-known SHA-256 value of "abc", so the second argument is appended to the first
  // before hashing.
  EXPECT_EQ(ToHex(Security::Hash("ab", BytesOf("c"))),
            "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  EXPECT_EQ(Security::Hash(BytesOf("ab"), BytesOf("c")), Security::Hash("abc", Bytes{}));
  // A 128-byte block less 11 bytes of PKCS#1 padding leaves 117.
  EXPECT_TRUE(Security::FitsRsa(117));
  EXPECT_FALSE(Security::FitsRsa(118));
}
