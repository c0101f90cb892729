/*
 * Turns TOML text into a JSON tree plus a map of comments keyed by path, and writes both back as
 * TOML. Parse first runs ShapeCheck over the raw text, then lets toml11 parse it, and TableToJson
 * and ToJson walk the result together, sharing one path that grows and shrinks with the nesting.
 * Section and SetSection work on top-level tables of the tree, and Emit walks it again, looking up
 * comments by the same paths. A key's path must therefore be identical in the tree and the comment
 * map, or its comments are not written.
 */
#include "io/toml/TomlDocument.h"

#include "io/Encoding.h"

#include <fmt/format.h>
#include <tsl/ordered_map.h>

#include <sstream>
#include <toml.hpp>

namespace Zelmor::IO::Toml {

using Engine::Json;

namespace {

using TomlValue = toml::basic_value<toml::preserve_comments, tsl::ordered_map, std::vector>;

// Emitting puts "# " before the text, so exactly one space is taken off here: "#  x" is kept as "
// x" and comes back as "#  x".
std::string StripOneSpace(const std::string& p_text) {
  return !p_text.empty() && p_text[0] == ' ' ? p_text.substr(1) : p_text;
}

// toml11 keeps the lines above a key and the comment at the end of its line in one list; the last
// one is the trailing comment when it stands on the value's own line.
TomlComments SplitComments(const TomlValue& p_value) {
  TomlComments out;
  const auto& all = p_value.comments();
  std::size_t aboveCount = all.size();
  if (!all.empty()) {
    const std::string line = p_value.location().line_str();
    const std::string& last = all.back();
    const auto hash = line.rfind("#" + last);
    // Something other than blanks must stand before the hash, else the comment has the line to
    // itself. In "port = 8000 # listen" the hash is at 12 and the first non-blank at 0, so
    // "listen" is trailing.
    if (hash != std::string::npos && line.find_first_not_of(" \t") < hash) {
      out.trailing = StripOneSpace(last);
      aboveCount = all.size() - 1;
    }
  }
  for (std::size_t i = 0; i < aboveCount; ++i) out.above.push_back(StripOneSpace(all[i]));
  return out;
}

// Date-time values are kept as JSON binaries of this subtype, which no TOML text can make, holding the
// value's text: a table's keys, whatever they are, always stay a table.
constexpr std::uint8_t k_rawSubtype = 0x74;

Json RawValue(const std::string& p_text) {
  return Json::binary(std::vector<std::uint8_t>(p_text.begin(), p_text.end()), k_rawSubtype);
}

Json ToJson(const TomlValue& p_value, TomlDocument::Path& p_path,
            std::map<TomlDocument::Path, TomlComments>& o_comments);

Json TableToJson(const TomlValue& p_value, TomlDocument::Path& p_path,
                 std::map<TomlDocument::Path, TomlComments>& o_comments) {
  Json out = Json::object();
  for (const auto& [key, child] : p_value.as_table()) {
    // p_path names the child until the pop below; each push needs its pop, or later keys would be
    // filed under the wrong path.
    p_path.push_back(key);
    TomlComments comments = SplitComments(child);
    if (!comments.above.empty() || !comments.trailing.empty()) o_comments[p_path] = std::move(comments);
    out[key] = ToJson(child, p_path, o_comments);
    p_path.pop_back();
  }
  return out;
}

Json ToJson(const TomlValue& p_value, TomlDocument::Path& p_path,
            std::map<TomlDocument::Path, TomlComments>& o_comments) {
  switch (p_value.type()) {
    case toml::value_t::boolean:
      return p_value.as_boolean();
    case toml::value_t::integer:
      return static_cast<std::int64_t>(p_value.as_integer());
    case toml::value_t::floating:
      return static_cast<double>(p_value.as_floating());
    case toml::value_t::string:
      return p_value.as_string().str;
    case toml::value_t::array: {
      Json out = Json::array();
      // Comments inside arrays are not kept: only keys carry comments.
      std::map<TomlDocument::Path, TomlComments> ignored;
      // Items add nothing to the path. An array of tables becomes an array of objects, so Emit
      // writes [[x]] back as x = [{ a = 1 }].
      for (const auto& item : p_value.as_array()) out.push_back(ToJson(item, p_path, ignored));
      return out;
    }
    case toml::value_t::table:
      return TableToJson(p_value, p_path, o_comments);
    case toml::value_t::offset_datetime:
    case toml::value_t::local_datetime:
    case toml::value_t::local_date:
    case toml::value_t::local_time: {
      std::ostringstream text;
      if (p_value.is_offset_datetime()) text << p_value.as_offset_datetime();
      if (p_value.is_local_datetime()) text << p_value.as_local_datetime();
      if (p_value.is_local_date()) text << p_value.as_local_date();
      if (p_value.is_local_time()) text << p_value.as_local_time();
      return RawValue(text.str());
    }
    case toml::value_t::empty:
      break;
  }
  return nullptr;
}

bool IsRaw(const Json& p_value) {
  return p_value.is_binary() && p_value.get_binary().has_subtype() && p_value.get_binary().subtype() == k_rawSubtype;
}
bool IsTable(const Json& p_value) { return p_value.is_object() && !IsRaw(p_value); }

std::string Quoted(std::string_view p_text) {
  // TOML files are UTF-8: a value with ill-formed bytes is written with replacement characters.
  const std::string text = IO::Utf8Encoding::Sanitize(p_text);
  std::string out = "\"";
  for (const char c : text) {
    const auto u = static_cast<unsigned char>(c);
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\b':
        out += "\\b";
        break;
      case '\t':
        out += "\\t";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\f':
        out += "\\f";
        break;
      case '\r':
        out += "\\r";
        break;
      default:
        if (u < 0x20 || u == 0x7F)
          out += fmt::format("\\u{:04X}", u);
        else
          out += c;
    }
  }
  out += '"';
  return out;
}

// A key with a dot must be quoted, or it would read back as two nested keys; an empty key is
// quoted too, since a bare one needs at least one character.
std::string Key(std::string_view p_key) {
  const bool bare =
      !p_key.empty() && p_key.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_-") ==
                            std::string_view::npos;
  return bare ? std::string(p_key) : Quoted(p_key);
}

std::string HeaderName(const TomlDocument::Path& p_path) {
  std::string out;
  for (const auto& part : p_path) {
    if (!out.empty()) out += '.';
    out += Key(part);
  }
  return out;
}

std::string Value(const Json& p_value) {
  if (IsRaw(p_value)) {
    const auto& bytes = p_value.get_binary();
    // Date-time text goes out without quotes, so it reads back as a date-time and not as a string.
    return std::string(bytes.begin(), bytes.end());
  }
  switch (p_value.type()) {
    case Json::value_t::boolean:
      return p_value.get<bool>() ? "true" : "false";
    case Json::value_t::number_integer:
      return std::to_string(p_value.get<std::int64_t>());
    case Json::value_t::number_unsigned:
      return std::to_string(p_value.get<std::uint64_t>());
    case Json::value_t::number_float: {
      std::string text = fmt::format("{}", p_value.get<double>());
      // A whole number such as 2 may be formatted without a point; "2.0" keeps it a float when
      // read back.
      if (text.find_first_of(".eEn") == std::string::npos) text += ".0";  // "inf" and "nan" hold an 'n'
      return text;
    }
    case Json::value_t::string:
      return Quoted(p_value.get<std::string>());
    case Json::value_t::array: {
      std::string out = "[";
      for (std::size_t i = 0; i < p_value.size(); ++i) {
        if (i > 0) out += ", ";
        out += Value(p_value[i]);
      }
      return out + "]";
    }
    case Json::value_t::object: {
      std::string out = "{";
      bool first = true;
      for (auto it = p_value.begin(); it != p_value.end(); ++it) {
        // Nulls are skipped, so a flag and not the position decides whether a comma is due; with
        // nothing written the result is "{}".
        if (it->is_null()) continue;
        out += first ? " " : ", ";
        first = false;
        out += Key(it.key()) + " = " + Value(*it);
      }
      return out + (first ? "}" : " }");
    }
    default:
      // A null inside an array ends here and keeps its place as an empty string; null keys are
      // skipped before.
      return "\"\"";
  }
}

void EmitCommentLines(const TomlComments* p_comments, std::string& o_out) {
  if (p_comments == nullptr) return;
  for (const auto& line : p_comments->above) o_out += line.empty() ? "#\n" : "# " + line + "\n";
}

void EmitTrailing(const TomlComments* p_comments, std::string& o_out) {
  if (p_comments != nullptr && !p_comments->trailing.empty()) o_out += " # " + p_comments->trailing;
  // The line break is added even without a comment, since callers leave the line open.
  o_out += "\n";
}

// What the TOML library is not given: it recurses once per nesting level and per key part, and reads
// past its buffer on some ill-formed UTF-8. The scan knows just enough TOML to tell keys from values and
// strings from the rest; anything else it lets through for the library to judge.
class ShapeCheck {
 public:
  explicit ShapeCheck(std::string_view p_text) : m_text(p_text) {}

