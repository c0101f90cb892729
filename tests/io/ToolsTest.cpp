/*
 * Exercises the file helpers against real files in temporary folders, from raw bytes up to whole
 * serialized objects, and then the random codes. The two record types below go through the same
 * serializer and differ in their type name, which lets a file of one be offered to the other.
 * Errors show in two ways: WriteFile throws, while the object helpers return false or an empty
 * optional.
 */
#include "io/Tools.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <sstream>

#include <set>

#include "common/Guard.h"
#include "io/IOExceptions.h"
#include "io/TestDir.h"
#include "platform/engine/Application.h"

using Zelmor::IO::Tools;
using ZlmTest::ReadText;
using ZlmTest::TestDir;
using ZlmTest::WriteText;

namespace {

// Describe lists the fields for the serializer, and the defaulted comparison lets a test compare a
// record read back with the one that was saved.
struct SavedUser {
  static constexpr const char* k_objectTypeName = "Test.SavedUser";
  std::string mail;
  std::int32_t avatar = 0;
  bool operator==(const SavedUser&) const = default;
  static void Describe(Zelmor::Engine::FieldList<SavedUser>& f) {
    f.Field("mail", &SavedUser::mail);
    f.Field("avatar", &SavedUser::avatar);
  }
};

// Shares the mail field with SavedUser but has another type name, so a refusal to read a SavedUser
// file as this type cannot come from a missing field.
struct OtherRecord {
  static constexpr const char* k_objectTypeName = "Test.OtherRecord";
  std::string mail;
  static void Describe(Zelmor::Engine::FieldList<OtherRecord>& f) { f.Field("mail", &OtherRecord::mail); }
};

mode_t ModeOf(const std::string& p_path) {
  struct stat info {};
  ::stat(p_path.c_str(), &info);
  // The mask drops the file type bits, leaving the permissions for owner, group and others.
  return info.st_mode & 0777;
}

}  // namespace

TEST(ToolsTest, CleanPath) {
  EXPECT_EQ(Tools::CleanPath("user", std::string("/data")), "/data/user");
  // A slash already at the end of the folder is not doubled.
  EXPECT_EQ(Tools::CleanPath("user", std::string("/data/")), "/data/user");
  EXPECT_EQ(Tools::CleanPath("user", std::nullopt), "user");
}

TEST(ToolsTest, WholeFileReadsAndWrites) {
  TestDir dir;
  EXPECT_FALSE(Tools::ReadFile(dir / "missing").has_value());
  // An absent path counts as nothing to read and gives an empty optional, as a missing file does.
  EXPECT_FALSE(Tools::ReadFileToString(std::nullopt).has_value());
  EXPECT_FALSE(Tools::ReadFile(dir.Path()).has_value());  // a folder is no file

  EXPECT_TRUE(Tools::WriteFile(dir / "a.txt", std::string_view("a longer first text")));
  // This text is shorter than the 19 bytes written before it, so anything left over from the first
  // write would show. Its size is 5 because each accented letter takes two bytes in UTF-8 and the
  // t takes one.
  EXPECT_TRUE(Tools::WriteFile(dir / "a.txt", std::string_view("\xC3\xA9t\xC3\xA9")));
  EXPECT_EQ(Tools::ReadFileToString(dir / "a.txt"), "\xC3\xA9t\xC3\xA9");
  EXPECT_EQ(Tools::ReadFile(dir / "a.txt")->size(), 5u);
  EXPECT_EQ(ModeOf(dir / "a.txt"), Tools::k_defaultFileMode);
  // Nothing is left beside the file.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), std::filesystem::directory_iterator()), 1);

  EXPECT_TRUE(Tools::WriteFile(dir / "secret", std::string_view("x"), Tools::k_privateFileMode));
  EXPECT_EQ(ModeOf(dir / "secret"), 0600u);

  // A failure reaches the caller and leaves the target as it was.
  EXPECT_THROW(Tools::WriteFile(dir / "no/such/folder/f", std::string_view("x")), Zelmor::IO::IOException);
  // A folder already bears the target's name here. The write must throw and the folder must still
  // be there afterwards.
  std::filesystem::create_directory(dir / "taken");
  EXPECT_THROW(Tools::WriteFile(dir / "taken", std::string_view("x")), Zelmor::IO::IOException);
  EXPECT_TRUE(std::filesystem::is_directory(dir / "taken"));

  std::istringstream stream("0123456789");
  // Reading starts at the stream's current position, not at its beginning: after the seek to 4,
  // the digits 0 to 3 are left out.
  stream.seekg(4);
  const auto rest = Tools::ReadFully(stream);
  EXPECT_EQ(std::string(rest.begin(), rest.end()), "456789");
}

