#pragma once

#include <bson/bson.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace MongoStandin {

struct Field;
class Value;
// Documents keep their elements in the order written; nothing here ever sorts them.
using Document = std::vector<Field>;
using Array = std::vector<Value>;

// A value that is neither a document nor an array, kept as libbson wrote it: the bytes of a
// one-element BSON document with an empty key, so every type (and every byte of a string, NULs too)
// survives untouched.
class Leaf {
 public:
  Leaf();  // null
  explicit Leaf(const bson_iter_t& p_iter);

  // A leaf that p_append writes under the empty key of the document it is given.
  template <class F>
  static Leaf Make(F&& p_append) {
    bson_t holder = BSON_INITIALIZER;
    p_append(&holder);
    Leaf leaf(holder);
    bson_destroy(&holder);
    return leaf;
  }

  bson_type_t Type() const;
  // An iterator positioned on the value; valid while the leaf lives.
  bson_iter_t Iter() const;
  // The bytes of the holding document: two leaves of one type are equal when these are.
  const std::vector<std::uint8_t>& Bytes() const { return m_bytes; }

 private:
  explicit Leaf(const bson_t& p_holder);

  std::vector<std::uint8_t> m_bytes;
};

// One BSON value: documents and arrays as trees (updates edit them in place), everything else a Leaf.
class Value {
 public:
  Value();  // null
  explicit Value(Leaf p_leaf);
  explicit Value(Document p_document);
  explicit Value(Array p_array);

  static Value Null();
  static Value Int32(std::int32_t p_value);
  static Value Int64(std::int64_t p_value);
  static Value Double(double p_value);
  static Value Bool(bool p_value);
  static Value String(std::string_view p_value);
  static Value DateTime(std::int64_t p_millis);
  static Value NewObjectId();

  bson_type_t Type() const;
  bool IsDocument() const { return std::holds_alternative<Document>(m_content); }
  bool IsArray() const { return std::holds_alternative<Array>(m_content); }
  bool IsNumber() const;
  bool IsNull() const { return Type() == BSON_TYPE_NULL; }

  const Document& AsDocument() const { return std::get<Document>(m_content); }
  Document& AsDocument() { return std::get<Document>(m_content); }
  const Array& AsArray() const { return std::get<Array>(m_content); }
  Array& AsArray() { return std::get<Array>(m_content); }
  const Leaf& AsLeaf() const { return std::get<Leaf>(m_content); }

  // The text of a string value, or none.
  std::optional<std::string_view> AsString() const;
  // The value of an int32, int64 or double that holds a whole number, or none.
  std::optional<std::int64_t> AsInteger() const;
  std::optional<bool> AsBool() const;

 private:
  std::variant<Leaf, Document, Array> m_content;
};

struct Field {
  std::string name;
  Value value;
};

// How deep documents and arrays may nest (MongoDB's own limit for commands).
constexpr int k_maxDepth = 200;

// Conversion between BSON and the tree. The BSON must have been validated; deeper nesting than
// k_maxDepth throws std::invalid_argument.
Document FromBson(const bson_t& p_bson);
void AppendValue(bson_t& o_bson, std::string_view p_key, const Value& p_value);
void AppendDocument(bson_t& o_bson, const Document& p_document);
// A new BSON document the caller destroys with bson_destroy.
bson_t* ToBson(const Document& p_document);
std::string ToCanonicalJson(const Document& p_document);
std::string ToRelaxedJson(const Document& p_document);

// MongoDB's equality: numbers by value across int32, int64 and double; documents field by field,
// names and order included; arrays element by element; every other type by type and bytes.
bool Equal(const Value& p_left, const Value& p_right);
bool Equal(const Document& p_left, const Document& p_right);

// The first field of that name, or nullptr.
const Value* Find(const Document& p_document, std::string_view p_name);
Value* Find(Document& p_document, std::string_view p_name);

// A dotted path split at its dots.
std::vector<std::string> SplitPath(std::string_view p_path);

}  // namespace MongoStandin