  // Empty when the text may be parsed; else what is wrong, with the line.
  std::string Problem() {
    // Cheapest test first: the passes over the text run only on a bounded size. Lines are numbered
    // from 1, and Parse puts the file name in front.
    if (m_text.size() > TomlDocument::k_maxTextSize)
      return fmt::format("1: the file is larger than {} bytes", TomlDocument::k_maxTextSize);
    if (!IO::Utf8Encoding::IsValid(m_text)) return fmt::format("{}: the text is not valid UTF-8", FirstBadUtf8Line());
    while (m_at < m_text.size() && m_problem.empty()) Step();
    return m_problem;
  }

 private:
  // Dots count as key parts only in Header and Key, so the one in a value of 3.14 does not. Value
  // also covers the rest of a line after a header.
  enum class Mode { LineStart, Header, Key, Value };

  void Step() {
    const char c = m_text[m_at];
    if (c == '\n') {
      ++m_line;
      ++m_at;
      // Inside an open bracket the mode stays, so a "[" at the start of a line in a multi-line
      // array counts as nesting and not as a header.
      if (m_stack.empty()) m_mode = Mode::LineStart;
      return;
    }
    // Comments may hold brackets, dots and quotes, so they are passed over whole. The line feed is
    // left for the next step, which counts it.
    if (c == '#') {
      while (m_at < m_text.size() && m_text[m_at] != '\n') ++m_at;
      return;
    }
    if (c == '"' || c == '\'') {
      SkipString(c);
      return;
    }
    ++m_at;
    switch (m_mode) {
      case Mode::LineStart:
        if (c == ' ' || c == '\t' || c == '\r') return;
        if (c == '[') {
          m_mode = Mode::Header;
          m_parts = 1;
          return;
        }
        m_mode = Mode::Key;
        m_parts = 1;
        return;
      case Mode::Header:
        if (c == '.') CountPart();
        if (c == ']') m_mode = Mode::Value;  // only a comment may follow
        return;
      case Mode::Key:
        if (c == '.') CountPart();
        if (c == '=') m_mode = Mode::Value;
        if (c == '}') Close();
        return;
      case Mode::Value:
        if (c == '[' || c == '{') Open(c);
        if (c == ']' || c == '}') Close();
        // In { a = 1, b.c = 2 } the comma starts a new key with its own count; in an array the
        // next item is still a value.
        if (c == ',' && !m_stack.empty() && m_stack.back() == '{') {
          m_mode = Mode::Key;
          m_parts = 1;
        }
        return;
    }
  }

