// A snapshot whose file is whole but whose starting position could never be dealt is refused when the
// run starts (exit 6, with the reason), instead of loading and ending as a stall.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "game/record/GameSnapshot.h"
#include "support/ChildProcess.h"
#include "support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

std::vector<std::uint8_t> ReadBytes(const fs::path& p_file) {
  std::ifstream in(p_file, std::ios::binary);
  return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(ImpossibleSnapshotTest, AStartingPositionThatCouldNotBeDealtIsRefusedWithItsReason) {
  const ZlmTest::TempFolder folder("zlm_impossible_");
  const std::string match = std::string(ZLM_BIN_DIR) + "/tarvo_match";
  const fs::path saved = folder / "saved.snapshot";
  const auto record =
      ZlmTest::RunProcess({match, "--quiet", "--seed", "9", "--save-snapshot", saved.string(), "--save-after", "6"});
  ASSERT_EQ(record.exitCode, 0) << record.output;

  std::string error;
  const auto original = Tarvo::GameSnapshot::FromBytes(ReadBytes(saved), error);
  ASSERT_TRUE(original) << error;
  struct Case {
    std::string reason;
    std::function<void(Tarvo::GameSnapshot&)> change;
  };
  const std::vector<Case> cases = {
      {"is dealt twice (again in the age I deck)",
       [](Tarvo::GameSnapshot& s) {
         auto ids = s.CardsAgeI();
         if (ids.size() >= 2) ids[1] = ids[0];
         s.SetCardsAgeI(ids);
       }},
      {"the age III deck is empty", [](Tarvo::GameSnapshot& s) { s.SetCardsAgeIII({}); }},
      {"is dealt twice (again in the age II deck)",
       [](Tarvo::GameSnapshot& s) {
         auto ids = s.CardsAgeII();
         if (!ids.empty() && !s.CardsAgeI().empty()) ids[0] = s.CardsAgeI()[0];
         s.SetCardsAgeII(ids);
       }},
      {"is dealt twice (again among the box tokens)",
       [](Tarvo::GameSnapshot& s) {
         auto box = s.ProgressBox();
         if (!box.empty() && !s.ProgressBoard().empty()) box[0] = s.ProgressBoard()[0];
         s.SetProgressBox(box);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reason);
    Tarvo::GameSnapshot changed = *original;
    c.change(changed);
    std::vector<std::uint8_t> bytes;
    ASSERT_TRUE(changed.ToBytes(bytes, error)) << error;
    const fs::path file = folder / "impossible.snapshot";
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    for (const char* option : {"--replay", "--resume"}) {
      const auto run = ZlmTest::RunProcess({match, "--quiet", option, file.string()});
      EXPECT_EQ(run.signal, 0);
      EXPECT_EQ(run.exitCode, 6) << run.output;
      EXPECT_NE(run.output.find(c.reason), std::string::npos) << run.output;
      EXPECT_NE(run.output.find(file.string()), std::string::npos) << run.output;
    }
  }
}

}  // namespace
