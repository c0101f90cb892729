#pragma once

#include <any>
#include <cstddef>
#include <cstdint>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <variant>
#include <vector>

#include "common/ClassCast.h"
#include "common/SmallBlockAllocator.h"
#include "platform/engine/Object.h"
#include "platform/engine/Ref.h"

namespace Zelmor {

namespace ArgDetail {

template <class T>
struct IsRef : std::false_type {};
template <class U>
struct IsRef<Engine::Ref<U>> : std::true_type {};

// The class an out value of reference type names: U for U* and for Ref<U>.
template <class T>
struct RefTarget {
  using type = void;
};
template <class U>
struct RefTarget<U*> {
  using type = U;
};
template <class U>
struct RefTarget<Engine::Ref<U>> {
  using type = U;
};

}  // namespace ArgDetail

// A reference type of the argument array: a pointer to, or a Ref of, an engine object class.
template <class T>
inline constexpr bool IsArgReference =
    (std::is_pointer_v<T> && std::is_base_of_v<Engine::Object, std::remove_cv_t<std::remove_pointer_t<T>>>) ||
    ArgDetail::IsRef<T>::value;

// One item of an argument array: empty, a reference to an engine object, or a boxed value that keeps its
// exact type. References are weak: an item whose object has been destroyed reads as empty.
//
// Reading rules (Is / TryGet):
// - a reference reads as any class it is of (the object's class or one of its bases);
// - a value reads only as exactly its own type: int is not float, int32 is not int64, double is not float;
// - an enumeration and its underlying integer type read as each other;
// - texts are std::string (a C string literal is boxed as one).
// Nothing is converted: an item read as another type gives that type's default, never a conversion of
// its value (so 3 read as a float is 0.0, not 3.0).
class Arg {
 public:
  Arg() = default;
  Arg(std::nullptr_t) {}     // NOLINT: an empty item
  Arg(const char* p_text) {  // NOLINT
    if (p_text != nullptr) Box<std::string>(std::string(p_text));
  }
  template <class T, class D = std::decay_t<T>,
            class = std::enable_if_t<!std::is_same_v<D, Arg> && !std::is_same_v<D, std::nullptr_t> &&
                                     !std::is_same_v<D, const char*> && !std::is_same_v<D, char*>>>
  Arg(T&& p_value) {  // NOLINT: items are written as plain values, { player, 3, true }
    if constexpr (IsArgReference<D>) {
      Engine::Ref<const Engine::Object> ref(ToPointer(p_value));
      if (ref.WasSet()) m_item = std::move(ref);
    } else if constexpr (std::is_enum_v<D>) {
      m_item = EnumBox{&typeid(D), &typeid(std::underlying_type_t<D>), static_cast<std::int64_t>(p_value)};
    } else {
      static_assert(std::is_copy_constructible_v<D>, "argument values must be copyable");
      Box<D>(std::forward<T>(p_value));
    }
  }

  // Empty also when the referenced object has been destroyed.
  bool IsEmpty() const {
    if (std::holds_alternative<std::monostate>(m_item)) return true;
    if (const auto* ref = std::get_if<Engine::Ref<const Engine::Object>>(&m_item)) return !*ref;
    return false;
  }
  bool IsReference() const { return std::holds_alternative<Engine::Ref<const Engine::Object>>(m_item); }
  bool IsEnum() const { return std::holds_alternative<EnumBox>(m_item); }

  // The referenced object, nullptr when the item is no reference or its object is gone.
  const Engine::Object* Object() const {
    const auto* ref = std::get_if<Engine::Ref<const Engine::Object>>(&m_item);
    return ref != nullptr ? ref->Get() : nullptr;
  }

  // The exact type of a boxed value or enumeration; typeid(void) for empty items and references.
  const std::type_info& ValueType() const {
    if (const auto* value = std::get_if<std::any>(&m_item)) return value->type();
    if (const auto* pooled = std::get_if<PooledBox>(&m_item)) return pooled->Type();
    if (const auto* box = std::get_if<EnumBox>(&m_item)) return *box->type;
    return typeid(void);
  }

