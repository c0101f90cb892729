#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "io/Guid.h"

namespace Zelmor::Mongo {

class BsonArray;

// A BSON document built with the append API only: no client text is ever parsed as JSON. Keys and
// strings must be valid UTF-8 without NUL (the driver would cut a key at a NUL); anything else raises
// std::invalid_argument before it reaches the wire.
class BsonDocument {
 public:
  using TimePoint = std::chrono::system_clock::time_point;

  BsonDocument();
  ~BsonDocument();
  BsonDocument(BsonDocument&& p_other) noexcept;
  BsonDocument& operator=(BsonDocument&& p_other) noexcept;
  BsonDocument(const BsonDocument& p_other);
  BsonDocument& operator=(const BsonDocument& p_other);

  // Copies a document from its raw bytes (what the driver hands out).
  static BsonDocument FromBytes(const std::uint8_t* p_data, std::size_t p_length);

  BsonDocument& Append(std::string_view p_key, std::string_view p_value);
  BsonDocument& Append(std::string_view p_key, const char* p_value) { return Append(p_key, std::string_view(p_value)); }
  BsonDocument& Append(std::string_view p_key, bool p_value);
  BsonDocument& Append(std::string_view p_key, std::int32_t p_value);
  BsonDocument& Append(std::string_view p_key, std::int64_t p_value);
  BsonDocument& Append(std::string_view p_key, double p_value);
  // Binary subtype 4, the 16 bytes in text (RFC) order.
  BsonDocument& Append(std::string_view p_key, const IO::Guid& p_value);
  BsonDocument& Append(std::string_view p_key, const BsonDocument& p_value);
  BsonDocument& AppendDate(std::string_view p_key, TimePoint p_value);
  BsonDocument& AppendNull(std::string_view p_key);
  BsonDocument& AppendRegex(std::string_view p_key, std::string_view p_pattern, std::string_view p_options);
  BsonDocument& AppendArray(std::string_view p_key, const std::vector<BsonDocument>& p_values);
  BsonDocument& AppendArray(std::string_view p_key, const std::vector<std::int32_t>& p_values);
  BsonDocument& AppendArray(std::string_view p_key, const std::vector<IO::Guid>& p_values);
  BsonDocument& AppendArray(std::string_view p_key, const BsonArray& p_array);

  // Readers: none when the element is missing or of another kind; numbers are read by value from any
  // numeric type.
  bool Has(std::string_view p_key) const;
  std::optional<std::string> GetString(std::string_view p_key) const;
  std::optional<bool> GetBool(std::string_view p_key) const;
  std::optional<std::int64_t> GetInt64(std::string_view p_key) const;
  std::optional<IO::Guid> GetGuid(std::string_view p_key) const;
  std::optional<BsonDocument> GetDocument(std::string_view p_key) const;
  std::optional<TimePoint> GetDate(std::string_view p_key) const;
  std::optional<double> GetDouble(std::string_view p_key) const;
  // Present and null.
  bool IsNull(std::string_view p_key) const;
  // The UUID elements of an array, in order (other kinds skipped); empty when it is missing.
  std::vector<IO::Guid> GetGuidArray(std::string_view p_key) const;
  // The document elements of an array, in order (other kinds skipped); empty when it is missing.
  std::vector<BsonDocument> GetDocumentArray(std::string_view p_key) const;
  // A document holding only that element, as it is (an "_id" to filter on); empty when it is missing.
  BsonDocument Pick(std::string_view p_key) const;
  // The string elements of an embedded document, in order (other kinds skipped).
  std::vector<std::pair<std::string, std::string>> GetStringElements(std::string_view p_key) const;
  std::vector<std::pair<std::string, std::string>> StringElements() const;
  // The numeric elements (read by value) and the embedded documents of this document, in order; other
  // kinds skipped.
  std::vector<std::pair<std::string, std::int64_t>> NumberElements() const;
  std::vector<std::pair<std::string, BsonDocument>> DocumentElements() const;
  std::vector<std::pair<std::string, IO::Guid>> GuidElements() const;
  // An array element as the document it is on the wire (elements "0", "1", ...), for the readers
  // above; none when it is missing or no array.
  std::optional<BsonDocument> GetArray(std::string_view p_key) const;

  // Canonical extended JSON, for tests and diagnostics.
  std::string ToCanonicalJson() const;

  // The driver's bson_t; only the platform layer uses it.
  void* Native() const { return m_bson; }

 private:
  void* m_bson;
};

// An array under construction: its elements are keyed "0", "1", ... as BSON arrays are.
class BsonArray {
 public:
  template <class T>
  BsonArray& Add(const T& p_value) {
    m_elements.Append(NextKey(), p_value);
    return *this;
  }
  BsonArray& Add(const BsonArray& p_array) {
    m_elements.AppendArray(NextKey(), p_array);
    return *this;
  }
  BsonArray& AddNull() {
    m_elements.AppendNull(NextKey());
    return *this;
  }
  const BsonDocument& Elements() const { return m_elements; }
  std::size_t Size() const { return m_size; }

 private:
  std::string NextKey() { return std::to_string(m_size++); }

  BsonDocument m_elements;
  std::size_t m_size = 0;
};

// Whether a text may be a BSON key or string: valid UTF-8 and no NUL.
bool IsValidBsonText(std::string_view p_text);

// The pattern that matches p_text as a whole and literally: every pattern metacharacter escaped.
std::string WholeValuePattern(std::string_view p_text);

}  // namespace Zelmor::Mongo
