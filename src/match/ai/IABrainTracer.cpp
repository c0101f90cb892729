/*
 * Builds a tree of trace entries: CreateScoreEntry adds a root, CreateSubEntry and AddSubEntry
 * hang children under an entry, and GetFinalResult follows the separate Result links. The CallSite
 * overloads unpack their argument and call the longer ones, so entries are made in one place,
 * NewEntry. Parents own their children, and callers receive raw pointers.
 */
#include "match/ai/IABrainTracer.h"

#include <unordered_set>

namespace Tarvo {

namespace {

// Deepness keeps its default of 1 here, which suits a root; CreateSubEntry overwrites it for
// children.
std::unique_ptr<IABrainTracer::StepEntry> NewEntry(std::string p_memberName, std::string p_sourceFilePath,
                                                   int p_sourceLineNumber) {
  auto entry = std::make_unique<IABrainTracer::StepEntry>();
  entry->Debug_MemberName = std::move(p_memberName);
  entry->Debug_FilePath = std::move(p_sourceFilePath);
  entry->Debug_LineNumber = p_sourceLineNumber;
  return entry;
}

}  // namespace

IABrainTracer::StepEntry* IABrainTracer::CreateScoreEntry(std::string p_memberName, std::string p_sourceFilePath,
                                                          int p_sourceLineNumber) {
  m_stepEntries.push_back(NewEntry(std::move(p_memberName), std::move(p_sourceFilePath), p_sourceLineNumber));
  // The entry sits on the heap behind its unique_ptr, so this pointer survives later growth of the
  // deque.
  return m_stepEntries.back().get();
}

IABrainTracer::StepEntry* IABrainTracer::CreateScoreEntry(CallSite p_where) {
  // The C strings become std::string copies, so the entry does not depend on their lifetime.
  return CreateScoreEntry(p_where.function, p_where.file, p_where.line);
}

IABrainTracer::StepEntry* IABrainTracer::StepEntry::CreateSubEntry(std::string p_memberName,
                                                                   std::string p_sourceFilePath,
                                                                   int p_sourceLineNumber) {
  auto entry = NewEntry(std::move(p_memberName), std::move(p_sourceFilePath), p_sourceLineNumber);
  // A root has 1, its child 2 and a grandchild 3. The value is fixed at creation.
  entry->Deepness = Deepness + 1;
  SubEntries.push_back(std::move(entry));
  return SubEntries.back().get();
}

IABrainTracer::StepEntry* IABrainTracer::StepEntry::CreateSubEntry(CallSite p_where) {
  return CreateSubEntry(p_where.function, p_where.file, p_where.line);
}

IABrainTracer::StepEntry* IABrainTracer::StepEntry::AddSubEntry(ScoreCategory p_category, float p_scoreVariation,
                                                                std::string p_message, std::string p_memberName,
                                                                std::string p_sourceFilePath, int p_sourceLineNumber) {
  StepEntry* entry = CreateSubEntry(std::move(p_memberName), std::move(p_sourceFilePath), p_sourceLineNumber);
  entry->Message = std::move(p_message);
  entry->Category = p_category;
  entry->ScoreVariation = p_scoreVariation;
  return entry;
}

IABrainTracer::StepEntry* IABrainTracer::StepEntry::AddSubEntry(ScoreCategory p_category, float p_scoreVariation,
                                                                std::string p_message, CallSite p_where) {
  return AddSubEntry(p_category, p_scoreVariation, std::move(p_message), p_where.function, p_where.file, p_where.line);
}

IABrainTracer::StepEntry* IABrainTracer::StepEntry::GetFinalResult() {
  // A cycle of Result links would loop for ever: stop at the first entry seen twice.
  std::unordered_set<const StepEntry*> seen;
  StepEntry* entry = this;
  // insert reports false for an entry met before. With A -> B -> A the walk returns to A, fails to
  // insert it again and returns A, although A still has a Result. An entry without a Result
  // returns itself.
  while (entry->Result != nullptr && seen.insert(entry).second) {
    entry = entry->Result;
  }
  return entry;
}

}  // namespace Tarvo
