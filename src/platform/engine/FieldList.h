#pragma once

// Saved fields. Each class lists the fields it saves once, in a static Describe:
//
//   struct ServerSettings {
//     std::string IpAdress; int32_t Port{};
//     static void Describe(Zelmor::Engine::FieldList<ServerSettings>& f) {
//       f.Field("IpAdress", &ServerSettings::IpAdress).Comment("Adresse ip du serveur");
//       f.Field("Port", &ServerSettings::Port).TrailingComment("0 = any");
//     }
//   };
//
// and that one list binds JSON assets and scene components, settings files, saved files and
// run-time copies. A derived class starts its list with f.Base<BaseClass>().
//
// Supported field types: bool, integers (range-checked), floating point, std::string, enums (as
// their integer value), std::vector, std::map<std::string, V>, std::optional, nested records (any
// type with a Describe), references to engine objects (Ref<U> or U*, saved as {"$ref": "<id>"},
// resolved and type-checked through the context's IObjectResolver), and owned polymorphic values
// (std::unique_ptr<B>, saved as {"type": "<registered name>", ...fields}).

#include <cstdint>
#include <deque>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/engine/FieldContext.h"
#include "platform/engine/Object.h"
#include "platform/engine/Ref.h"
#include "platform/engine/TypeName.h"

namespace Zelmor::Engine {

template <class T>
class FieldList;

template <class T>
concept Described = requires(FieldList<T>& p_list) {
  T::Describe(p_list);
};

namespace detail {
template <class F>
struct DescribeArg {};
template <class B>
struct DescribeArg<void (*)(FieldList<B>&)> {
  using type = B;
};
// T has no Describe of its own but inherits one from a base B.
template <class T>
concept InheritsDescribe = !Described<T> && requires {
  typename DescribeArg<decltype(&T::Describe)>::type;
};
}  // namespace detail

// T saves fields (its own Describe or an inherited one).
template <class T>
concept HasFields = Described<T> || detail::InheritsDescribe<T>;

template <class V, class Enable = void>
struct FieldCodec;  // Read(V&, const Json&, FieldContext&), Write(const V&, Json&, FieldContext&), Copy(src, dst)

// What a field looks like from outside (for writers of formats with comments, and tools).
struct FieldInfo {
  std::string name;
  std::vector<std::string> comments;  // lines above the key
  std::string trailingComment;        // at the end of the value's line; empty for none
};

template <class T>
class FieldList {
 public:
  struct Entry {
    FieldInfo info;
    std::function<void(T&, const Json&, FieldContext&)> read;
    std::function<void(const T&, Json&, FieldContext&)> write;
    std::function<void(const T&, T&)> copy;
  };

  class Builder {
   public:
    Builder(FieldList& p_list, std::size_t p_index) : m_list(p_list), m_index(p_index) {}
    Builder& Comment(std::string p_line) {
      m_list.m_entries[m_index].info.comments.push_back(std::move(p_line));
      return *this;
    }
    Builder& TrailingComment(const std::string& p_text) {
      m_list.m_entries[m_index].info.trailingComment = p_text;
      return *this;
    }

   private:
    FieldList& m_list;
    std::size_t m_index;
  };

  template <class V, class C>
  Builder Field(const std::string& p_name, V C::*p_member) {
    static_assert(std::is_base_of_v<C, T>, "the member must belong to the described class or a base of it");
    Entry e;
    e.info.name = p_name;
    e.read = [p_member](T& o, const Json& v, FieldContext& ctx) { FieldCodec<V>::Read(o.*p_member, v, ctx); };
    e.write = [p_member](const T& o, Json& v, FieldContext& ctx) { FieldCodec<V>::Write(o.*p_member, v, ctx); };
    e.copy = [p_member](const T& src, T& dst) { FieldCodec<V>::Copy(src.*p_member, dst.*p_member); };
    m_entries.push_back(std::move(e));
    return Builder(*this, m_entries.size() - 1);
  }

  // Takes in the saved fields of a base class, in front of the ones that follow.
  template <class B>
  void Base() {
    static_assert(std::is_base_of_v<B, T> && !std::is_same_v<B, T>);
    for (const auto& be : FieldList<B>::Get().Entries()) {
      Entry e;
      e.info = be.info;
      e.read = [r = be.read](T& o, const Json& v, FieldContext& ctx) { r(static_cast<B&>(o), v, ctx); };
      e.write = [w = be.write](const T& o, Json& v, FieldContext& ctx) { w(static_cast<const B&>(o), v, ctx); };
      e.copy = [c = be.copy](const T& s, T& d) { c(static_cast<const B&>(s), static_cast<B&>(d)); };
      m_entries.push_back(std::move(e));
    }
  }

