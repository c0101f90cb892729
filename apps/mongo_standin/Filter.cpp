/*
 * Turns a query document into a list of conditions once, in the constructor, and then tests
 * documents against that list. Anything it cannot evaluate exactly is refused there with a
 * BadValue CommandError, so matching has no unsupported operators to handle. For each condition,
 * matching first gathers pointers to the values its path reaches, then compares them with the
 * wanted value. The pointers lead into the tested document and are used only within that one test.
 */
#include "Filter.h"

#include <cctype>
#include <functional>

#include "CommandError.h"
#include "io/CaseFold.h"

namespace MongoStandin {

namespace {

constexpr std::string_view k_regexSpecials = "\\^$.|?*+()[]{}";

// Reads a path part as an array position: "12" gives 1 * 10 + 2 = 12, while "" and "1a" give
// nothing. The limit of nine digits keeps the sum below 10^9, so it cannot overflow.
std::optional<std::size_t> ArrayIndex(const std::string& p_part) {
  if (p_part.empty() || p_part.size() > 9) return std::nullopt;
  std::size_t index = 0;
  for (const char c : p_part) {
    if (c < '0' || c > '9') return std::nullopt;
    index = index * 10 + static_cast<std::size_t>(c - '0');
  }
  // "0" is a position, "01" is only a field name.
  if (p_part.size() > 1 && p_part[0] == '0') return std::nullopt;
  return index;
}

// Declared ahead because the two collectors call each other; p_at is the index of the next path
// part to resolve.
void CollectFrom(const Value& p_value, const std::vector<std::string>& p_path, std::size_t p_at,
                 std::vector<const Value*>& o_found);

void CollectIn(const Document& p_document, const std::vector<std::string>& p_path, std::size_t p_at,
               std::vector<const Value*>& o_found) {
  // A missing field adds nothing, so an empty o_found means that the path reached no value.
  if (const Value* value = Find(p_document, p_path[p_at])) CollectFrom(*value, p_path, p_at + 1, o_found);
}

// The values a query path reaches, walking into arrays of documents as MongoDB does.
void CollectFrom(const Value& p_value, const std::vector<std::string>& p_path, std::size_t p_at,
                 std::vector<const Value*>& o_found) {
  // An array at the end of the path is added whole; AnyReached looks at its elements later.
  if (p_at == p_path.size()) {
    o_found.push_back(&p_value);
  } else if (p_value.IsDocument()) {
    CollectIn(p_value.AsDocument(), p_path, p_at, o_found);
  } else if (p_value.IsArray()) {
    const Array& array = p_value.AsArray();
    const auto index = ArrayIndex(p_path[p_at]);
    // A numeric part counts both as a position and as a field name of the elements: "a.0" on {a:
    // [{"0": 5}]} reaches the document {"0": 5} here and the 5 in the loop below.
    if (index && *index < array.size()) CollectFrom(array[*index], p_path, p_at + 1, o_found);
    for (const auto& element : array) {
      if (element.IsDocument()) CollectIn(element.AsDocument(), p_path, p_at, o_found);
    }
  }
}

// A value matches when it, or one element of it as an array, satisfies the predicate.
bool AnyReached(const std::vector<const Value*>& p_found, const std::function<bool(const Value&)>& p_predicate) {
  // Testing the whole value first lets an array target equal a whole array. Only one level is
  // opened, so [[1]] does not match 1.
  for (const Value* value : p_found) {
    if (p_predicate(*value)) return true;
    if (value->IsArray()) {
      for (const auto& element : value->AsArray()) {
        if (p_predicate(element)) return true;
      }
    }
  }
  return false;
}

bool EqualsAt(const std::vector<const Value*>& p_found, const Value& p_target) {
  if (p_target.IsNull() && p_found.empty()) return true;  // null also matches a missing field
  return AnyReached(p_found, [&](const Value& p_value) { return Equal(p_value, p_target); });
}

// The first field alone decides, and an empty document is a plain value to compare with.
bool IsOperatorDocument(const Value& p_value) {
  return p_value.IsDocument() && !p_value.AsDocument().empty() && p_value.AsDocument().front().name.starts_with('$');
}

}  // namespace

Filter::Filter(const Document& p_filter) {
  for (const auto& field : p_filter) {
    if (field.name.starts_with('$')) {
      throw CommandError(ErrorCode::BadValue, "unsupported operator: " + field.name);
    }
    if (IsOperatorDocument(field.value)) {
      AddOperators(field.name, field.value.AsDocument());
    } else if (field.value.Type() == BSON_TYPE_REGEX) {
      const bson_iter_t iter = field.value.AsLeaf().Iter();
      const char* options = nullptr;
      const char* pattern = bson_iter_regex(&iter, &options);
      AddRegex(field.name, pattern, options == nullptr ? "" : options);
    } else {
      Condition condition;
      condition.path = SplitPath(field.name);
      condition.value = field.value;
      m_conditions.push_back(std::move(condition));
      // Only plain comparisons are recorded here, under the unsplit path; operators and regexes
      // are not.
      m_equalities.emplace_back(field.name, field.value);
    }
  }
}

void Filter::AddOperators(const std::string& p_path, const Document& p_operators) {
  // $regex and $options may come in either order, so the loop only remembers them and they are
  // combined after it.
  const Value* regex = nullptr;
  const Value* options = nullptr;
  for (const auto& op : p_operators) {
    if (op.name == "$all") {
      if (!op.value.IsArray()) throw CommandError(ErrorCode::BadValue, "$all needs an array");
      for (const auto& element : op.value.AsArray()) {
        // Elements are compared with Equal later, which would take an operator or a regex as a
        // literal value.
        if (IsOperatorDocument(element) || element.Type() == BSON_TYPE_REGEX) {
          throw CommandError(ErrorCode::BadValue, "unsupported $all element for '" + p_path + "': only plain values");
        }
      }
      Condition condition;
      condition.kind = Kind::All;
      condition.path = SplitPath(p_path);
      condition.all = op.value.AsArray();
      m_conditions.push_back(std::move(condition));
    } else if (op.name == "$regex") {
      regex = &op.value;
    } else if (op.name == "$options") {
      options = &op.value;
    } else {
      throw CommandError(ErrorCode::BadValue, "unsupported operator: " + op.name);
    }
  }
  if (options != nullptr && regex == nullptr) throw CommandError(ErrorCode::BadValue, "$options needs a $regex");
  if (regex == nullptr) return;
  std::string optionText;
  if (options != nullptr) {
    const auto text = options->AsString();
    if (!text) throw CommandError(ErrorCode::BadValue, "$options has to be a string");
    optionText = *text;
  }
  if (const auto pattern = regex->AsString()) {
    AddRegex(p_path, *pattern, optionText);
  } else if (regex->Type() == BSON_TYPE_REGEX) {
    const bson_iter_t iter = regex->AsLeaf().Iter();
    const char* ownOptions = nullptr;
    const char* regexPattern = bson_iter_regex(&iter, &ownOptions);
    // A separate $options replaces the regex's own options instead of adding to them.
    if (options == nullptr && ownOptions != nullptr) optionText = ownOptions;
    AddRegex(p_path, regexPattern, optionText);
  } else {
    throw CommandError(ErrorCode::BadValue, "$regex has to be a string");
  }
}

void Filter::AddRegex(const std::string& p_path, std::string_view p_pattern, std::string_view p_options) {
  const auto literal = WholeValueLiteral(p_pattern);
  if (!literal || p_options != "i") {
    throw CommandError(ErrorCode::BadValue, "unsupported $regex pattern /" + std::string(p_pattern) + "/" +
                                                std::string(p_options) + " on '" + p_path +
                                                "': only ^literal$ with every special character escaped, option i");
  }
  Condition condition;
  condition.kind = Kind::FoldedEquals;
  condition.path = SplitPath(p_path);
  // Folded once here, so that each test folds only the document's side.
  condition.folded = Zelmor::IO::CaseFold::Fold(*literal);
  m_conditions.push_back(std::move(condition));
}

// Returns the text a fully anchored pattern stands for: ^a\.b$ gives "a.b", while ^a.b$ gives
// nothing because its dot is a wildcard. The size check must come first, as front() and back()
// need a non-empty view.
std::optional<std::string> Filter::WholeValueLiteral(std::string_view p_pattern) {
  if (p_pattern.size() < 2 || p_pattern.front() != '^' || p_pattern.back() != '$') return std::nullopt;
  const std::string_view body = p_pattern.substr(1, p_pattern.size() - 2);
  std::string literal;
  for (std::size_t i = 0; i < body.size(); ++i) {
    const char c = body[i];
    // A backslash at the end of the body has escaped the closing $, as in ^a\$, so the pattern has
    // no end anchor and is refused.
    if (c == '\\') {
      // Only an escaped space or punctuation character is a literal; \d, \w, \Q and the like are pattern syntax.
      if (i + 1 >= body.size()) return std::nullopt;
      const char escaped = body[++i];
      const auto byte = static_cast<unsigned char>(escaped);
      if (byte < 0x20 || byte > 0x7E || std::isalnum(byte)) return std::nullopt;
      literal.push_back(escaped);
    } else if (k_regexSpecials.find(c) != std::string_view::npos) {
      return std::nullopt;
    } else {
      literal.push_back(c);
    }
  }
  return literal;
}

bool Filter::Holds(const Condition& p_condition, const Document& p_document) {
  std::vector<const Value*> found;
  CollectIn(p_document, p_condition.path, 0, found);
  switch (p_condition.kind) {
    case Kind::Equals:
      return EqualsAt(found, p_condition.value);
    case Kind::All:
      // Without this check an empty $all would pass the loop untested and match every document.
      if (p_condition.all.empty()) return false;
      // Different elements may satisfy different wanted values: [1, 2] holds for $all [2, 1].
      for (const auto& wanted : p_condition.all) {
        if (!EqualsAt(found, wanted)) return false;
      }
      return true;
    case Kind::FoldedEquals:
      return AnyReached(found, [&](const Value& p_value) {
        const auto text = p_value.AsString();
        return text && Zelmor::IO::CaseFold::Fold(*text) == p_condition.folded;
      });
  }
  return false;
}

// Conditions are joined by AND and the first failure ends the test; an empty filter matches every
// document.
bool Filter::Matches(const Document& p_document) const {
  for (const auto& condition : m_conditions) {
    if (!Holds(condition, p_document)) return false;
  }
  return true;
}

}  // namespace MongoStandin
