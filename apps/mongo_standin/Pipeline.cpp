/*
 * Compiles an aggregation pipeline into checked stages and expression trees, then runs them over a
 * list of documents held in memory. The Pipeline constructor turns each stage into a Stage and
 * throws CommandError on a form it does not take, so those refusals come before any document is
 * read. Run then applies the stages in order, each to the full list left by the one before. A
 * $merge is only parsed and kept apart for the caller, as Run never writes anything. Throughout,
 * an empty optional stands for "missing", which is distinct from a null Value.
 */
#include "Pipeline.h"

#include <cmath>
#include <limits>

#include "CommandError.h"

namespace MongoStandin {

namespace {

// Serves the error messages only; an empty optional has its own name because "missing" is no BSON
// type.
std::string TypeName(const std::optional<Value>& p_value) {
  if (!p_value) return "missing";
  switch (p_value->Type()) {
    case BSON_TYPE_DOUBLE:
      return "double";
    case BSON_TYPE_UTF8:
      return "string";
    case BSON_TYPE_DOCUMENT:
      return "object";
    case BSON_TYPE_ARRAY:
      return "array";
    case BSON_TYPE_BINARY:
      return "binData";
    case BSON_TYPE_OID:
      return "objectId";
    case BSON_TYPE_BOOL:
      return "bool";
    case BSON_TYPE_DATE_TIME:
      return "date";
    case BSON_TYPE_NULL:
      return "null";
    case BSON_TYPE_INT32:
      return "int";
    case BSON_TYPE_INT64:
      return "long";
    default:
      return "another type";
  }
}

// Looks at the first field name alone, so a document of several fields can pass, and an empty
// document does not.
bool IsOperator(const Value& p_value) {
  return p_value.IsDocument() && !p_value.AsDocument().empty() && p_value.AsDocument().front().name.starts_with('$');
}

double AsDouble(const Value& p_value) {
  const bson_iter_t iter = p_value.AsLeaf().Iter();
  return bson_iter_as_double(&iter);
}

// A double would lose its fraction here, 0.5 becoming 0, so callers send doubles through AsDouble.
std::int64_t AsInt64(const Value& p_value) {
  const bson_iter_t iter = p_value.AsLeaf().Iter();
  return bson_iter_as_int64(&iter);
}

// $sum's arithmetic: int32 while the total fits, then int64, then double; any double makes it a double.
class Total {
 public:
  // Integers gather in m_whole until the first double or overflow; from then on only m_real
  // counts. Adding Int32 2, Double 0.5 and Int32 1 gives 2, then 2.5, then Double 3.5.
  void Add(const Value& p_value) {
    if (!p_value.IsNumber()) return;  // $sum ignores what is not a number
    if (p_value.Type() == BSON_TYPE_DOUBLE || m_type == BSON_TYPE_DOUBLE) {
      // The whole total is carried over just once, on the change to double; later calls continue
      // from m_real.
      m_real = (m_type == BSON_TYPE_DOUBLE ? m_real : static_cast<double>(m_whole)) + AsDouble(p_value);
      m_type = BSON_TYPE_DOUBLE;
      return;
    }
    // One int64 operand fixes the result as int64 however small it is: Int32 1 plus Int64 2 gives
    // Int64 3.
    if (p_value.Type() == BSON_TYPE_INT64) m_type = BSON_TYPE_INT64;
    std::int64_t sum = 0;
    // The sum goes to a local first, so on overflow m_whole still holds the old total and can be
    // converted. 9223372036854775807 plus 1 thus becomes a double near 9.22e18.
    if (__builtin_add_overflow(m_whole, AsInt64(p_value), &sum)) {
      m_real = static_cast<double>(m_whole) + AsDouble(p_value);
      m_type = BSON_TYPE_DOUBLE;
      return;
    }
    m_whole = sum;
  }

  Value Result() const {
    if (m_type == BSON_TYPE_DOUBLE) return Value::Double(m_real);
    // The range is tested only on the final total, since m_whole has 64 bits all along. 2147483647
    // + 1 gives Int64 2147483648, while adding -1 after that brings the result back to Int32
    // 2147483647.
    if (m_type == BSON_TYPE_INT32 && m_whole >= std::numeric_limits<std::int32_t>::min() &&
        m_whole <= std::numeric_limits<std::int32_t>::max()) {
      return Value::Int32(static_cast<std::int32_t>(m_whole));
    }
    return Value::Int64(m_whole);
  }