  const std::vector<Entry>& Entries() const { return m_entries; }
  std::vector<FieldInfo> Infos() const {
    std::vector<FieldInfo> out;
    for (const auto& e : m_entries) out.push_back(e.info);
    return out;
  }
  const Entry* Find(std::string_view p_name) const {
    for (const auto& e : m_entries)
      if (e.info.name == p_name) return &e;
    return nullptr;
  }

  // Sets every field present in the JSON object; missing fields keep their value. Members that are
  // no field follow the context's policy (reserved keys and "$..." keys are never reported).
  void Read(T& p_object, const Json& p_json, FieldContext& p_ctx) const {
    if (!p_json.is_object()) {
      p_ctx.Error(std::string("expected an object, found ") + JsonTypeName(p_json));
      return;
    }
    for (const auto& e : m_entries) {
      auto it = p_json.find(e.info.name);
      if (it == p_json.end()) continue;
      FieldContext::PathScope scope(p_ctx, e.info.name);
      e.read(p_object, *it, p_ctx);
    }
    if (p_ctx.unknownFields == UnknownFieldPolicy::Ignore) return;
    for (auto it = p_json.begin(); it != p_json.end(); ++it) {
      const std::string& key = it.key();
      if (Find(key) != nullptr || p_ctx.IsReserved(key) || (!key.empty() && key[0] == '$')) continue;
      FieldContext::PathScope scope(p_ctx, key);
      if (p_ctx.unknownFields == UnknownFieldPolicy::Error)
        p_ctx.Error("unknown field of " + TypeName<T>());
      else
        p_ctx.Warning("unknown field of " + TypeName<T>());
    }
  }

  // Writes every field, in declaration order, into p_json (made an object when it is not one).
  void Write(const T& p_object, Json& p_json, FieldContext& p_ctx) const {
    if (!p_json.is_object()) p_json = Json::object();
    for (const auto& e : m_entries) {
      FieldContext::PathScope scope(p_ctx, e.info.name);
      Json value;
      e.write(p_object, value, p_ctx);
      p_json[e.info.name] = std::move(value);
    }
  }

  // Copies every saved field (deep for owned values; references stay shared).
  void Copy(const T& p_source, T& p_target) const {
    for (const auto& e : m_entries) e.copy(p_source, p_target);
  }

  // The list of T, built once from T::Describe. A class without a Describe of its own saves the
  // fields of the nearest base that has one; with none anywhere the list is empty.
  static const FieldList& Get() {
    static const FieldList s_list = [] {
      FieldList list;
      if constexpr (Described<T>) {
        T::Describe(list);
      } else if constexpr (detail::InheritsDescribe<T>) {
        using B = typename detail::DescribeArg<decltype(&T::Describe)>::type;
        if constexpr (std::is_base_of_v<B, T>) list.template Base<B>();
      }
      return list;
    }();
    return s_list;
  }

 private:
  std::vector<Entry> m_entries;
};

// Shorthands over FieldList<T>::Get().
template <class T>
void ReadFields(T& p_object, const Json& p_json, FieldContext& p_ctx) {
  FieldList<T>::Get().Read(p_object, p_json, p_ctx);
}
template <class T>
Json WriteFields(const T& p_object, FieldContext& p_ctx) {
  Json out = Json::object();
  FieldList<T>::Get().Write(p_object, out, p_ctx);
  return out;
}

// Types that can be created by name: polymorphic owned values, components of scene files, data
// assets. Registration is explicit (a library's registration function, or ZLM_REGISTER_TYPE in a
// source file that is linked for other reasons: a static library drops unreferenced objects).
class TypeRegistry {
 public:
  struct Entry {
    std::string name;
    std::type_index type{typeid(void)};
    std::string cppName;
    std::function<std::unique_ptr<Serializable>()> create;
    std::function<void(Serializable&, const Json&, FieldContext&)> read;
    std::function<void(const Serializable&, Json&, FieldContext&)> write;
    std::function<void(const Serializable&, Serializable&)> copy;
  };