  // Whether the item reads as T under the rules above. Empty items read as nothing.
  template <class T>
  bool Is() const {
    T ignored{};
    return TryGet(ignored);
  }

  // The item as T; false (o_value untouched) when it does not read as T.
  template <class T>
  bool TryGet(T& o_value) const {
    if constexpr (IsArgReference<T>) {
      using U = typename ArgDetail::RefTarget<T>::type;
      const Engine::Object* object = Object();
      if (object == nullptr) return false;
      auto* cast = ClassCast<const U>(object);
      if (cast == nullptr) return false;
      o_value = T(const_cast<U*>(cast));
      return true;
    } else if constexpr (std::is_enum_v<T>) {
      using Underlying = std::underlying_type_t<T>;
      if (const auto* box = std::get_if<EnumBox>(&m_item)) {
        if (*box->type != typeid(T)) return false;
        o_value = static_cast<T>(box->value);
        return true;
      }
      if (const auto* number = Value<Underlying>()) {
        o_value = static_cast<T>(*number);
        return true;
      }
      return false;
    } else {
      if (const auto* typed = Value<T>()) {
        o_value = *typed;
        return true;
      }
      if constexpr (std::is_integral_v<T>) {
        if (const auto* box = std::get_if<EnumBox>(&m_item)) {
          if (*box->underlying != typeid(T)) return false;
          o_value = static_cast<T>(box->value);
          return true;
        }
      }
      return false;
    }
  }

  // Strict type test: an enumeration item is only of its own type, an integer item never of an enumeration.
  template <class T>
  bool IsOfType() const {
    if constexpr (std::is_enum_v<T>) {
      const auto* box = std::get_if<EnumBox>(&m_item);
      return box != nullptr && *box->type == typeid(T);
    } else if constexpr (std::is_integral_v<T>) {
      return Value<T>() != nullptr;
    } else {
      return Is<T>();
    }
  }

 private:
  struct EnumBox {
    const std::type_info* type;
    const std::type_info* underlying;
    std::int64_t value;
  };

  // A value too large for std::any's inline room, in a block of the per-thread small-block pool: a
  // payment boxed per raise then costs no heap allocation once the pool has blocks of its size.
  class PooledBox {
   public:
    template <class D, class T>
    static PooledBox Make(T&& p_value) {
      void* block = SmallBlocks::TakeBlock(sizeof(D));
      try {
        ::new (block) D(std::forward<T>(p_value));
      } catch (...) {
        SmallBlocks::GiveBlock(block, sizeof(D));
        throw;
      }
      return PooledBox(&k_ops<D>, block);
    }
    PooledBox(const PooledBox& p_other)
        : m_ops(p_other.m_ops), m_data(p_other.m_data != nullptr ? m_ops->copy(p_other.m_data) : nullptr) {}
    PooledBox(PooledBox&& p_other) noexcept : m_ops(p_other.m_ops), m_data(std::exchange(p_other.m_data, nullptr)) {}
    PooledBox& operator=(PooledBox p_other) noexcept {
      std::swap(m_ops, p_other.m_ops);
      std::swap(m_data, p_other.m_data);
      return *this;
    }
    ~PooledBox() {
      if (m_data != nullptr) m_ops->destroy(m_data);
    }

    // As std::any: a moved-from box holds nothing.
    const std::type_info& Type() const { return m_data != nullptr ? *m_ops->type : typeid(void); }
    template <class T>
    const T* Get() const {
      return m_data != nullptr && *m_ops->type == typeid(T) ? static_cast<const T*>(m_data) : nullptr;
    }

   private:
    struct Ops {
      const std::type_info* type;
      void* (*copy)(const void*);
      void (*destroy)(void*) noexcept;
    };
    template <class D>
    static void* CopyOf(const void* p_data) {
      return Make<D>(*static_cast<const D*>(p_data)).Release();
    }
    template <class D>
    static void Destroy(void* p_data) noexcept {
      static_cast<D*>(p_data)->~D();
      SmallBlocks::GiveBlock(p_data, sizeof(D));
    }
    template <class D>
    static constexpr Ops k_ops{&typeid(D), &CopyOf<D>, &Destroy<D>};