 private:
  // The starting type makes a sum over nothing Int32 0.
  bson_type_t m_type = BSON_TYPE_INT32;
  std::int64_t m_whole = 0;
  double m_real = 0;
};

// What a field path reaches from p_value: through documents, and over arrays element by element
// (an array of the values found, elements reaching nothing left out).
std::optional<Value> Walk(const Value& p_value, const std::vector<std::string>& p_path, std::size_t p_at) {
  // p_at is the index of the next path part to resolve. Once all parts are used the value is
  // returned as it is, so an array at the end of a path comes back whole.
  if (p_at == p_path.size()) return p_value;
  if (p_value.IsDocument()) {
    const Value* field = Find(p_value.AsDocument(), p_path[p_at]);
    if (field == nullptr) return std::nullopt;
    return Walk(*field, p_path, p_at + 1);
  }
  // An array uses up no path part: p_at is passed on unchanged to its elements. Path "b" over [{b:
  // 1}, {c: 2}, 5, {b: 3}] gives [1, 3], and nested arrays keep their nesting.
  if (p_value.IsArray()) {
    Array found;
    for (const auto& element : p_value.AsArray()) {
      if (!element.IsDocument() && !element.IsArray()) continue;
      if (auto reached = Walk(element, p_path, p_at)) found.push_back(std::move(*reached));
    }
    // An array in which nothing was found gives an empty array, not "missing", so $size over it is
    // 0 instead of an error.
    return Value(std::move(found));
  }
  return std::nullopt;
}

// Splits a path and refuses it before any stage runs. The depth bound also limits the recursion of
// Walk, SetPath and RemovePath, which go one call deeper for each part.
std::vector<std::string> CheckedPath(std::string_view p_text, std::string_view p_what) {
  std::vector<std::string> path = SplitPath(p_text);
  if (path.size() > static_cast<std::size_t>(k_maxDepth) / 2) {
    throw CommandError(ErrorCode::BadValue,
                       std::string(p_what) + " '" + std::string(p_text.substr(0, 64)) + "' is too deep");
  }
  for (const auto& part : path) {
    if (part.empty() || part.starts_with('$')) {
      throw CommandError(ErrorCode::BadValue, "invalid " + std::string(p_what) + " '" + std::string(p_text) + "'");
    }
  }
  return path;
}

// Returns a reference into p_value, which must outlive its use. An operand that is not an array
// counts as one argument, so {$eq: 5} is reported as 1 passed where 2 are needed.
const Array& Arguments(const Value& p_value, std::string_view p_operator, std::size_t p_count) {
  if (!p_value.IsArray() || p_value.AsArray().size() != p_count) {
    const std::size_t given = p_value.IsArray() ? p_value.AsArray().size() : 1;
    throw CommandError(ErrorCode::BadValue, "Expression " + std::string(p_operator) + " takes exactly " +
                                                std::to_string(p_count) + " arguments. " + std::to_string(given) +
                                                " were passed in.");
  }
  return p_value.AsArray();
}

// Declared ahead because RemovePath and RemoveIn call each other.
void RemovePath(Document& o_document, const std::vector<std::string>& p_path, std::size_t p_at);

// Applies the rest of the path to each element of an array without using up a part; a scalar on
// the way is left as it is. Removing "a.b" from {a: [{b: 1, c: 2}, {b: 3}]} leaves {a: [{c: 2},
// {}]}.
void RemoveIn(Value& o_value, const std::vector<std::string>& p_path, std::size_t p_at) {
  if (o_value.IsDocument()) {
    RemovePath(o_value.AsDocument(), p_path, p_at);
  } else if (o_value.IsArray()) {
    for (auto& element : o_value.AsArray()) RemoveIn(element, p_path, p_at);
  }
}

// Needs p_at below the path's size. A path that reaches nothing changes nothing.
void RemovePath(Document& o_document, const std::vector<std::string>& p_path, std::size_t p_at) {
  for (auto at = o_document.begin(); at != o_document.end(); ++at) {
    if (at->name != p_path[p_at]) continue;
    if (p_at + 1 == p_path.size()) {
      // Erasing invalidates the iterator, so the loop must not go on after this; the return below
      // ends it at the first field of that name.
      o_document.erase(at);
    } else {
      RemoveIn(at->value, p_path, p_at + 1);
    }
    return;
  }
}

// Writes p_value at the path, creating documents on the way. An existing field keeps its position
// and a new one goes to the end. Setting "a.b" to 1 turns {a: 5} into {a: {b: 1}}. Needs p_at
// below the path's size.
void SetPath(Document& o_document, const std::vector<std::string>& p_path, std::size_t p_at, Value p_value) {
  Value* field = Find(o_document, p_path[p_at]);
  if (p_at + 1 == p_path.size()) {
    if (field != nullptr) {
      *field = std::move(p_value);
    } else {
      o_document.push_back(Field{p_path[p_at], std::move(p_value)});
    }
    return;
  }
  if (field == nullptr) {
    o_document.push_back(Field{p_path[p_at], Value(Document{})});
    // Taken after the append, so that the recursion below writes into the new field inside the
    // document and not into a copy.
    field = &o_document.back().value;
  } else if (field->IsArray()) {
    // This depends on the data, so unlike the checks made at construction it is thrown while Run
    // is working. An array at the last part is simply replaced.
    throw CommandError(ErrorCode::NotImplemented,
                       "unsupported $addFields path through the array '" + p_path[p_at] + "'");
  } else if (!field->IsDocument()) {
    *field = Value(Document{});  // as MongoDB does, a value on the way gives way to a document
  }
  SetPath(field->AsDocument(), p_path, p_at + 1, std::move(p_value));
}

// The reference points into p_value and is valid only as long as that is.
const Document& StageDocument(const Value& p_value, std::string_view p_stage) {
  if (!p_value.IsDocument()) {
    throw CommandError(ErrorCode::FailedToParse, "the " + std::string(p_stage) + " stage must be an object");
  }
  return p_value.AsDocument();
}

// Refuses the empty string as well as other types, so callers need no check of their own.
std::string TextOption(const Value& p_value, std::string_view p_what) {
  const auto text = p_value.AsString();
  if (!text || text->empty())
    throw CommandError(ErrorCode::TypeMismatch, std::string(p_what) + " has to be a non-empty string");
  return std::string(*text);
}

}  // namespace

// Whatever is not listed counts as true, including the empty string, the empty array and the empty
// document.
bool IsTrue(const std::optional<Value>& p_value) {
  if (!p_value) return false;
  switch (p_value->Type()) {
    case BSON_TYPE_NULL:
    case BSON_TYPE_UNDEFINED:
      return false;
    case BSON_TYPE_BOOL:
      return *p_value->AsBool();
    case BSON_TYPE_INT32:
    case BSON_TYPE_INT64:
      return AsInt64(*p_value) != 0;
    case BSON_TYPE_DOUBLE:
      // Compared as a double so that 0.5 is true; NaN is true as well, because it is unequal to
      // 0.0.
      return AsDouble(*p_value) != 0.0;
    default:
      return true;
  }
}

// ---- Expression

Expression::Expression(const Value& p_expression) {
  // No variable is in scope at the top, so "$$this" outside a $filter is refused during the build.
  std::vector<std::string> variables;
  *this = Build(p_expression, variables);
}

// Builds the tree from the operands up. p_variables is the stack of names bound by the enclosing
// $filter expressions, and a call that returns leaves it as it found it.
Expression Expression::Build(const Value& p_expression, std::vector<std::string>& p_variables) {
  Expression built;
  if (p_expression.IsArray()) {
    built.m_kind = Kind::List;
    for (const auto& element : p_expression.AsArray()) built.m_arguments.push_back(Build(element, p_variables));
    return built;
  }
  // A string without a leading '$' falls through to the literal case below. The "$$" test has to
  // come first, since such a string also starts with a single '$'.
  if (const auto text = p_expression.AsString(); text && text->starts_with('$')) {
    if (text->starts_with("$$")) {
      std::vector<std::string> parts = SplitPath(text->substr(2));
      built.m_kind = Kind::Variable;
      built.m_name = parts.front();
      if (std::find(p_variables.begin(), p_variables.end(), built.m_name) == p_variables.end()) {
        throw CommandError(ErrorCode::FailedToParse, "Use of undefined variable: " + built.m_name);
      }
      // The name is dropped from the parts, so "$$item.a.b" leaves m_name "item" and m_path {"a",
      // "b"}, and Evaluate walks m_path from index 0.
      parts.erase(parts.begin());
      built.m_path = std::move(parts);
      for (const auto& part : built.m_path) {
        if (part.empty())
          throw CommandError(ErrorCode::FailedToParse, "invalid variable path '" + std::string(*text) + "'");
      }
      return built;
    }
    built.m_kind = Kind::Path;
    built.m_path = CheckedPath(text->substr(1), "field path");
    return built;
  }
  // Numbers, bools, null and plain strings end up here and evaluate to themselves.
  if (!p_expression.IsDocument()) {
    built.m_literal = p_expression;
    return built;
  }
  const Document& document = p_expression.AsDocument();
  // An empty document is refused here too, which makes the front() calls below valid.
  if (!IsOperator(p_expression)) {
    throw CommandError(ErrorCode::NotImplemented, "unsupported expression: an object without an operator");
  }
  if (document.size() != 1) {
    throw CommandError(ErrorCode::FailedToParse, "An object representing an expression must have exactly one field");
  }
  const std::string& op = document.front().name;
  const Value& operand = document.front().value;
  if (op == "$size" || op == "$sum") {
    built.m_kind = op == "$size" ? Kind::Size : Kind::Sum;
    // A one-element array is taken as an argument list and unwrapped, so {$size: ["$a"]} equals
    // {$size: "$a"}. A longer array under $sum is built as a List, whose evaluated elements are
    // then added up.
    const Value& argument = operand.IsArray() && operand.AsArray().size() == 1 ? operand.AsArray().front() : operand;
    // Called only for its exception, as the size is already known to differ from 1.
    if (built.m_kind == Kind::Size && operand.IsArray() && operand.AsArray().size() != 1) Arguments(operand, op, 1);
    built.m_arguments.push_back(Build(argument, p_variables));
  } else if (op == "$filter") {
    built.m_kind = Kind::Filter;
    if (!operand.IsDocument())
      throw CommandError(ErrorCode::FailedToParse, "$filter only supports an object as its argument");
    const Value* input = nullptr;
    const Value* cond = nullptr;
    // The default name, replaced when "as" is given.
    built.m_name = "this";
    // The fields may come in any order, so nothing is built until "as", "input" and "cond" have
    // all been collected.
    for (const auto& field : operand.AsDocument()) {
      if (field.name == "input") {
        input = &field.value;
      } else if (field.name == "cond") {
        cond = &field.value;
      } else if (field.name == "as") {
        built.m_name = TextOption(field.value, "$filter's 'as'");
      } else {
        throw CommandError(ErrorCode::FailedToParse, "Unrecognized parameter to $filter: " + field.name);
      }
    }
    if (input == nullptr) throw CommandError(ErrorCode::FailedToParse, "Missing 'input' parameter to $filter");
    if (cond == nullptr) throw CommandError(ErrorCode::FailedToParse, "Missing 'cond' parameter to $filter");
    // The input is built before the name is pushed, so it cannot refer to the variable of its own
    // $filter; only the condition can. Evaluate relies on this order: argument 0 is the input,
    // argument 1 the condition.
    built.m_arguments.push_back(Build(*input, p_variables));
    p_variables.push_back(built.m_name);
    built.m_arguments.push_back(Build(*cond, p_variables));
    p_variables.pop_back();
  } else if (op == "$or") {
    built.m_kind = Kind::Or;
    if (operand.IsArray()) {
      for (const auto& element : operand.AsArray()) built.m_arguments.push_back(Build(element, p_variables));
    } else {
      built.m_arguments.push_back(Build(operand, p_variables));
    }
  } else if (op == "$eq" || op == "$divide" || op == "$cond") {
    built.m_kind = op == "$eq" ? Kind::Eq : op == "$divide" ? Kind::Divide : Kind::Cond;
    // Tested before Arguments, which would otherwise report the object form as a wrong argument
    // count.
    if (op == "$cond" && operand.IsDocument()) {
      throw CommandError(ErrorCode::NotImplemented, "unsupported $cond form: only [if, then, else]");
    }
    for (const auto& element : Arguments(operand, op, op == "$cond" ? 3 : 2)) {
      built.m_arguments.push_back(Build(element, p_variables));
    }
  } else {
    throw CommandError(ErrorCode::InvalidPipelineOperator, "unsupported expression operator: " + op);
  }
  return built;
}

std::optional<Value> Expression::Evaluate(const Document& p_root) const {
  std::vector<Binding> bindings;
  return Evaluate(p_root, bindings);
}

// p_bindings mirrors at run time the scope that Build tracked in p_variables. Its entries point at
// array elements owned by the $filter case further up the call stack.
std::optional<Value> Expression::Evaluate(const Document& p_root, std::vector<Binding>& p_bindings) const {
  switch (m_kind) {
    case Kind::Literal:
      return m_literal;
    case Kind::Path: {
      // The root is a Document and Walk takes a Value, so the first part is resolved here and Walk
      // starts at index 1.
      const Value* field = Find(p_root, m_path.front());
      if (field == nullptr) return std::nullopt;
      return Walk(*field, m_path, 1);
    }
    case Kind::Variable: {
      // Searched from the innermost binding outwards, so a nested $filter that reuses a name hides
      // the outer one.
      for (auto at = p_bindings.rbegin(); at != p_bindings.rend(); ++at) {
        if (at->name == m_name) return Walk(*at->value, m_path, 0);
      }
      return std::nullopt;
    }
    case Kind::List: {
      Array values;
      for (const auto& argument : m_arguments) {
        auto value = argument.Evaluate(p_root, p_bindings);
        // A missing element becomes null to keep the positions of the others, whereas Walk drops
        // what it cannot reach.
        values.push_back(value ? std::move(*value) : Value::Null());
      }
      return Value(std::move(values));
    }
    case Kind::Size: {
      const auto input = m_arguments.front().Evaluate(p_root, p_bindings);
      // A missing field is an error here and does not count as size 0.
      if (!input || !input->IsArray()) {
        throw CommandError(ErrorCode::Location17124,
                           "The argument to $size must be an array. Type of argument: " + TypeName(input));
      }
      return Value::Int32(static_cast<std::int32_t>(input->AsArray().size()));
    }
    case Kind::Filter: {
      // This local must live through the loop, because the bindings hold pointers to its elements.
      const auto input = m_arguments[0].Evaluate(p_root, p_bindings);
      if (!input || input->IsNull()) return Value::Null();
      if (!input->IsArray()) {
        throw CommandError(ErrorCode::Location28651, "input to $filter must be an array not " + TypeName(input));
      }
      Array kept;
      for (const auto& element : input->AsArray()) {
        p_bindings.push_back(Binding{m_name, &element});
        const bool keep = IsTrue(m_arguments[1].Evaluate(p_root, p_bindings));
        p_bindings.pop_back();
        if (keep) kept.push_back(element);
      }
      return Value(std::move(kept));
    }
    case Kind::Or: {
      // Stops at the first true argument; later ones are not evaluated, so an error in them does
      // not surface.
      for (const auto& argument : m_arguments) {
        if (IsTrue(argument.Evaluate(p_root, p_bindings))) return Value::Bool(true);
      }
      return Value::Bool(false);
    }
    case Kind::Eq: {
      const auto left = m_arguments[0].Evaluate(p_root, p_bindings);
      const auto right = m_arguments[1].Evaluate(p_root, p_bindings);
      // Two missing sides are equal, but missing and null are not.
      if (!left || !right) return Value::Bool(!left && !right);
      return Value::Bool(Equal(*left, *right));
    }
    case Kind::Sum: {
      const auto operand = m_arguments.front().Evaluate(p_root, p_bindings);
      Total total;
      // Only one level is opened: an array inside the array is not a number, and Total skips it. A
      // missing operand gives Int32 0.
      if (operand && operand->IsArray()) {
        for (const auto& element : operand->AsArray()) total.Add(element);
      } else if (operand) {
        total.Add(*operand);
      }
      return total.Result();
    }
    // Only the chosen branch is evaluated, so a condition can guard a $divide against a zero
    // divisor.
    case Kind::Cond:
      return IsTrue(m_arguments[0].Evaluate(p_root, p_bindings)) ? m_arguments[1].Evaluate(p_root, p_bindings)
                                                                 : m_arguments[2].Evaluate(p_root, p_bindings);
    case Kind::Divide: {
      const auto dividend = m_arguments[0].Evaluate(p_root, p_bindings);
      const auto divisor = m_arguments[1].Evaluate(p_root, p_bindings);
      // Null and missing are settled before the type check, so null divided by a string gives null
      // and no error.
      if (!dividend || !divisor || dividend->IsNull() || divisor->IsNull()) return Value::Null();
      if (!dividend->IsNumber() || !divisor->IsNumber()) {
        throw CommandError(ErrorCode::Location16609, "$divide only supports numeric types, not " + TypeName(dividend) +
                                                         " and " + TypeName(divisor));
      }
      if (AsDouble(*divisor) == 0.0) throw CommandError(ErrorCode::BadValue, "can't $divide by zero");
      // The result is a double even for whole operands: 6 / 2 gives Double 3.0.
      return Value::Double(AsDouble(*dividend) / AsDouble(*divisor));
    }
  }
  // Not reached for any Kind, as each case above returns or throws.
  return std::nullopt;
}

// ---- Pipeline

Pipeline::Pipeline(const Array& p_stages, const std::string& p_database) {
  for (std::size_t i = 0; i < p_stages.size(); ++i) {
    const Value& stage = p_stages[i];
    if (!stage.IsDocument() || stage.AsDocument().size() != 1) {
      throw CommandError(ErrorCode::Location40323, "A pipeline stage object must contain exactly one field.");
    }
    const std::string& name = stage.AsDocument().front().name;
    const Value& stageValue = stage.AsDocument().front().value;
    // Tested on each stage that follows, so whatever comes after a $merge is refused, a second
    // $merge included.
    if (m_merge) throw CommandError(ErrorCode::Location40601, "$merge can only be the final stage in the pipeline");
    if (name == "$match") {
      Stage match;
      match.filter = std::make_shared<Filter>(StageDocument(stageValue, name));
      m_stages.push_back(std::move(match));
    } else if (name == "$project") {
      m_stages.push_back(BuildProject(StageDocument(stageValue, name)));
    } else if (name == "$addFields") {
      m_stages.push_back(BuildAddFields(StageDocument(stageValue, name)));
    } else if (name == "$merge") {
      m_merge = BuildMerge(stageValue, p_database);
    } else {
      throw CommandError(ErrorCode::Location40324, "unsupported pipeline stage: " + name);
    }
  }
}

Pipeline::Stage Pipeline::BuildProject(const Document& p_stageValue) {
  if (p_stageValue.empty()) throw CommandError(ErrorCode::Location51272, "a projection must not be empty");
  Stage stage;
  stage.kind = Stage::Kind::Exclude;
  for (const auto& field : p_stageValue) {
    // An empty optional does not compare equal to false, so the first test holds for the bool
    // false alone. The second takes numeric zero, such as 0 or 0.0; a value of 1 is refused.
    const bool excluded = field.value.AsBool() == false || (field.value.IsNumber() && !IsTrue(field.value));
    if (!excluded) {
      throw CommandError(ErrorCode::NotImplemented,
                         "unsupported $project of '" + field.name + "': only exclusions (0 or false)");
    }
    stage.paths.push_back(CheckedPath(field.name, "projection path"));
  }
  return stage;
}

Pipeline::Stage Pipeline::BuildAddFields(const Document& p_stageValue) {
  Stage stage;
  stage.kind = Stage::Kind::AddFields;
  for (const auto& field : p_stageValue) {
    stage.paths.push_back(CheckedPath(field.name, "$addFields path"));
    // paths and values grow together, and Run pairs them by index. The Expression constructor
    // throws here on an unsupported operator.
    stage.values.emplace_back(field.value);
  }
  return stage;
}

// Takes either a bare collection name or the full object. The short form writes to the command's
// database and matches on "_id".
Pipeline::Merge Pipeline::BuildMerge(const Value& p_stageValue, const std::string& p_defaultDatabase) {
  Merge merge;
  merge.database = p_defaultDatabase;
  if (const auto into = p_stageValue.AsString()) {
    merge.collection = std::string(*into);
    merge.on = {"_id"};
    return merge;
  }
  const Document& stageValue = StageDocument(p_stageValue, "$merge");
  bool hasInto = false;
  for (const auto& field : stageValue) {
    if (field.name == "into") {
      hasInto = true;
      if (field.value.AsString()) {
        merge.collection = TextOption(field.value, "$merge's 'into'");
        continue;
      }
      // "db" is optional and replaces the default set above; without "coll" the collection stays
      // empty and the check after the loop refuses it.
      for (const auto& target : StageDocument(field.value, "$merge 'into'")) {
        if (target.name == "db") {
          merge.database = TextOption(target.value, "$merge's 'into.db'");
        } else if (target.name == "coll") {
          merge.collection = TextOption(target.value, "$merge's 'into.coll'");
        } else {
          throw CommandError(ErrorCode::UnknownField, "unsupported field '" + target.name + "' in $merge's 'into'");
        }
      }
    } else if (field.name == "on") {
      if (field.value.IsArray()) {
        for (const auto& name : field.value.AsArray()) merge.on.push_back(TextOption(name, "$merge's 'on'"));
      } else {
        merge.on.push_back(TextOption(field.value, "$merge's 'on'"));
      }
      // An explicit empty list is refused here, before the default below could turn it into "_id".
      if (merge.on.empty()) throw CommandError(ErrorCode::BadValue, "$merge's 'on' needs at least one field");
    } else if (field.name == "whenMatched") {
      // The mode is checked but not stored, since a single one is accepted; leaving the field out
      // is accepted too.
      if (TextOption(field.value, "$merge's 'whenMatched'") != "merge") {
        throw CommandError(ErrorCode::NotImplemented, "unsupported $merge whenMatched: only \"merge\"");
      }
    } else if (field.name == "whenNotMatched") {
      if (TextOption(field.value, "$merge's 'whenNotMatched'") != "insert") {
        throw CommandError(ErrorCode::NotImplemented, "unsupported $merge whenNotMatched: only \"insert\"");
      }
    } else {
      throw CommandError(ErrorCode::UnknownField, "unsupported field '" + field.name + "' in $merge");
    }
  }
  if (!hasInto || merge.collection.empty()) throw CommandError(ErrorCode::FailedToParse, "$merge needs 'into'");
  if (merge.on.empty()) merge.on = {"_id"};
  return merge;
}

// Takes the list by value, so a caller can move it in, and edits it in place. An exception from an
// expression or from SetPath ends the whole run without a partial result.
std::vector<Document> Pipeline::Run(std::vector<Document> p_documents) const {
  for (const Stage& stage : m_stages) {
    switch (stage.kind) {
      case Stage::Kind::Match: {
        std::vector<Document> kept;
        for (auto& document : p_documents) {
          if (stage.filter->Matches(document)) kept.push_back(std::move(document));
        }
        p_documents = std::move(kept);
        break;
      }
      case Stage::Kind::Exclude:
        for (auto& document : p_documents) {
          for (const auto& path : stage.paths) RemovePath(document, path, 0);
        }
        break;
      case Stage::Kind::AddFields:
        for (auto& document : p_documents) {
          // Every expression of the stage sees the document as it entered the stage.
          std::vector<std::optional<Value>> values;
          for (const auto& expression : stage.values) values.push_back(expression.Evaluate(document));
          // Writing starts only after all values are computed. With {a: 2, b: "$a"} on {a: 1}, b
          // becomes 1, not 2.
          for (std::size_t i = 0; i < values.size(); ++i) {
            // A missing result leaves the document as it is: an existing field keeps its old value
            // and no null is written.
            if (values[i]) SetPath(document, stage.paths[i], 0, std::move(*values[i]));
          }
        }
        break;
    }
  }
  return p_documents;
}

}  // namespace MongoStandin
