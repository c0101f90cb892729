#pragma once

#include <string>
#include <typeinfo>

namespace Zelmor::Engine {

// Readable C++ name of a type ("Zelmor::Engine::Object").
std::string DemangledName(const std::type_info& p_type);

template <class T>
std::string TypeName() {
  return DemangledName(typeid(T));
}

}  // namespace Zelmor::Engine
