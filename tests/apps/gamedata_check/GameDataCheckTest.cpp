#include <array>
#include <cstdio>
#include <string>
#include <sys/wait.h>

#include <gtest/gtest.h>

namespace {

struct RunResult {
    int exitCode = -1;
    std::string output;  // stdout and stderr together
};

RunResult RunCheck(const std::string& p_folder)
{
    const std::string command = std::string(ZLM_BIN_DIR) + "/gamedata_check '" + p_folder + "' 2>&1";
    RunResult result;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return result;
    std::array<char, 512> buffer{};
    while (fgets(buffer.data(), static_cast<int>(buffer.size()), pipe) != nullptr) result.output += buffer.data();
    const int status = pclose(pipe);
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

const std::string k_data = std::string(ZLM_TEST_DATA_DIR) + "/game";

TEST(GameDataCheckTest, TheFixtureSetPassesWithItsCounts)
{
    const RunResult run = RunCheck(k_data + "/model");
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("  Tarvo.CardElement 9\n"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("  Tarvo.ObelonElement 2\n"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("  Tarvo.PlayerCardsContainer 2\n"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("  Tarvo.CardColor 8\n"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("error"), std::string::npos) << run.output;
}

TEST(GameDataCheckTest, ADanglingReferenceIsRefusedWithItsLocation)
{
    const RunResult run = RunCheck(k_data + "/broken/dangling");
    EXPECT_EQ(run.exitCode, 1) << run.output;
    EXPECT_NE(run.output.find("cards.json"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("cards/stable"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("m_chainLink"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("chains/horseshoe"), std::string::npos) << run.output;
}

TEST(GameDataCheckTest, AMistypedReferenceIsRefusedWithItsLocation)
{
    const RunResult run = RunCheck(k_data + "/broken/mistyped");
    EXPECT_EQ(run.exitCode, 1) << run.output;
    EXPECT_NE(run.output.find("cards.json"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("cards/market"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("m_color"), std::string::npos) << run.output;
}

TEST(GameDataCheckTest, ContentRulesNameTheFileAssetAndField)
{
    const RunResult run = RunCheck(k_data + "/broken/rules");
    EXPECT_EQ(run.exitCode, 1) << run.output;
    EXPECT_NE(run.output.find("content.json: object \"cards/lateCard\" at /m_age"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("content.json: object \"monuments/unbuildable\" at /m_obelonCardContainerSO"),
              std::string::npos)
        << run.output;
}

TEST(GameDataCheckTest, AMissingFolderOrNoArgumentFails)
{
    EXPECT_EQ(RunCheck(k_data + "/no-such-folder").exitCode, 1);
    const std::string command = std::string(ZLM_BIN_DIR) + "/gamedata_check > /dev/null 2>&1";
    const int status = std::system(command.c_str());
    EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 2);
}

}  // namespace
