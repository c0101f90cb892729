#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/FieldList.h"
#include "platform/engine/Object.h"
#include "platform/engine/Ref.h"

namespace Zelmor::Engine {

// The per-class tables of methods that content may call by name (methods without arguments). A class
// exposes its methods once, before content is loaded:
//   ExposedMethods::Expose<AudioPlayer>("Play", &AudioPlayer::Play);
// A method exposed by a class is found on objects of every class derived from it.
class ExposedMethods {
 public:
  using Invoker = std::function<void(Object&)>;

  template <class T>
  static void Expose(const std::string& p_name, void (T::*p_method)()) {
    static_assert(std::is_base_of_v<Object, T>, "exposed methods belong to engine objects");
    Add(
        p_name, [](const Object& p_object) { return dynamic_cast<const T*>(&p_object) != nullptr; },
        [p_method](Object& p_object) { (dynamic_cast<T&>(p_object).*p_method)(); });
  }

  // The method of that name exposed by the object's class or one of its bases; nullptr when none is.
  static const Invoker* Find(const Object& p_target, std::string_view p_name);

 private:
  static void Add(std::string p_name, std::function<bool(const Object&)> p_accepts, Invoker p_invoker);
};

// One editor-set call: a target object and the name of one of its exposed methods.
struct PersistentCall {
  Ref<Object> m_target;
  std::string m_methodName;

  // Calls the method; false (and an engine warning) when the target is gone or exposes no such method.
  bool Invoke() const;

  static void Describe(FieldList<PersistentCall>& p_fields) {
    p_fields.Field("m_target", &PersistentCall::m_target);
    p_fields.Field("m_methodName", &PersistentCall::m_methodName);
  }
};

// An editor-set list of calls without arguments, saved as an array of {"m_target": {"$ref": id},
// "m_methodName": name}. Loading checks that every target exposes its method.
class PersistentCallList {
 public:
  static constexpr const char* k_tag = "ZLM-PersistentCall";

  std::vector<PersistentCall> m_calls;

  // Calls every entry in order.
  void Invoke() const;
  bool IsEmpty() const { return m_calls.empty(); }
  std::size_t Count() const { return m_calls.size(); }
  void Add(PersistentCall p_call) { m_calls.push_back(std::move(p_call)); }
};

template <>
struct FieldCodec<PersistentCallList> {
  static void Read(PersistentCallList& o, const Json& v, FieldContext& ctx);
  static void Write(const PersistentCallList& o, Json& v, FieldContext& ctx) {
    FieldCodec<std::vector<PersistentCall>>::Write(o.m_calls, v, ctx);
  }
  static void Copy(const PersistentCallList& s, PersistentCallList& d) { d.m_calls = s.m_calls; }
};

}  // namespace Zelmor::Engine
