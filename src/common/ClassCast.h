#pragma once

#include <cstddef>
#include <type_traits>
#include <typeinfo>

namespace Zelmor {

// dynamic_cast<T*> for the paths that run on every move. An object of exactly class T is recognised by its
// type_info object (compared by address: a class seen through two type_info objects only takes the slower
// path, never a wrong one). Otherwise the last class that converted on this thread is remembered with where
// the source and the result sit in the whole object: the same class seen through the same base part converts
// the same way, so the search through the class tree (which compares type names as text) runs once per class,
// not on every call.
template <class T, class U>
T* ClassCast(U* p_object) {
  if (p_object == nullptr) return nullptr;
  const std::type_info& type = typeid(*p_object);
  if constexpr (requires { static_cast<T*>(p_object); })
    if (&type == &typeid(T)) return static_cast<T*>(p_object);

  using Byte = std::conditional_t<std::is_const_v<U>, const char, char>;
  using Whole = std::conditional_t<std::is_const_v<U>, const void, void>;
  struct Hit {
    const std::type_info* type;
    std::ptrdiff_t from;
    std::ptrdiff_t to;
  };
  static thread_local Hit t_last{nullptr, 0, 0};
  Byte* whole = static_cast<Byte*>(dynamic_cast<Whole*>(p_object));
  const std::ptrdiff_t from = reinterpret_cast<Byte*>(p_object) - whole;
  if (t_last.type == &type && t_last.from == from) return reinterpret_cast<T*>(whole + t_last.to);
  T* cast = dynamic_cast<T*>(p_object);
  if (cast != nullptr) t_last = Hit{&type, from, reinterpret_cast<Byte*>(cast) - whole};
  return cast;
}

}  // namespace Zelmor
