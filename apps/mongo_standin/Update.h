#pragma once

#include <string>
#include <vector>

#include "Value.h"

namespace MongoStandin {

// The "u" of one update statement: $set (dotted paths too), $addToSet (with $each), $inc, or a whole
// replacement. Checked when built; applying it throws CommandError for a document it cannot change.
class Update {
 public:
  explicit Update(const Value& p_update);

  bool IsReplacement() const { return m_isReplacement; }
  // Changes o_document; "_id" never changes.
  void ApplyTo(Document& o_document) const;

  // Sets the value at a dotted path, creating the documents on the way.
  static void Set(Document& o_document, const std::string& p_path, const Value& p_value);

 private:
  enum class Op { Set, AddToSet, Inc };
  struct Change {
    Op op = Op::Set;
    std::string pathText;
    std::vector<std::string> path;
    Array values;  // Set and Inc: one; AddToSet: the values to add in order
  };

  void ApplyChange(const Change& p_change, Document& o_document) const;

  bool m_isReplacement = false;
  Document m_replacement;
  std::vector<Change> m_changes;
};

// "_id" moved to the front, as MongoDB stores every document.
void IdFirst(Document& o_document);

}  // namespace MongoStandin
