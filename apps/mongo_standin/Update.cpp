/*
 * Parses an update once into a replacement or a list of changes, then applies it to documents. The
 * constructor rejects unsupported operators, bad paths and conflicting paths, so ApplyTo has to
 * deal only with errors that depend on the document. ApplyTo runs the changes through ApplyChange,
 * which finds or creates its target with Slot, and compares the "_id" before and after. Slot walks
 * nested documents and arrays and returns a pointer into the document being changed.
 */
#include "Update.h"

#include <algorithm>
#include <limits>

#include "CommandError.h"

namespace MongoStandin {

namespace {

// Setting an element far past an array's end pads it with nulls; a bound keeps one update from
// taking all memory.
constexpr std::size_t k_maxArrayPadding = 100000;

// Slot can create one nested document for each path part but the last, so the number of parts is
// limited to half of k_maxDepth. The error quotes at most 64 characters of the path.
void CheckDepth(const std::vector<std::string>& p_path, const std::string& p_text) {
  if (p_path.size() > static_cast<std::size_t>(k_maxDepth) / 2) {
    throw CommandError(ErrorCode::BadValue, "the path '" + p_text.substr(0, 64) + "...' is too deep");
  }
}

// Compares whole parts, not characters: "a" is a prefix of "a.b" but not of "ab". A path is also a
// prefix of itself.
bool IsPrefix(const std::vector<std::string>& p_short, const std::vector<std::string>& p_long) {
  return p_short.size() <= p_long.size() && std::equal(p_short.begin(), p_short.end(), p_long.begin());
}

std::optional<std::size_t> Index(const std::string& p_part) {
  // Accepts "0" and "12" but not "", "01" or "-1". At most seven digits keep the index at 9999999
  // or below, so the sum cannot overflow.
  if (p_part.empty() || p_part.size() > 7 || (p_part.size() > 1 && p_part[0] == '0')) return std::nullopt;
  std::size_t index = 0;
  for (const char c : p_part) {
    if (c < '0' || c > '9') return std::nullopt;
    index = index * 10 + static_cast<std::size_t>(c - '0');
  }
  return index;
}

// The JSON functions take a whole document, so the value is wrapped under an empty name and the
// text shows that wrapper too.
std::string Describe(const Value& p_value) { return ToRelaxedJson(Document{Field{"", p_value}}); }

// The slot a path names, created (with empty documents on the way) when p_create is set; nullptr when
// it is missing and not to be created. A path through a value that holds no fields is an error.
Value* Slot(Document& o_document, const std::vector<std::string>& p_path, bool p_create) {
  // When a loop step begins, exactly one of document and array is set: the container in which the
  // next part is looked up.
  Value* current = nullptr;
  Document* document = &o_document;
  Array* array = nullptr;
  for (std::size_t i = 0; i < p_path.size(); ++i) {
    const std::string& part = p_path[i];
    if (document != nullptr) {
      current = Find(*document, part);
      if (current == nullptr) {
        if (!p_create) return nullptr;
        // A missing part in the middle becomes an empty document, and the last one a null for the
        // caller to overwrite. Path "a.b" on an empty document leads to {a: {b: null}}.
        document->push_back(Field{part, i + 1 == p_path.size() ? Value() : Value(Document{})});
        current = &document->back().value;
      }
    } else {
      const auto index = Index(part);
      if (!index) {
        throw CommandError(ErrorCode::PathNotViable, "Cannot create field '" + part + "' in an array");
      }
      if (*index >= array->size()) {
        if (!p_create) return nullptr;
        // The difference is the number of nulls that go before the new element: index 5 in an
        // array of 2 pads positions 2, 3 and 4.
        if (*index - array->size() > k_maxArrayPadding) {
          throw CommandError(ErrorCode::PathNotViable, "Cannot pad an array with more than " +
                                                           std::to_string(k_maxArrayPadding) + " null elements");
        }
        array->resize(*index + 1);
        // A new element on the way becomes a document, so a numeric part after it is a field name
        // and not an index.
        if (i + 1 < p_path.size()) (*array)[*index] = Value(Document{});
      }
      current = &(*array)[*index];
    }
    // Stops before looking inside the target, which may therefore be of any type.
    if (i + 1 == p_path.size()) break;
    document = nullptr;
    array = nullptr;
    if (current->IsDocument()) {
      document = &current->AsDocument();
    } else if (current->IsArray()) {
      array = &current->AsArray();
    } else {
      // A lookup counts a path through a scalar as missing; the error comes when a caller then
      // asks to create it.
      if (!p_create) return nullptr;
      throw CommandError(ErrorCode::PathNotViable, "Cannot create field '" + p_path[i + 1] + "' in element {" + part +
                                                       ": " + Describe(*current) + "}");
    }
  }
  return current;
}

// Returns true when the sum does not fit into 64 bits; o_sum is then not the true sum.
bool Overflows(std::int64_t p_left, std::int64_t p_right, std::int64_t& o_sum) {
  return __builtin_add_overflow(p_left, p_right, &o_sum);
}

}  // namespace

void IdFirst(Document& o_document) {
  const auto id =
      std::find_if(o_document.begin(), o_document.end(), [](const Field& p_field) { return p_field.name == "_id"; });
  // Rotating keeps the order of the other fields: a, b, _id, c becomes _id, a, b, c.
  if (id != o_document.end() && id != o_document.begin()) std::rotate(o_document.begin(), id, id + 1);
}

Update::Update(const Value& p_update) {
  if (p_update.IsArray()) throw CommandError(ErrorCode::NotImplemented, "unsupported update: aggregation pipelines");
  if (!p_update.IsDocument()) throw CommandError(ErrorCode::FailedToParse, "the update has to be a document");
  const Document& update = p_update.AsDocument();
  // The first field decides the form. An empty document counts as a replacement, which leaves
  // nothing but the old "_id".
  if (update.empty() || !update.front().name.starts_with('$')) {
    for (const auto& field : update) {
      if (field.name.starts_with('$')) {
        throw CommandError(ErrorCode::BadValue, "unsupported operator in a replacement: " + field.name);
      }
    }
    m_isReplacement = true;
    m_replacement = update;
    return;
  }
  for (const auto& operation : update) {
    Op op;
    if (operation.name == "$set") {
      op = Op::Set;
    } else if (operation.name == "$addToSet") {
      op = Op::AddToSet;
    } else if (operation.name == "$inc") {
      op = Op::Inc;
    } else {
      throw CommandError(ErrorCode::BadValue, "unsupported operator: " + operation.name);
    }
    if (!operation.value.IsDocument()) {
      throw CommandError(ErrorCode::FailedToParse,
                         "Modifiers operate on fields but we found another type instead: " + operation.name);
    }
    for (const auto& field : operation.value.AsDocument()) {
      Change change;
      change.op = op;
      change.pathText = field.name;
      change.path = SplitPath(field.name);
      CheckDepth(change.path, field.name);
      for (const auto& part : change.path) {
        // Empty parts come from paths such as "a..b" or "". Parts with a dollar sign are
        // positional operators, as in "a.$.b".
        if (part.empty() || part.starts_with('$')) {
          throw CommandError(ErrorCode::BadValue, "unsupported update path '" + field.name + "'");
        }
      }
      // This also covers paths below the id, such as "_id.x". $set is let through because it may
      // write an equal value, which ApplyTo checks afterwards.
      if (change.path.front() == "_id" && op != Op::Set) {
        throw CommandError(ErrorCode::ImmutableField,
                           "Performing an update on the path '_id' would modify the immutable field '_id'");
      }
      if (op == Op::Inc && !field.value.IsNumber()) {
        throw CommandError(ErrorCode::TypeMismatch, "Cannot increment with non-numeric argument: {" + field.name +
                                                        ": " + Describe(field.value) + "}");
      }
      // A document whose first name starts with '$' is read as modifiers; any other document is
      // itself the value to add.
      const bool each = op == Op::AddToSet && field.value.IsDocument() && !field.value.AsDocument().empty() &&
                        field.value.AsDocument().front().name.starts_with('$');
      if (each) {
        const Document& modifiers = field.value.AsDocument();
        if (modifiers.size() != 1 || modifiers.front().name != "$each" || !modifiers.front().value.IsArray()) {
          throw CommandError(ErrorCode::BadValue,
                             "unsupported $addToSet modifier on '" + field.name + "': only $each with an array");
        }
        // An empty $each leaves no values, yet applying it still creates the array when the field
        // is missing.
        change.values = modifiers.front().value.AsArray();
      } else {
        change.values.push_back(field.value);
      }
      // Compares with the changes of all operators so far: $set on "a.b" and $inc on "a" conflict,
      // as do two changes of the same path. No change can then overwrite the target of another.
      for (const auto& other : m_changes) {
        if (IsPrefix(other.path, change.path) || IsPrefix(change.path, other.path)) {
          throw CommandError(
              ErrorCode::ConflictingUpdateOperators,
              "Updating the path '" + change.pathText + "' would create a conflict at '" + other.pathText + "'");
        }
      }
      m_changes.push_back(std::move(change));
    }
  }
  // As MongoDB 5.0 and later do, fields are processed in the lexicographic order of their paths.
  std::stable_sort(m_changes.begin(), m_changes.end(),
                   [](const Change& p_left, const Change& p_right) { return p_left.path < p_right.path; });
}

void Update::ApplyTo(Document& o_document) const {
  const Value* oldId = Find(o_document, "_id");
  // A copy, because the pointer refers into the document that is about to change.
  const Value id = oldId != nullptr ? *oldId : Value();
  const bool hadId = oldId != nullptr;
  if (m_isReplacement) {
    Document replaced;
    if (hadId) replaced.push_back(Field{"_id", id});
    for (const auto& field : m_replacement) {
      if (field.name == "_id" && hadId) {
        // Equal compares numbers by value, so a replacement with _id 1.0 is accepted for a
        // document with _id 1, and the stored 1 stays.
        if (!Equal(field.value, id)) {
          throw CommandError(
              ErrorCode::ImmutableField,
              "After applying the update, the (immutable) field '_id' was found to have been altered to _id: " +
                  Describe(field.value));
        }
        continue;
      }
      replaced.push_back(field);
    }
    // Matters when the old document had no "_id" and the replacement brings one in a later
    // position.
    IdFirst(replaced);
    o_document = std::move(replaced);
    return;
  }
  for (const auto& change : m_changes) ApplyChange(change, o_document);
  // A document without an "_id" may get one from the update; only an existing one is protected.
  if (hadId) {
    const Value* newId = Find(o_document, "_id");
    if (newId == nullptr || !Equal(*newId, id)) {
      throw CommandError(ErrorCode::ImmutableField,
                         "After applying the update, the (immutable) field '_id' was found to have been altered");
    }
  }
}

// Checks the depth only, not the rules that the constructor has for '$' parts, empty parts or
// "_id". It throws when the path runs through a scalar.
void Update::Set(Document& o_document, const std::string& p_path, const Value& p_value) {
  const auto path = SplitPath(p_path);
  CheckDepth(path, p_path);
  *Slot(o_document, path, true) = p_value;
}

void Update::ApplyChange(const Change& p_change, Document& o_document) const {
  if (p_change.op == Op::Set) {
    *Slot(o_document, p_change.path, true) = p_change.values.front();
    return;
  }
  // Looks without creating, to tell a missing field from a stored null: $inc sets the missing one
  // but refuses the null.
  Value* existing = Slot(o_document, p_change.path, false);
  if (p_change.op == Op::AddToSet) {
    if (existing == nullptr) {
      existing = Slot(o_document, p_change.path, true);
      *existing = Value(Array{});
    } else if (!existing->IsArray()) {
      throw CommandError(ErrorCode::BadValue, "Cannot apply $addToSet to non-array field. Field named '" +
                                                  p_change.path.back() + "' has a non-array type");
    }
    Array& array = existing->AsArray();
    for (const auto& value : p_change.values) {
      // Values added earlier in this loop count as present too: [1] with $each [1.0, 2, 2] becomes
      // [1, 2].
      const bool present =
          std::any_of(array.begin(), array.end(), [&](const Value& p_element) { return Equal(p_element, value); });
      if (!present) array.push_back(value);
    }
    return;
  }
  const Value& delta = p_change.values.front();
  // A missing field counts as zero, so the increment itself is stored and keeps its type.
  if (existing == nullptr) {
    *Slot(o_document, p_change.path, true) = delta;
    return;
  }
  if (!existing->IsNumber()) {
    throw CommandError(ErrorCode::TypeMismatch, "Cannot apply $inc to a value of non-numeric type. The field '" +
                                                    p_change.pathText + "' has a non-numeric type");
  }
  // Both helpers need a leaf. The constructor has checked the increment, and the test above the
  // current value.
  const auto asDouble = [](const Value& p_value) {
    const bson_iter_t iter = p_value.AsLeaf().Iter();
    return bson_iter_as_double(&iter);
  };
  const auto asInt = [](const Value& p_value) {
    const bson_iter_t iter = p_value.AsLeaf().Iter();
    return bson_iter_as_int64(&iter);
  };
  // One double is enough to make the result a double; the overflow check below is for integers
  // alone.
  if (existing->Type() == BSON_TYPE_DOUBLE || delta.Type() == BSON_TYPE_DOUBLE) {
    *existing = Value::Double(asDouble(*existing) + asDouble(delta));
    return;
  }
  std::int64_t sum = 0;
  if (Overflows(asInt(*existing), asInt(delta), sum)) {
    throw CommandError(ErrorCode::BadValue, "Failed to apply $inc operations to the field '" + p_change.pathText +
                                                "': the result would overflow a 64-bit integer");
  }
  // Two 32-bit integers stay 32-bit while the sum fits: 2147483647 + 1 becomes the 64-bit
  // 2147483648. If either was 64-bit already, the result is too, even for 5 + 1.
  const bool bothInt32 = existing->Type() == BSON_TYPE_INT32 && delta.Type() == BSON_TYPE_INT32;
  if (bothInt32 && sum >= std::numeric_limits<std::int32_t>::min() && sum <= std::numeric_limits<std::int32_t>::max()) {
    *existing = Value::Int32(static_cast<std::int32_t>(sum));
  } else {
    *existing = Value::Int64(sum);
  }
}

}  // namespace MongoStandin
