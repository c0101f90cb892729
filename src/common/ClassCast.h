#pragma once

#include <typeinfo>

namespace Zelmor {

// dynamic_cast<T*> that first checks for an object of exactly class T, the common case on the paths that
// run on every move: the type_info of the object is then the very one asked for, and the search through
// the class tree (comparing type names as text) is skipped. Any other object takes the dynamic_cast.
template <class T, class U>
T* ClassCast(U* p_object) {
  if (p_object == nullptr) return nullptr;
  if (typeid(*p_object) == typeid(T)) return static_cast<T*>(p_object);
  return dynamic_cast<T*>(p_object);
}

}  // namespace Zelmor
