#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <string_view>
#include <vector>

namespace Zelmor::Engine {

class Object;

// The value tree every saved format goes through: JSON files directly, TOML settings and the other
// formats by conversion. Ordered, so written files keep the declaration order of the fields.
using Json = nlohmann::ordered_json;

// Finds the objects that saved references name by id (the asset database, a scene being loaded).
class IObjectResolver {
 public:
  virtual ~IObjectResolver() = default;
  // The object saved under that id, or nullptr when there is none.
  virtual Object* ResolveObject(std::string_view p_id) = 0;
  // The id under which a reference to p_object is written; empty when it has none.
  virtual std::string IdOf(const Object& p_object) const = 0;
};

enum class UnknownFieldPolicy { Ignore, Warn, Error };

// State of one read or write: where we are (file, object id, JSON pointer) for the messages, the
// resolver for references, and the collected errors. A read never stops at the first error: the bad
// value is left as it was and the rest goes on, so one pass reports every fault of a file.
class FieldContext {
 public:
  FieldContext() = default;
  FieldContext(std::string p_file, std::string p_objectId, IObjectResolver* p_resolver = nullptr)
      : file(std::move(p_file)), objectId(std::move(p_objectId)), resolver(p_resolver) {}

  std::string file;
  std::string objectId;
  IObjectResolver* resolver = nullptr;
  UnknownFieldPolicy unknownFields = UnknownFieldPolicy::Warn;
  // Members that are no field but are not unknown either (read by whoever owns the object).
  std::vector<std::string> reservedKeys{"id", "type", "name"};

  std::vector<std::string> errors;
  std::vector<std::string> warnings;

  bool Ok() const { return errors.empty(); }
  // "<file>: object "<id>" at <json pointer>: <text>"
  std::string Describe(std::string_view p_text) const;
  void Error(std::string_view p_text) { errors.push_back(Describe(p_text)); }
  void Warning(std::string_view p_text) { warnings.push_back(Describe(p_text)); }
  // Every error on its own line.
  std::string ErrorText() const;

  // JSON pointer of the value being read or written ("" is the object itself).
  const std::string& Path() const { return m_path; }
  // Starts the pointer somewhere inside a larger file ("/objects/0/components/1").
  void SetPath(std::string p_path) { m_path = std::move(p_path); }

  // Appends one path segment for the lifetime of the scope.
  class PathScope {
   public:
    PathScope(FieldContext& p_ctx, std::string_view p_key);
    PathScope(FieldContext& p_ctx, std::size_t p_index);
    ~PathScope() { m_ctx.m_path.resize(m_size); }
    PathScope(const PathScope&) = delete;
    PathScope& operator=(const PathScope&) = delete;

   private:
    FieldContext& m_ctx;
    std::size_t m_size;
  };

  bool IsReserved(std::string_view p_key) const;

 private:
  std::string m_path;
};

// Name of a JSON value's type for messages ("string", "number", ...).
const char* JsonTypeName(const Json& p_value);

}  // namespace Zelmor::Engine