    PooledBox(const Ops* p_ops, void* p_data) : m_ops(p_ops), m_data(p_data) {}
    void* Release() { return std::exchange(m_data, nullptr); }

    const Ops* m_ops;
    void* m_data;
  };

  // Values std::any keeps inline stay there; larger ones go to the pool (over-aligned or very large ones
  // to std::any's own heap block).
  template <class D, class T>
  void Box(T&& p_value) {
    if constexpr ((sizeof(D) <= sizeof(void*) && std::is_nothrow_move_constructible_v<D>) ||
                  sizeof(D) > SmallBlocks::k_pooledBytes || alignof(D) > __STDCPP_DEFAULT_NEW_ALIGNMENT__)
      m_item = std::any(std::forward<T>(p_value));
    else
      m_item = PooledBox::Make<D>(std::forward<T>(p_value));
  }

  // The boxed value when it is exactly of type T.
  template <class T>
  const T* Value() const {
    if (const auto* value = std::get_if<std::any>(&m_item)) return std::any_cast<T>(value);
    if (const auto* pooled = std::get_if<PooledBox>(&m_item)) return pooled->Get<T>();
    return nullptr;
  }

  template <class D>
  static const Engine::Object* ToPointer(const D& p_value) {
    if constexpr (std::is_pointer_v<D>)
      return p_value;
    else
      return p_value.Get();
  }

  std::variant<std::monostate, std::any, EnumBox, Engine::Ref<const Engine::Object>, PooledBox> m_item;
};

// The positional argument array of an event raise. Raises build and drop one each time: small arrays
// reuse the memory of those dropped before on the same thread.
using Args = std::vector<Arg, SmallBlockAllocator<Arg>>;

// The typed positional readers. They never fail: a missing or short array, empty items and items of
// other types give false or the type's default, as each says. A missing array is a null pointer.
class ArgReaders {
 public:
  // True when the array is present and holds at least p_count items. p_warn has no effect.
  static bool IsLenghtCorrect(int p_count, const Args* p_params, bool p_warn = false) {
    (void)p_warn;
    return p_params != nullptr && p_count >= 0 && p_params->size() >= static_cast<std::size_t>(p_count);
  }
  static bool IsLenghtCorrect(int p_count, const Args& p_params, bool p_warn = false) {
    return IsLenghtCorrect(p_count, &p_params, p_warn);
  }

  // The item as T, or T's default (0, false, nullptr, an all-zero record) when it is empty or of another
  // type.
  template <class T>
  static T GetParam(const Arg& p_item) {
    T value{};
    if (!p_item.TryGet(value)) return T{};
    return value;
  }

