#pragma once

#include <deque>
#include <memory>
#include <source_location>
#include <string>

#include "platform/engine/DataAsset.h"

namespace Tarvo {

// Records how the scoring brain reached its scores, for inspection in the editor. Nothing in a match
// writes to it.
class IABrainTracer : public Zelmor::Engine::DataAsset {
public:
    static constexpr const char* k_tag = "IABrainTracer";

    enum class ScoreCategory : int32_t {
        StepEntry = 0,
        ElementSelection = 1,
        ElementAnalysis = 2,
        MilitaryScore = 3,
        ScientificScore = 4,
        VictoryPointScore = 5,
        ResourceScore = 6,
        EconomyScore = 7,
        TacticScore = 8,
        SubScores = 9,
    };

    class StepEntry {
    public:
        ScoreCategory Category = ScoreCategory::StepEntry;
        float ScoreVariation = 0.0f;
        std::string ScoresDetails;
        std::string Title;
        std::string Message;
        int32_t Deepness = 1;
        bool OpponentAnalysis = false;
        // The entry this one resolved to; not owned.
        StepEntry* Result = nullptr;
        std::string Resources;
        std::string Debug_MemberName;
        std::string Debug_FilePath;
        int32_t Debug_LineNumber = 0;
        // Sub-entries in creation order; stable addresses.
        std::deque<std::unique_ptr<StepEntry>> SubEntries;
        bool OpenInEditor = false;

        StepEntry* CreateSubEntry(std::string p_memberName, std::string p_sourceFilePath, int p_sourceLineNumber);
        StepEntry* CreateSubEntry(const std::source_location& p_where = std::source_location::current());
        StepEntry* AddSubEntry(ScoreCategory p_category, float p_scoreVariation, std::string p_message,
                               std::string p_memberName, std::string p_sourceFilePath, int p_sourceLineNumber);
        StepEntry* AddSubEntry(ScoreCategory p_category, float p_scoreVariation, std::string p_message,
                               const std::source_location& p_where = std::source_location::current());
        // Follows the Result links to the entry that has none.
        StepEntry* GetFinalResult();
    };

    const std::deque<std::unique_ptr<StepEntry>>& StepEntries() const { return m_stepEntries; }

    StepEntry* CreateScoreEntry(std::string p_memberName, std::string p_sourceFilePath, int p_sourceLineNumber);
    StepEntry* CreateScoreEntry(const std::source_location& p_where = std::source_location::current());

private:
    std::deque<std::unique_ptr<StepEntry>> m_stepEntries;
};

}  // namespace Tarvo