TEST(ToolsTest, WholeObjectFiles) {
  TestDir dir;
  const SavedUser first{"first.long.address@example.org", 3};
  const SavedUser second{"b@c.d", 4};
  ASSERT_TRUE(Tools::SerializeToFile(first, "user", dir.Path()));
  ASSERT_TRUE(Tools::SerializeToFile(second, "user", dir.Path()));
  // Exactly the new object's bytes: the longer earlier file left nothing behind.
  EXPECT_EQ(Tools::ReadFile(dir / "user"), Tools::SerializeToBytes(second));
  EXPECT_EQ(Tools::DeserializeFromFile<SavedUser>("user", dir.Path()), second);

  EXPECT_FALSE(Tools::DeserializeFromFile<SavedUser>("missing", dir.Path()).has_value());
  // The file named user holds a SavedUser, so asking for the other type gives no value rather than
  // a partly filled record.
  EXPECT_FALSE(Tools::DeserializeFromFile<OtherRecord>("user", dir.Path()).has_value());
  std::string bytes = ReadText(dir / "user");
  // Flips the lowest bit of the middle byte. The length stays the same, so the damage has to be
  // noticed from the content.
  bytes[bytes.size() / 2] ^= 0x01;
  WriteText(dir / "damaged", bytes);
  EXPECT_FALSE(Tools::DeserializeFromFile<SavedUser>("damaged", dir.Path()).has_value());
  EXPECT_FALSE(Tools::SerializeToFile(first, "user", dir / "no/such/folder"));
}

TEST(ToolsTest, NoFolderMeansThePersistentDataFolder) {
  TestDir dir;
  Zelmor::Engine::FolderConfig folders;
  folders.persistentDataPath = dir.Path();
  // The folder setting is shared by the process and the environment may take precedence over it.
  // The check that follows skips the test before anything is written to a folder other than the
  // temporary one.
  Zelmor::Engine::Application::ConfigureFolders(folders);
  if (Zelmor::Engine::Application::PersistentDataPath() != dir.Path())
    GTEST_SKIP() << "persistent data folder fixed by the environment";
  ASSERT_TRUE(Tools::SerializeToFile(SavedUser{"p@q.r", 1}, "gameSnapshot"));
  EXPECT_TRUE(std::filesystem::exists(dir / "gameSnapshot"));
  EXPECT_EQ(Tools::DeserializeFromFile<SavedUser>("gameSnapshot")->mail, "p@q.r");
}

// The codes mailed to players: lower-case hex of the requested length, fresh each time.
TEST(ToolsTest, GenerateRandomStringGivesFreshLowerCaseHex) {
  std::set<std::string> seen;
  for (int i = 0; i < 200; ++i) {
    // Eight hex digits give 16^8, about 4.29 billion codes, so one repeat among 200 draws has a
    // chance of roughly 1 in 216,000. The bound below still tolerates four repeats, which keeps
    // the test from failing by chance.
    const std::string code = Tools::GenerateRandomString(8);
    ASSERT_EQ(code.size(), 8u);
    EXPECT_EQ(code.find_first_not_of("0123456789abcdef"), std::string::npos) << code;
    seen.insert(code);
  }
  EXPECT_GT(seen.size(), 195u);
  EXPECT_EQ(Tools::GenerateRandomString(0), "");
  // 36 is the length of a whole UUID text, grouped 8-4-4-4-12. The first hyphen stands at index 8,
  // so a code of eight characters ends just before it and is pure hex.
  const std::string whole = Tools::GenerateRandomString(36);
  EXPECT_EQ(whole.size(), 36u);
  EXPECT_EQ(whole[14], '4');  // a version 4 UUID's text
  EXPECT_EQ(whole[8], '-');
}

TEST(ToolsTest, GenerateRandomStringRefusesLengthsOutsideTheUuidText) {
  try {
    Tools::GenerateRandomString(-1);
    FAIL() << "no error";
  } catch (const Zelmor::ArgumentOutOfRangeException& e) {
    EXPECT_EQ(e.ParamName(), "p_length");
    EXPECT_EQ(e.Message(), "Length cannot be less than zero.");
  }
  // 37 is one more than the UUID text can supply; it is refused rather than shortened.
  EXPECT_THROW(Tools::GenerateRandomString(37), Zelmor::ArgumentOutOfRangeException);
}