  // With at least as many items as out values, each out value is GetParam of its item and the result is
  // true (extra items are ignored); otherwise every out value is its default and the result is false.
  template <class T1>
  static bool TryParseArgs(T1& o_1, const Args* p_params) {
    const bool ok = IsLenghtCorrect(1, p_params);
    o_1 = ok ? GetParam<T1>((*p_params)[0]) : T1{};
    return ok;
  }
  template <class T1, class T2>
  static bool TryParseArgs(T1& o_1, T2& o_2, const Args* p_params) {
    const bool ok = IsLenghtCorrect(2, p_params);
    o_1 = ok ? GetParam<T1>((*p_params)[0]) : T1{};
    o_2 = ok ? GetParam<T2>((*p_params)[1]) : T2{};
    return ok;
  }
  template <class T1, class T2, class T3>
  static bool TryParseArgs(T1& o_1, T2& o_2, T3& o_3, const Args* p_params) {
    const bool ok = IsLenghtCorrect(3, p_params);
    o_1 = ok ? GetParam<T1>((*p_params)[0]) : T1{};
    o_2 = ok ? GetParam<T2>((*p_params)[1]) : T2{};
    o_3 = ok ? GetParam<T3>((*p_params)[2]) : T3{};
    return ok;
  }
  template <class T1, class T2, class T3, class T4>
  static bool TryParseArgs(T1& o_1, T2& o_2, T3& o_3, T4& o_4, const Args* p_params) {
    const bool ok = IsLenghtCorrect(4, p_params);
    o_1 = ok ? GetParam<T1>((*p_params)[0]) : T1{};
    o_2 = ok ? GetParam<T2>((*p_params)[1]) : T2{};
    o_3 = ok ? GetParam<T3>((*p_params)[2]) : T3{};
    o_4 = ok ? GetParam<T4>((*p_params)[3]) : T4{};
    return ok;
  }
  template <class T1, class T2, class T3, class T4, class T5>
  static bool TryParseArgs(T1& o_1, T2& o_2, T3& o_3, T4& o_4, T5& o_5, const Args* p_params) {
    const bool ok = IsLenghtCorrect(5, p_params);
    o_1 = ok ? GetParam<T1>((*p_params)[0]) : T1{};
    o_2 = ok ? GetParam<T2>((*p_params)[1]) : T2{};
    o_3 = ok ? GetParam<T3>((*p_params)[2]) : T3{};
    o_4 = ok ? GetParam<T4>((*p_params)[3]) : T4{};
    o_5 = ok ? GetParam<T5>((*p_params)[4]) : T5{};
    return ok;
  }
  template <class T1>
  static bool TryParseArgs(T1& o_1, const Args& p_params) {
    return TryParseArgs(o_1, &p_params);
  }
  template <class T1, class T2>
  static bool TryParseArgs(T1& o_1, T2& o_2, const Args& p_params) {
    return TryParseArgs(o_1, o_2, &p_params);
  }
  template <class T1, class T2, class T3>
  static bool TryParseArgs(T1& o_1, T2& o_2, T3& o_3, const Args& p_params) {
    return TryParseArgs(o_1, o_2, o_3, &p_params);
  }
  template <class T1, class T2, class T3, class T4>
  static bool TryParseArgs(T1& o_1, T2& o_2, T3& o_3, T4& o_4, const Args& p_params) {
    return TryParseArgs(o_1, o_2, o_3, o_4, &p_params);
  }
  template <class T1, class T2, class T3, class T4, class T5>
  static bool TryParseArgs(T1& o_1, T2& o_2, T3& o_3, T4& o_4, T5& o_5, const Args& p_params) {
    return TryParseArgs(o_1, o_2, o_3, o_4, o_5, &p_params);
  }

  // The first item that is of class T or derives from it; nullptr and false when none is (empty items never
  // match).
  template <class T>
  static bool TryFindArgs(T& o_value, const Args* p_params) {
    static_assert(IsArgReference<T>, "TryFindArgs looks for references");
    o_value = T{};
    if (p_params == nullptr) return false;
    for (const Arg& item : *p_params)
      if (item.TryGet(o_value)) return true;
    o_value = T{};
    return false;
  }
  template <class T>
  static bool TryFindArgs(T& o_value, const Args& p_params) {
    return TryFindArgs(o_value, &p_params);
  }

  // The item at p_index when the array holds more than p_index items and that item is of type T (a
  // reference also of a derived class). Exact typing: an enumeration matches only an item of that
  // enumeration, not its integer. Otherwise T's default and false.
  template <class T>
  static bool TryFindArgsAt(T& o_value, int p_index, const Args* p_params) {
    o_value = T{};
    if (p_params == nullptr || p_index < 0 || static_cast<std::size_t>(p_index) >= p_params->size()) return false;
    const Arg& item = (*p_params)[static_cast<std::size_t>(p_index)];
    if (!item.IsOfType<T>() || !item.TryGet(o_value)) {
      o_value = T{};
      return false;
    }
    return true;
  }
  template <class T>
  static bool TryFindArgsAt(T& o_value, int p_index, const Args& p_params) {
    return TryFindArgsAt(o_value, p_index, &p_params);
  }
};

}  // namespace Zelmor