  void Open(char p_bracket) {
    m_stack.push_back(p_bracket);
    // The bracket is pushed first, so exactly k_maxDepth levels still pass.
    if (m_stack.size() > TomlDocument::k_maxDepth) {
      m_problem = fmt::format("{}: values nested deeper than {} levels", m_line, TomlDocument::k_maxDepth);
      return;
    }
    if (p_bracket == '{') {
      m_mode = Mode::Key;
      m_parts = 1;
    }
  }

  void Close() {
    // The second "]" of [[name]] arrives here with nothing open, since header brackets are not
    // pushed.
    if (!m_stack.empty()) m_stack.pop_back();
    m_mode = Mode::Value;
  }

  void CountPart() {
    // The count starts at 1 for the first part and each dot adds one: a.b.c is 3.
    if (++m_parts > TomlDocument::k_maxKeyParts)
      m_problem = fmt::format("{}: a key or table name of more than {} parts", m_line, TomlDocument::k_maxKeyParts);
  }

  // Basic strings take escapes, literal strings none; both have a multi-line form of three quotes.
  void SkipString(char p_quote) {
    const bool multiLine = m_text.substr(m_at, 3) == std::string(3, p_quote);
    m_at += multiLine ? 3 : 1;
    while (m_at < m_text.size()) {
      const char c = m_text[m_at];
      if (c == '\n') {
        if (!multiLine) return;  // unterminated: the library says so
        ++m_line;
      }
      if (c == '\\' && p_quote == '"') {
        m_at += 2;
        continue;
      }
      if (c == p_quote && (!multiLine || m_text.substr(m_at, 3) == std::string(3, p_quote))) {
        m_at += multiLine ? 3 : 1;
        return;
      }
      ++m_at;
    }
  }

  // A line feed is never part of a longer UTF-8 sequence, so lines can be judged one by one.
  std::size_t FirstBadUtf8Line() const {
    std::size_t line = 1, start = 0;
    for (;;) {
      const std::size_t end = m_text.find('\n', start);
      // Called once the whole text has failed, so when no earlier line is bad the last one must
      // be.
      if (!IO::Utf8Encoding::IsValid(m_text.substr(start, end == std::string_view::npos ? end : end - start)) ||
          end == std::string_view::npos)
        return line;
      ++line;
      start = end + 1;
    }
  }

