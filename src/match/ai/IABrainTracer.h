#pragma once

#include <deque>
#include <memory>
#include <string>

#include "platform/engine/DataAsset.h"

namespace Tarvo {

// Where a trace entry was made, taken at the caller. std::source_location needs a builtin that clang 14
// lacks, so the fuzz build could not compile the brains; these builtins work as defaults on both compilers.
struct CallSite {
  const char* function = "";
  const char* file = "";
  int line = 0;

  static constexpr CallSite Here(const char* p_function = __builtin_FUNCTION(), const char* p_file = __builtin_FILE(),
                                 int p_line = __builtin_LINE()) {
    return CallSite{p_function, p_file, p_line};
  }
};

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
    StepEntry* CreateSubEntry(CallSite p_where = CallSite::Here());
    StepEntry* AddSubEntry(ScoreCategory p_category, float p_scoreVariation, std::string p_message,
                           std::string p_memberName, std::string p_sourceFilePath, int p_sourceLineNumber);
    StepEntry* AddSubEntry(ScoreCategory p_category, float p_scoreVariation, std::string p_message,
                           CallSite p_where = CallSite::Here());
    // Follows the Result links to the entry that has none.
    StepEntry* GetFinalResult();
  };

  const std::deque<std::unique_ptr<StepEntry>>& StepEntries() const { return m_stepEntries; }

  StepEntry* CreateScoreEntry(std::string p_memberName, std::string p_sourceFilePath, int p_sourceLineNumber);
  StepEntry* CreateScoreEntry(CallSite p_where = CallSite::Here());

 private:
  std::deque<std::unique_ptr<StepEntry>> m_stepEntries;
};

}  // namespace Tarvo
