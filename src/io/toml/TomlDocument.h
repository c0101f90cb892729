#pragma once

#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/FieldContext.h"
#include "platform/engine/FieldList.h"

namespace Zelmor::IO::Toml {

// A configuration file that cannot be used as it stands: a syntax error (with file and line), or a
// value of the wrong type or range. The file is then never rewritten.
class ConfigurationException : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Comment lines above a key (or a table header), and the comment at the end of its line.
struct TomlComments {
  std::vector<std::string> above;
  std::string trailing;
};

// A TOML document held as an ordered JSON tree (tables are objects, in file or declaration order)
// with the comments of every key beside it. Date-time values, which JSON has no type for, are held
// as JSON binaries of their text and written back as they were.
//
// Written by our own emitter: top-level keys, then each table as "[Name]" with its plain keys in
// order and its sub-tables after them as "[Name.Sub]"; "# text" lines above a key, "# text" at the end
// of a value's line for a trailing comment; a blank line between tables.
class TomlDocument {
 public:
  using Path = std::vector<std::string>;

  // Texts beyond these are refused before parsing.
  static constexpr std::size_t k_maxTextSize = 16u << 20;
  static constexpr std::size_t k_maxDepth = 64;
  static constexpr std::size_t k_maxKeyParts = 64;

  // Parses TOML text (p_fileName names it in messages). ConfigurationException "<file>:<line>: ..."
  // when the text is not valid TOML, not UTF-8, or nests values or key parts beyond the limits.
  static TomlDocument Parse(std::string_view p_text, const std::string& p_fileName);

  std::string Emit() const;

  const Engine::Json& Root() const { return m_root; }
  // The top-level table of that name, or nullptr.
  const Engine::Json* Section(std::string_view p_name) const;
  // Replaces the section's keys and comments (keeping its place and the comments above its header),
  // or appends it.
  void SetSection(const std::string& p_name, const Engine::Json& p_table,
                  const std::vector<Engine::FieldInfo>& p_fields);

  const TomlComments* CommentsOf(const Path& p_path) const;
  void SetComments(const Path& p_path, TomlComments p_comments);

 private:
  Engine::Json m_root = Engine::Json::object();
  std::map<Path, TomlComments> m_comments;
};

}  // namespace Zelmor::IO::Toml
