#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Value.h"

namespace MongoStandin {

// A query filter of the shapes the stores send: equality on fields and dotted paths, $all, and the
// one case-insensitive whole-value $regex. The whole filter is checked when it is built, so an
// unsupported operator is refused even when no document would reach it.
class Filter {
 public:
  explicit Filter(const Document& p_filter);

  bool Matches(const Document& p_document) const;
  // The plain equality conditions, as an upsert copies them into the document it inserts.
  const std::vector<std::pair<std::string, Value>>& Equalities() const { return m_equalities; }

  // The literal that p_pattern matches as a whole: "^", every character literal or escaped by a
  // backslash, "$". None for any other pattern.
  static std::optional<std::string> WholeValueLiteral(std::string_view p_pattern);

 private:
  enum class Kind { Equals, All, FoldedEquals };
  struct Condition {
    Kind kind = Kind::Equals;
    std::vector<std::string> path;
    Value value;         // Equals
    Array all;           // All
    std::string folded;  // FoldedEquals: the folded literal
  };

  void AddOperators(const std::string& p_path, const Document& p_operators);
  void AddRegex(const std::string& p_path, std::string_view p_pattern, std::string_view p_options);
  static bool Holds(const Condition& p_condition, const Document& p_document);

  std::vector<Condition> m_conditions;
  std::vector<std::pair<std::string, Value>> m_equalities;
};

}  // namespace MongoStandin
