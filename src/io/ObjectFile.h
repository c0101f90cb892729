#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/engine/FieldList.h"
#include "platform/engine/TypeName.h"

namespace Zelmor::IO {

// A record with a byte form of its own: bool ToBytes(bytes&, error&) const and
// static std::optional<T> FromBytes(span, error&).
template <class T>
concept HasOwnByteForm = requires(const T& p_object, std::vector<std::uint8_t>& o_bytes, std::string& o_error,
                                  std::span<const std::uint8_t> p_bytes) {
  { p_object.ToBytes(o_bytes, o_error) } -> std::convertible_to<bool>;
  { T::FromBytes(p_bytes, o_error) } -> std::same_as<std::optional<T>>;
};

template <class T>
concept ObjectFileRecord = HasOwnByteForm<T> ||(Engine::HasFields<T>&& std::is_default_constructible_v<T>);

// The whole-object format: a closed, versioned envelope around one record.
//
//   "ZLMO"   magic
//   i16      format version (1)
//   string   record type name (T::k_objectTypeName when T has one, else its C++ name)
//   u8       body kind: 1 = saved fields as JSON text, 2 = the record's own byte form
//   i32      body length, then the body
//   i32      CRC-32 of every byte before it
//
// Reading is driven by the type the caller asks for, never by the file: the stored type name must be
// T's before the body is looked at, and nothing but a T is ever built.
class ObjectFile {
 public:
  static constexpr std::int16_t k_formatVersion = 1;
  static constexpr std::size_t k_maxFileSize = 16 * 1024 * 1024;

  template <ObjectFileRecord T>
  static std::string TypeNameOf() {
    if constexpr (requires { T::k_objectTypeName; }) {
      return std::string(T::k_objectTypeName);
    } else {
      return Engine::TypeName<T>();
    }
  }

  // None when the record cannot be stored (its own byte form refused it, or a value has no form).
  template <ObjectFileRecord T>
  static std::optional<std::vector<std::uint8_t>> SerializeToBytes(const T& p_object) {
    std::vector<std::uint8_t> body;
    std::uint8_t kind;
    if constexpr (HasOwnByteForm<T>) {
      std::string error;
      if (!p_object.ToBytes(body, error)) return std::nullopt;
      kind = k_ownBytes;
    } else {
      Engine::FieldContext ctx;
      const Engine::Json json = Engine::WriteFields(p_object, ctx);
      if (!ctx.Ok()) return std::nullopt;
      const std::string text = json.dump();
      body.assign(text.begin(), text.end());
      kind = k_fieldsJson;
    }
    return Wrap(TypeNameOf<T>(), kind, body);
  }

  // None for anything but a whole, undamaged envelope of a T.
  template <ObjectFileRecord T>
  static std::optional<T> DeserializeFromBytes(std::span<const std::uint8_t> p_bytes) {
    std::span<const std::uint8_t> body;
    std::uint8_t kind = 0;
    if (!Unwrap(p_bytes, TypeNameOf<T>(), kind, body)) return std::nullopt;
    if constexpr (HasOwnByteForm<T>) {
      if (kind != k_ownBytes) return std::nullopt;
      std::string error;
      return T::FromBytes(body, error);
    } else {
      if (kind != k_fieldsJson) return std::nullopt;
      const Engine::Json json = Engine::Json::parse(body.begin(), body.end(), nullptr, false);
      if (json.is_discarded() || !json.is_object()) return std::nullopt;
      T object{};
      Engine::FieldContext ctx;
      ctx.unknownFields = Engine::UnknownFieldPolicy::Error;
      Engine::ReadFields(object, json, ctx);
      if (!ctx.Ok()) return std::nullopt;
      return object;
    }
  }

  static std::uint32_t Crc32(std::span<const std::uint8_t> p_bytes);

 private:
  static constexpr std::uint8_t k_fieldsJson = 1;
  static constexpr std::uint8_t k_ownBytes = 2;

  static std::vector<std::uint8_t> Wrap(const std::string& p_typeName, std::uint8_t p_kind,
                                        const std::vector<std::uint8_t>& p_body);
  static bool Unwrap(std::span<const std::uint8_t> p_bytes, const std::string& p_typeName, std::uint8_t& o_kind,
                     std::span<const std::uint8_t>& o_body);
};

}  // namespace Zelmor::IO