  // Registers T under p_name. Registering the same pair again is harmless; a name or a type already
  // taken by another registration is misuse and throws std::logic_error.
  template <class T>
  static const Entry& Register(std::string p_name) {
    static_assert(std::is_base_of_v<Serializable, T>, "registered types derive from Serializable");
    static_assert(std::is_default_constructible_v<T>, "registered types are default-constructible");
    Entry e;
    e.name = std::move(p_name);
    e.type = std::type_index(typeid(T));
    e.cppName = TypeName<T>();
    e.create = [] { return std::unique_ptr<Serializable>(new T()); };
    e.read = [](Serializable& o, const Json& v, FieldContext& ctx) {
      FieldList<T>::Get().Read(dynamic_cast<T&>(o), v, ctx);
    };
    e.write = [](const Serializable& o, Json& v, FieldContext& ctx) {
      FieldList<T>::Get().Write(dynamic_cast<const T&>(o), v, ctx);
    };
    e.copy = [](const Serializable& s, Serializable& d) {
      FieldList<T>::Get().Copy(dynamic_cast<const T&>(s), dynamic_cast<T&>(d));
    };
    return Add(std::move(e));
  }

  static const Entry* Find(std::string_view p_name);
  static const Entry* Find(std::type_index p_type);
  static const Entry* FindFor(const Serializable& p_object) { return Find(std::type_index(typeid(p_object))); }
  // Registered name of the object's type, or its C++ name when it is not registered.
  static std::string NameOf(const Serializable& p_object);

  // A new object of the registered type with that name; nullptr when unknown.
  static std::unique_ptr<Serializable> Create(std::string_view p_name);
  // A new object of p_source's type with its saved fields copied; std::logic_error when the type is
  // not registered.
  static std::unique_ptr<Serializable> Clone(const Serializable& p_source);

 private:
  static const Entry& Add(Entry p_entry);
};

#define ZLM_REGISTER_TYPE_CAT2(a, b) a##b
#define ZLM_REGISTER_TYPE_CAT(a, b) ZLM_REGISTER_TYPE_CAT2(a, b)
#define ZLM_REGISTER_TYPE(Class, Name)                                                 \
  namespace {                                                                          \
  [[maybe_unused]] const auto& ZLM_REGISTER_TYPE_CAT(zlm_registered_type_, __LINE__) = \
      ::Zelmor::Engine::TypeRegistry::Register<Class>(Name);                           \
  }

// ---- codecs -------------------------------------------------------------------------------------

namespace detail {
template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};
template <class T>
struct IsStringMap : std::false_type {};
template <class T, class C, class A>
struct IsStringMap<std::map<std::string, T, C, A>> : std::true_type {};
template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};
template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {};
template <class T>
struct IsUniquePtr : std::false_type {};
template <class T>
struct IsUniquePtr<std::unique_ptr<T>> : std::true_type {};

void TypeMismatch(FieldContext& p_ctx, const char* p_expected, const Json& p_found);
bool ReadInteger(const Json& p_value, long double p_min, long double p_max, long long& o_signed,
                 unsigned long long& o_unsigned, bool& o_isUnsigned, FieldContext& p_ctx);
// Resolves {"$ref": id} (or null) to an object; false after reporting an error.
bool ReadReference(const Json& p_value, FieldContext& p_ctx, Object*& o_object);
void WriteReference(const Object* p_object, Json& o_value, FieldContext& p_ctx);
}  // namespace detail

template <>
struct FieldCodec<bool> {
  static void Read(bool& o, const Json& v, FieldContext& ctx) {
    if (v.is_boolean())
      o = v.get<bool>();
    else
      detail::TypeMismatch(ctx, "a boolean", v);
  }
  static void Write(const bool& o, Json& v, FieldContext&) { v = o; }
  static void Copy(const bool& s, bool& d) { d = s; }
};

template <class V>
struct FieldCodec<V, std::enable_if_t<std::is_integral_v<V> && !std::is_same_v<V, bool>>> {
  static void Read(V& o, const Json& v, FieldContext& ctx) {
    long long s = 0;
    unsigned long long u = 0;
    bool isUnsigned = false;
    if (!detail::ReadInteger(v, static_cast<long double>(std::numeric_limits<V>::min()),
                             static_cast<long double>(std::numeric_limits<V>::max()), s, u, isUnsigned, ctx))
      return;
    o = isUnsigned ? static_cast<V>(u) : static_cast<V>(s);
  }
  static void Write(const V& o, Json& v, FieldContext&) { v = o; }
  static void Copy(const V& s, V& d) { d = s; }
};

