/*
 * Holds BSON as a tree that can be changed, and converts, compares and searches it. A Value is a
 * Document, an Array or a Leaf, and a Leaf keeps a scalar as the bytes of a small BSON document
 * with one element under an empty key. FromBson builds the tree by recursion through
 * ValueFromIter; ToBson goes back through AppendDocument and AppendValue. Leaves are read through
 * iterators into their own bytes, so what is read that way lives no longer than the leaf.
 */
#include "Value.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <stdexcept>

namespace MongoStandin {

// Copies the bytes, so the leaf does not depend on the holder afterwards.
Leaf::Leaf(const bson_t& p_holder) : m_bytes(bson_get_data(&p_holder), bson_get_data(&p_holder) + p_holder.len) {}

Leaf::Leaf() : Leaf(Make([](bson_t* o_holder) { bson_append_null(o_holder, "", 0); })) {}

// Copies the element on which the iterator stands and drops its key. Leaves with equal content
// then have equal bytes, wherever they came from.
Leaf::Leaf(const bson_iter_t& p_iter)
    : Leaf(Make([&](bson_t* o_holder) { bson_append_iter(o_holder, "", 0, &p_iter); })) {}

bson_iter_t Leaf::Iter() const {
  // The iterator points into m_bytes, not into the view.
  bson_t view;
  bson_init_static(&view, m_bytes.data(), m_bytes.size());
  bson_iter_t iter;
  bson_iter_init(&iter, &view);
  // After bson_iter_init the iterator stands before the first element; this step moves it onto the
  // only one.
  bson_iter_next(&iter);
  return iter;
}

bson_type_t Leaf::Type() const {
  const bson_iter_t iter = Iter();
  return bson_iter_type(&iter);
}

// The default value is null, which is what a resized array is filled with.
Value::Value() : m_content(Leaf()) {}
Value::Value(Leaf p_leaf) : m_content(std::move(p_leaf)) {}
Value::Value(Document p_document) : m_content(std::move(p_document)) {}
Value::Value(Array p_array) : m_content(std::move(p_array)) {}

Value Value::Null() { return Value(); }
Value Value::Int32(std::int32_t p_value) {
  return Value(Leaf::Make([&](bson_t* o_holder) { bson_append_int32(o_holder, "", 0, p_value); }));
}
Value Value::Int64(std::int64_t p_value) {
  return Value(Leaf::Make([&](bson_t* o_holder) { bson_append_int64(o_holder, "", 0, p_value); }));
}
Value Value::Double(double p_value) {
  return Value(Leaf::Make([&](bson_t* o_holder) { bson_append_double(o_holder, "", 0, p_value); }));
}
Value Value::Bool(bool p_value) {
  return Value(Leaf::Make([&](bson_t* o_holder) { bson_append_bool(o_holder, "", 0, p_value); }));
}
// The length is passed explicitly because a string_view need not end with a zero byte.
Value Value::String(std::string_view p_value) {
  return Value(Leaf::Make(
      [&](bson_t* o_holder) { bson_append_utf8(o_holder, "", 0, p_value.data(), static_cast<int>(p_value.size())); }));
}
Value Value::DateTime(std::int64_t p_millis) {
  return Value(Leaf::Make([&](bson_t* o_holder) { bson_append_date_time(o_holder, "", 0, p_millis); }));
}
Value Value::NewObjectId() {
  bson_oid_t oid;
  // A null context makes libbson use its default one.
  bson_oid_init(&oid, nullptr);
  return Value(Leaf::Make([&](bson_t* o_holder) { bson_append_oid(o_holder, "", 0, &oid); }));
}

// Containers are told apart by what m_content holds, and only a leaf has its type read from the
// bytes.
bson_type_t Value::Type() const {
  if (IsDocument()) return BSON_TYPE_DOCUMENT;
  if (IsArray()) return BSON_TYPE_ARRAY;
  return AsLeaf().Type();
}

bool Value::IsNumber() const {
  const bson_type_t type = Type();
  return type == BSON_TYPE_INT32 || type == BSON_TYPE_INT64 || type == BSON_TYPE_DOUBLE;
}

// The view points into the bytes of this value, so it must not be used after the value is changed
// or destroyed. Copy the text to keep it.
std::optional<std::string_view> Value::AsString() const {
  if (Type() != BSON_TYPE_UTF8) return std::nullopt;
  const bson_iter_t iter = AsLeaf().Iter();
  std::uint32_t length = 0;
  const char* text = bson_iter_utf8(&iter, &length);
  return std::string_view(text, length);
}

std::optional<std::int64_t> Value::AsInteger() const {
  if (IsDocument() || IsArray()) return std::nullopt;
  const bson_iter_t iter = AsLeaf().Iter();
  switch (bson_iter_type(&iter)) {
    case BSON_TYPE_INT32:
      return bson_iter_int32(&iter);
    case BSON_TYPE_INT64:
      return bson_iter_int64(&iter);
    case BSON_TYPE_DOUBLE: {
      const double number = bson_iter_double(&iter);
      // 3.0 gives 3, while 3.5 gives nullopt. NaN fails the first comparison because it is unequal
      // even to itself, and infinities fail the range. The limits lie just inside the 64-bit
      // range, which keeps the cast below well defined.
      if (std::trunc(number) != number || number < -9.2e18 || number > 9.2e18) return std::nullopt;
      return static_cast<std::int64_t>(number);
    }
    default:
      return std::nullopt;
  }
}

// There is no conversion: the number 1 gives nullopt, not true, so callers can tell a wrong type
// from false.
std::optional<bool> Value::AsBool() const {
  if (Type() != BSON_TYPE_BOOL) return std::nullopt;
  const bson_iter_t iter = AsLeaf().Iter();
  return bson_iter_bool(&iter);
}

namespace {

// Declared ahead because arrays, documents and values call one another.
Array ArrayFromIter(bson_iter_t& p_iter, int p_depth);

Document DocumentFromIter(bson_iter_t& p_iter, int p_depth);

Value ValueFromIter(const bson_iter_t& p_iter, int p_depth) {
  const bson_type_t type = bson_iter_type(&p_iter);
  if (type == BSON_TYPE_DOCUMENT || type == BSON_TYPE_ARRAY) {
    // p_depth is the level of the container that holds this value. The root is level 1, so a tree
    // has at most k_maxDepth levels, which also bounds the recursion here.
    if (p_depth >= k_maxDepth)
      throw std::invalid_argument("BSON nested deeper than " + std::to_string(k_maxDepth) + " levels");
    bson_iter_t child;
    if (!bson_iter_recurse(&p_iter, &child)) throw std::invalid_argument("damaged BSON");
    return type == BSON_TYPE_DOCUMENT ? Value(DocumentFromIter(child, p_depth + 1))
                                      : Value(ArrayFromIter(child, p_depth + 1));
  }
  // Scalars of any type are kept as they are, even those this code never interprets, so they can
  // be written back unchanged.
  return Value(Leaf(p_iter));
}

// Reads from the iterator up to its end. Field order is kept, and repeated names stay separate
// fields.
Document DocumentFromIter(bson_iter_t& p_iter, int p_depth) {
  Document document;
  while (bson_iter_next(&p_iter)) {
    document.push_back(
        Field{std::string(bson_iter_key(&p_iter), bson_iter_key_len(&p_iter)), ValueFromIter(p_iter, p_depth)});
  }
  return document;
}

// The keys of the elements are dropped: the position in the array is the index, and AppendArray
// writes new keys.
Array ArrayFromIter(bson_iter_t& p_iter, int p_depth) {
  Array array;
  while (bson_iter_next(&p_iter)) array.push_back(ValueFromIter(p_iter, p_depth));
  return array;
}

void AppendArray(bson_t& o_bson, const Array& p_array) {
  char buffer[16];
  for (std::size_t i = 0; i < p_array.size(); ++i) {
    const char* key = nullptr;
    // libbson may point key at a constant instead of filling buffer, so the text has to be read
    // through key.
    const std::size_t length = bson_uint32_to_string(static_cast<std::uint32_t>(i), &key, buffer, sizeof buffer);
    AppendValue(o_bson, std::string_view(key, length), p_array[i]);
  }
}

// Numbers as MongoDB compares them: by value, whatever the type.
bool NumbersEqual(const bson_iter_t& p_left, const bson_iter_t& p_right) {
  const bson_type_t leftType = bson_iter_type(&p_left);
  const bson_type_t rightType = bson_iter_type(&p_right);
  if (leftType != BSON_TYPE_DOUBLE && rightType != BSON_TYPE_DOUBLE) {
    // Both are integers here, and widening to 64 bits is exact, so a 32-bit 5 equals a 64-bit 5.
    return bson_iter_as_int64(&p_left) == bson_iter_as_int64(&p_right);
  }
  if (leftType == BSON_TYPE_DOUBLE && rightType == BSON_TYPE_DOUBLE) {
    const double left = bson_iter_double(&p_left);
    const double right = bson_iter_double(&p_right);
    // NaN equals NaN here, unlike in C++, so $addToSet does not add it a second time.
    return left == right || (std::isnan(left) && std::isnan(right));
  }
  // One side is a double and the other an integer; the two choices pick them out whichever side
  // they are on.
  const double number = bson_iter_double(leftType == BSON_TYPE_DOUBLE ? &p_left : &p_right);
  const std::int64_t whole = bson_iter_as_int64(leftType == BSON_TYPE_DOUBLE ? &p_right : &p_left);
  // Exact: a double equals an integer only when it is that very whole number.
  if (std::trunc(number) != number || number < -9223372036854775808.0 || number >= 9223372036854775808.0) return false;
  // The range test above makes this cast valid. Comparing as integers matters for large numbers:
  // 9007199254740993 turned into a double would round to 9007199254740992 and wrongly match it.
  return static_cast<std::int64_t>(number) == whole;
}

bool IsNumberType(bson_type_t p_type) {
  return p_type == BSON_TYPE_INT32 || p_type == BSON_TYPE_INT64 || p_type == BSON_TYPE_DOUBLE;
}

bool BytesEqual(const std::uint8_t* p_left, std::uint32_t p_leftLength, const std::uint8_t* p_right,
                std::uint32_t p_rightLength) {
  // The zero length is tested first so that memcmp is not called with a pointer that may be null.
  return p_leftLength == p_rightLength && (p_leftLength == 0 || std::memcmp(p_left, p_right, p_leftLength) == 0);
}

bool LeavesEqual(const Leaf& p_left, const Leaf& p_right) {
  const bson_iter_t left = p_left.Iter();
  const bson_iter_t right = p_right.Iter();
  const bson_type_t leftType = bson_iter_type(&left);
  const bson_type_t rightType = bson_iter_type(&right);
  // Numbers come before the type test because they may be equal across types; other leaves need
  // the same type.
  if (IsNumberType(leftType) && IsNumberType(rightType)) return NumbersEqual(left, right);
  if (leftType != rightType) return false;
  switch (leftType) {
    // Strings match byte for byte, so case counts and no collation is applied.
    case BSON_TYPE_UTF8: {
      std::uint32_t leftLength = 0, rightLength = 0;
      const char* leftText = bson_iter_utf8(&left, &leftLength);
      const char* rightText = bson_iter_utf8(&right, &rightLength);
      return BytesEqual(reinterpret_cast<const std::uint8_t*>(leftText), leftLength,
                        reinterpret_cast<const std::uint8_t*>(rightText), rightLength);
    }
    case BSON_TYPE_BINARY: {
      bson_subtype_t leftSubtype, rightSubtype;
      std::uint32_t leftLength = 0, rightLength = 0;
      const std::uint8_t* leftBytes = nullptr;
      const std::uint8_t* rightBytes = nullptr;
      bson_iter_binary(&left, &leftSubtype, &leftLength, &leftBytes);
      bson_iter_binary(&right, &rightSubtype, &rightLength, &rightBytes);
      // The same bytes under another subtype are a different value.
      return leftSubtype == rightSubtype && BytesEqual(leftBytes, leftLength, rightBytes, rightLength);
    }
    case BSON_TYPE_OID:
      return bson_oid_equal(bson_iter_oid(&left), bson_iter_oid(&right));
    case BSON_TYPE_BOOL:
      return bson_iter_bool(&left) == bson_iter_bool(&right);
    case BSON_TYPE_DATE_TIME:
      return bson_iter_date_time(&left) == bson_iter_date_time(&right);
    // These types carry no content, so having the same type is enough.
    case BSON_TYPE_NULL:
    case BSON_TYPE_UNDEFINED:
    case BSON_TYPE_MINKEY:
    case BSON_TYPE_MAXKEY:
      return true;
    default:
      // The remaining types compare by their raw bytes: both holders carry the same empty key.
      return p_left.Bytes() == p_right.Bytes();
  }
}

}  // namespace

// Throws std::invalid_argument when the BSON cannot be read or nests too deep. The tree owns
// copies, so p_bson may be freed afterwards.
Document FromBson(const bson_t& p_bson) {
  bson_iter_t iter;
  if (!bson_iter_init(&iter, &p_bson)) throw std::invalid_argument("damaged BSON");
  return DocumentFromIter(iter, 1);
}

void AppendValue(bson_t& o_bson, std::string_view p_key, const Value& p_value) {
  const int keyLength = static_cast<int>(p_key.size());
  if (p_value.IsDocument()) {
    bson_t child;
    // Between begin and end the child writes into the buffer of o_bson, so nothing else may be
    // appended to o_bson until the end call closes the child and completes its length.
    bson_append_document_begin(&o_bson, p_key.data(), keyLength, &child);
    AppendDocument(child, p_value.AsDocument());
    bson_append_document_end(&o_bson, &child);
  } else if (p_value.IsArray()) {
    bson_t child;
    bson_append_array_begin(&o_bson, p_key.data(), keyLength, &child);
    AppendArray(child, p_value.AsArray());
    bson_append_array_end(&o_bson, &child);
  } else {
    const bson_iter_t iter = p_value.AsLeaf().Iter();
    // Writes the element under p_key in place of the empty key it has inside the leaf.
    bson_append_iter(&o_bson, p_key.data(), keyLength, &iter);
  }
}

void AppendDocument(bson_t& o_bson, const Document& p_document) {
  for (const auto& field : p_document) AppendValue(o_bson, field.name, field.value);
}

// The caller owns the result and has to release it with bson_destroy.
bson_t* ToBson(const Document& p_document) {
  bson_t* bson = bson_new();
  AppendDocument(*bson, p_document);
  return bson;
}

namespace {
// Shared by both JSON forms; p_convert is the libbson function that writes the text. If it returns
// null, the result is an empty string.
template <class F>
std::string Json(const Document& p_document, F&& p_convert) {
  bson_t* bson = ToBson(p_document);
  std::size_t length = 0;
  char* json = p_convert(bson, &length);
  std::string text = json == nullptr ? std::string() : std::string(json, length);
  // The text was allocated by libbson and needs its matching free function; it has been copied by
  // now.
  bson_free(json);
  bson_destroy(bson);
  return text;
}
}  // namespace

std::string ToCanonicalJson(const Document& p_document) { return Json(p_document, bson_as_canonical_extended_json); }
std::string ToRelaxedJson(const Document& p_document) { return Json(p_document, bson_as_relaxed_extended_json); }

// Field order counts, as in BSON: {a: 1, b: 2} does not equal {b: 2, a: 1}.
bool Equal(const Document& p_left, const Document& p_right) {
  if (p_left.size() != p_right.size()) return false;
  for (std::size_t i = 0; i < p_left.size(); ++i) {
    if (p_left[i].name != p_right[i].name || !Equal(p_left[i].value, p_right[i].value)) return false;
  }
  return true;
}

bool Equal(const Value& p_left, const Value& p_right) {
  // If just one side is a document, the answer is false and AsDocument is not called on the other.
  // The array case works the same way.
  if (p_left.IsDocument() || p_right.IsDocument()) {
    return p_left.IsDocument() && p_right.IsDocument() && Equal(p_left.AsDocument(), p_right.AsDocument());
  }
  if (p_left.IsArray() || p_right.IsArray()) {
    if (!p_left.IsArray() || !p_right.IsArray()) return false;
    const Array& left = p_left.AsArray();
    const Array& right = p_right.AsArray();
    if (left.size() != right.size()) return false;
    for (std::size_t i = 0; i < left.size(); ++i) {
      if (!Equal(left[i], right[i])) return false;
    }
    return true;
  }
  return LeavesEqual(p_left.AsLeaf(), p_right.AsLeaf());
}

// A linear search that returns the first match when a name occurs twice. The pointer refers into
// p_document.
const Value* Find(const Document& p_document, std::string_view p_name) {
  for (const auto& field : p_document) {
    if (field.name == p_name) return &field.value;
  }
  return nullptr;
}

// Lets the caller change the value in place. Adding fields to the document may move the values, so
// look the pointer up again afterwards.
Value* Find(Document& p_document, std::string_view p_name) {
  for (auto& field : p_document) {
    if (field.name == p_name) return &field.value;
  }
  return nullptr;
}

// Returns at least one part, so callers may use front() and back(). "a.b" gives a and b, "a..b"
// has an empty part in the middle, and an empty path gives one empty part.
std::vector<std::string> SplitPath(std::string_view p_path) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  while (true) {
    const std::size_t dot = p_path.find('.', start);
    parts.emplace_back(p_path.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start));
    if (dot == std::string_view::npos) break;
    start = dot + 1;
  }
  return parts;
}

}  // namespace MongoStandin
