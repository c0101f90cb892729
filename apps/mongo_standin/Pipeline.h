#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Filter.h"
#include "Value.h"

namespace MongoStandin {

// An aggregation expression of the forms the stores send: field paths ("$a.b", through arrays as
// MongoDB walks them), variables bound by $filter ("$$this"), literals, arrays of expressions, and the
// operators $size, $filter, $or, $eq, $sum, $cond (array form) and $divide. Checked when built: any
// other operator is refused even when no document would reach it.
class Expression {
 public:
  explicit Expression(const Value& p_expression);

  // None when the expression evaluates to "missing" (a path that reaches nothing).
  std::optional<Value> Evaluate(const Document& p_root) const;

 private:
  enum class Kind { Literal, Path, Variable, List, Size, Filter, Or, Eq, Sum, Cond, Divide };
  struct Binding {
    std::string name;
    const Value* value;
  };

  Expression() = default;
  static Expression Build(const Value& p_expression, std::vector<std::string>& p_variables);
  std::optional<Value> Evaluate(const Document& p_root, std::vector<Binding>& p_bindings) const;

  Kind m_kind = Kind::Literal;
  Value m_literal;
  std::string m_name;               // Variable: its name; Filter: the name it binds
  std::vector<std::string> m_path;  // Path and Variable: the fields after the root
  std::vector<Expression> m_arguments;
};

// A pipeline of the stages the stores send: $match, $project with exclusions only (dotted paths too),
// $addFields with dotted paths, and a final $merge. Checked whole when built; anything else is
// refused by name.
class Pipeline {
 public:
  struct Merge {
    std::string database;
    std::string collection;
    std::vector<std::string> on;  // the fields (dotted paths) a result is matched on
  };

  // p_database: the database of the command, where a $merge without "db" writes.
  Pipeline(const Array& p_stages, const std::string& p_database);

  // The documents leaving the last stage before $merge.
  std::vector<Document> Run(std::vector<Document> p_documents) const;
  const std::optional<Merge>& MergeStage() const { return m_merge; }

 private:
  struct Stage {
    enum class Kind { Match, Exclude, AddFields } kind = Kind::Match;
    std::shared_ptr<Filter> filter;               // Match
    std::vector<std::vector<std::string>> paths;  // Exclude and AddFields
    std::vector<Expression> values;               // AddFields, one per path
  };

  static Stage BuildProject(const Document& p_stageValue);
  static Stage BuildAddFields(const Document& p_stageValue);
  static Merge BuildMerge(const Value& p_stageValue, const std::string& p_defaultDatabase);

  std::vector<Stage> m_stages;
  std::optional<Merge> m_merge;
};

// MongoDB's truthiness in expressions: false, null, missing and numeric zero are false.
bool IsTrue(const std::optional<Value>& p_value);

}  // namespace MongoStandin