template <class V>
struct FieldCodec<V, std::enable_if_t<std::is_floating_point_v<V>>> {
  static void Read(V& o, const Json& v, FieldContext& ctx) {
    if (v.is_number())
      o = v.get<V>();
    else
      detail::TypeMismatch(ctx, "a number", v);
  }
  static void Write(const V& o, Json& v, FieldContext&) { v = o; }
  static void Copy(const V& s, V& d) { d = s; }
};

template <>
struct FieldCodec<std::string> {
  static void Read(std::string& o, const Json& v, FieldContext& ctx) {
    if (v.is_string())
      o = v.get<std::string>();
    else
      detail::TypeMismatch(ctx, "a string", v);
  }
  static void Write(const std::string& o, Json& v, FieldContext&) { v = o; }
  static void Copy(const std::string& s, std::string& d) { d = s; }
};

template <class V>
struct FieldCodec<V, std::enable_if_t<std::is_enum_v<V>>> {
  using U = std::underlying_type_t<V>;
  static void Read(V& o, const Json& v, FieldContext& ctx) {
    U raw = static_cast<U>(o);
    FieldCodec<U>::Read(raw, v, ctx);
    o = static_cast<V>(raw);
  }
  static void Write(const V& o, Json& v, FieldContext&) { v = static_cast<U>(o); }
  static void Copy(const V& s, V& d) { d = s; }
};

template <class V>
struct FieldCodec<V, std::enable_if_t<detail::IsVector<V>::value>> {
  using E = typename V::value_type;
  static void Read(V& o, const Json& v, FieldContext& ctx) {
    if (!v.is_array()) {
      detail::TypeMismatch(ctx, "an array", v);
      return;
    }
    V items;
    items.reserve(v.size());
    for (std::size_t i = 0; i < v.size(); ++i) {
      FieldContext::PathScope scope(ctx, i);
      E item{};  // not emplace_back + back(): std::vector<bool> has no bool& to read into
      FieldCodec<E>::Read(item, v[i], ctx);
      items.push_back(std::move(item));
    }
    o = std::move(items);
  }
  static void Write(const V& o, Json& v, FieldContext& ctx) {
    v = Json::array();
    for (std::size_t i = 0; i < o.size(); ++i) {
      FieldContext::PathScope scope(ctx, i);
      Json item;
      FieldCodec<E>::Write(o[i], item, ctx);
      v.push_back(std::move(item));
    }
  }
  static void Copy(const V& s, V& d) {
    if constexpr (std::is_copy_assignable_v<E>) {
      d = s;
    } else {
      V items(s.size());
      for (std::size_t i = 0; i < s.size(); ++i) FieldCodec<E>::Copy(s[i], items[i]);
      d = std::move(items);
    }
  }
};

template <class V>
struct FieldCodec<V, std::enable_if_t<detail::IsStringMap<V>::value>> {
  using E = typename V::mapped_type;
  static void Read(V& o, const Json& v, FieldContext& ctx) {
    if (!v.is_object()) {
      detail::TypeMismatch(ctx, "an object", v);
      return;
    }
    V items;
    for (auto it = v.begin(); it != v.end(); ++it) {
      FieldContext::PathScope scope(ctx, it.key());
      FieldCodec<E>::Read(items[it.key()], it.value(), ctx);
    }
    o = std::move(items);
  }
  static void Write(const V& o, Json& v, FieldContext& ctx) {
    v = Json::object();
    for (const auto& [key, item] : o) {
      FieldContext::PathScope scope(ctx, key);
      FieldCodec<E>::Write(item, v[key], ctx);
    }
  }
  static void Copy(const V& s, V& d) {
    if constexpr (std::is_copy_assignable_v<E>) {
      d = s;
    } else {
      V items;
      for (const auto& [key, item] : s) FieldCodec<E>::Copy(item, items[key]);
      d = std::move(items);
    }
  }
};

template <class V>
struct FieldCodec<V, std::enable_if_t<detail::IsOptional<V>::value>> {
  using E = typename V::value_type;
  static void Read(V& o, const Json& v, FieldContext& ctx) {
    if (v.is_null()) {
      o.reset();
      return;
    }
    E item{};
    FieldCodec<E>::Read(item, v, ctx);
    o = std::move(item);
  }
  static void Write(const V& o, Json& v, FieldContext& ctx) {
    if (o)
      FieldCodec<E>::Write(*o, v, ctx);
    else
      v = nullptr;
  }
  static void Copy(const V& s, V& d) {
    if (!s) {
      d.reset();
    } else {
      E item{};
      FieldCodec<E>::Copy(*s, item);
      d = std::move(item);
    }
  }
};