  std::string_view m_text;
  std::size_t m_at = 0;
  std::size_t m_line = 1;
  std::size_t m_parts = 1;
  Mode m_mode = Mode::LineStart;
  std::vector<char> m_stack;
  std::string m_problem;
};

}  // namespace

TomlDocument TomlDocument::Parse(std::string_view p_text, const std::string& p_fileName) {
  TomlDocument document;
  if (const std::string problem = ShapeCheck(p_text).Problem(); !problem.empty())
    throw ConfigurationException(fmt::format("{0}:{1}", p_fileName, problem));
  try {
    std::istringstream in{std::string(p_text)};
    const TomlValue root = toml::parse<toml::preserve_comments, tsl::ordered_map, std::vector>(in, p_fileName);
    Path path;
    document.m_root = TableToJson(root, path, document.m_comments);
  } catch (const toml::exception& e) {
    // toml11's own text spans several lines with a source excerpt; the first line says what is wrong.
    std::string what = e.what();
    const auto newline = what.find('\n');
    if (newline != std::string::npos) what.resize(newline);
    if (what.rfind("[error] ", 0) == 0) what.erase(0, 8);
    throw ConfigurationException(fmt::format("{0}:{1}: {2}", p_fileName, e.location().line(), what));
  }
  return document;
}

// A top-level plain value such as port = 1 is not a section and gives null too. The pointer goes
// into m_root, so it must not be used after the section is replaced.
const Json* TomlDocument::Section(std::string_view p_name) const {
  const auto it = m_root.find(std::string(p_name));
  if (it == m_root.end() || !IsTable(*it)) return nullptr;
  return &*it;
}

void TomlDocument::SetSection(const std::string& p_name, const Json& p_table,
                              const std::vector<Engine::FieldInfo>& p_fields) {
  // The old keys' comments go with the old keys; the header's own comments stay.
  for (auto it = m_comments.begin(); it != m_comments.end();) {
    // Paths longer than one part are keys at any depth under the section; the one-part path is the
    // header itself.
    if (it->first.size() > 1 && it->first[0] == p_name)
      it = m_comments.erase(it);
    else
      ++it;
  }
  // The table is replaced, not merged: keys missing from p_table are gone.
  m_root[p_name] = p_table;
  for (const auto& field : p_fields) {
    if (field.comments.empty() && field.trailingComment.empty()) continue;
    TomlComments comments;
    comments.above = field.comments;
    comments.trailing = StripOneSpace(field.trailingComment);
    m_comments[{p_name, field.name}] = std::move(comments);
  }
}

const TomlComments* TomlDocument::CommentsOf(const Path& p_path) const {
  const auto it = m_comments.find(p_path);
  return it == m_comments.end() ? nullptr : &it->second;
}

// Replaces both the lines above and the trailing comment. Emit only looks up paths it writes, so
// an entry for an absent key has no effect on the text.
void TomlDocument::SetComments(const Path& p_path, TomlComments p_comments) {
  m_comments[p_path] = std::move(p_comments);
}

std::string TomlDocument::Emit() const {
  std::string out;
  Path path;
  // Plain keys of the table at p_path, then its sub-tables with their headers.
  auto emitBody = [&](auto& self, const Json& p_table) -> void {
    // Plain keys go first because TOML assigns a key line to the last header above it; after [net]
    // a root key would land in net. With debug = true and a table net holding port = 1, the text
    // is debug = true, a blank line, [net], port = 1.
    for (auto it = p_table.begin(); it != p_table.end(); ++it) {
      if (IsTable(*it) || it->is_null()) continue;
      path.push_back(it.key());
      const TomlComments* comments = CommentsOf(path);
      EmitCommentLines(comments, out);
      out += Key(it.key()) + " = " + Value(*it);
      EmitTrailing(comments, out);
      path.pop_back();
    }
    for (auto it = p_table.begin(); it != p_table.end(); ++it) {
      if (!IsTable(*it)) continue;
      path.push_back(it.key());
      if (!out.empty()) out += "\n";
      const TomlComments* comments = CommentsOf(path);
      EmitCommentLines(comments, out);
      out += "[" + HeaderName(path) + "]";
      EmitTrailing(comments, out);
      self(self, *it);
      path.pop_back();
    }
  };
  emitBody(emitBody, m_root);
  return out;
}

}  // namespace Zelmor::IO::Toml