// Nested records.
template <class V>
struct FieldCodec<V, std::enable_if_t<HasFields<V> && !std::is_base_of_v<Object, V>>> {
  static void Read(V& o, const Json& v, FieldContext& ctx) { FieldList<V>::Get().Read(o, v, ctx); }
  static void Write(const V& o, Json& v, FieldContext& ctx) { FieldList<V>::Get().Write(o, v, ctx); }
  static void Copy(const V& s, V& d) {
    if constexpr (std::is_copy_assignable_v<V>)
      d = s;
    else
      FieldList<V>::Get().Copy(s, d);
  }
};

// References to engine objects.
template <class V>
struct FieldCodec<V, std::enable_if_t<detail::IsRef<V>::value ||
                                      (std::is_pointer_v<V> &&
                                       std::is_base_of_v<Object, std::remove_cv_t<std::remove_pointer_t<V>>>)>> {
  template <class P>
  struct Target;
  template <class U>
  struct Target<Ref<U>> {
    using type = U;
  };
  template <class U>
  struct Target<U*> {
    using type = U;
  };
  using U = typename Target<V>::type;

  static void Read(V& o, const Json& v, FieldContext& ctx) {
    Object* object = nullptr;
    if (!detail::ReadReference(v, ctx, object)) return;
    if (object == nullptr) {
      o = nullptr;
      return;
    }
    auto* typed = dynamic_cast<U*>(object);
    if (typed == nullptr) {
      ctx.Error("reference \"" + v.at("$ref").template get<std::string>() + "\" is a " + TypeRegistry::NameOf(*object) +
                ", expected " + TypeName<std::remove_cv_t<U>>());
      return;
    }
    o = typed;
  }
  static void Write(const V& o, Json& v, FieldContext& ctx) {
    if constexpr (detail::IsRef<V>::value)
      detail::WriteReference(o.Get(), v, ctx);
    else
      detail::WriteReference(o, v, ctx);
  }
  static void Copy(const V& s, V& d) { d = s; }
};

// Owned polymorphic values, created by registered type name.
template <class V>
struct FieldCodec<V, std::enable_if_t<detail::IsUniquePtr<V>::value>> {
  using B = typename V::element_type;
  static_assert(std::is_base_of_v<Serializable, B>, "owned polymorphic fields derive from Serializable");

  static void Read(V& o, const Json& v, FieldContext& ctx) {
    if (v.is_null()) {
      o.reset();
      return;
    }
    if (!v.is_object()) {
      detail::TypeMismatch(ctx, "an object", v);
      return;
    }
    auto typeIt = v.find("type");
    if (typeIt == v.end() || !typeIt->is_string()) {
      ctx.Error("missing \"type\" of a " + TypeName<B>());
      return;
    }
    const std::string typeName = typeIt->template get<std::string>();
    const TypeRegistry::Entry* entry = TypeRegistry::Find(typeName);
    if (entry == nullptr) {
      ctx.Error("unknown type \"" + typeName + "\"");
      return;
    }
    std::unique_ptr<Serializable> created = entry->create();
    if (dynamic_cast<B*>(created.get()) == nullptr) {
      ctx.Error("type \"" + typeName + "\" is not a " + TypeName<B>());
      return;
    }
    entry->read(*created, v, ctx);
    o.reset(dynamic_cast<B*>(created.release()));
  }
  static void Write(const V& o, Json& v, FieldContext& ctx) {
    if (!o) {
      v = nullptr;
      return;
    }
    const TypeRegistry::Entry* entry = TypeRegistry::FindFor(*o);
    if (entry == nullptr) {
      ctx.Error("type " + DemangledName(typeid(*o)) + " is not registered");
      return;
    }
    v = Json::object();
    v["type"] = entry->name;
    entry->write(*o, v, ctx);
  }
  static void Copy(const V& s, V& d) {
    if (!s) {
      d.reset();
      return;
    }
    std::unique_ptr<Serializable> copy = TypeRegistry::Clone(*s);
    d.reset(copy ? dynamic_cast<B*>(copy.release()) : nullptr);
  }
};

}  // namespace Zelmor::Engine
