#pragma once

// TEMPORARY: stand-ins until the foundation's argument arrays, data assets, log and dispatcher land.
// Every use in the state machine goes through these names, so switching is one file.

#include <any>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

namespace Zelmor {

using SmArgs = std::vector<std::any>;

class SmAsset {
 public:
  virtual ~SmAsset() = default;
  const std::string& Name() const { return m_name; }
  void SetName(std::string p_name) { m_name = std::move(p_name); }

 private:
  std::string m_name;
};

inline void SmLogMessage(const std::string& p_text) { std::clog << p_text << '\n'; }

inline bool SmIsMainThread() { return true; }
inline void SmExecuteOnMainThread(std::function<void()> p_action) { p_action(); }

}  // namespace Zelmor

namespace Zelmor {

// How a runtime transition listens to its event asset. The key identifies the registration.
template <class E>
struct SmEventBinding {
  template <class Handler>
  static void Register(E* p_event, const void* p_key, Handler p_handler) {
    p_event->Register(p_key, std::move(p_handler));
  }
  static void Unregister(E* p_event, const void* p_key) { p_event->Unregister(p_key); }
};

}  // namespace Zelmor

#include <stdexcept>
#include <thread>

namespace Zelmor {

inline void SmExecuteInBackground(std::function<void()> p_action) { std::thread(std::move(p_action)).detach(); }

class ArgumentNullException : public std::invalid_argument {
 public:
  ArgumentNullException(const std::string& p_param, const std::string& p_message)
      : std::invalid_argument(p_message), m_param(p_param) {}
  const std::string& ParamName() const { return m_param; }

 private:
  std::string m_param;
};

class ObjectDisposedException : public std::logic_error {
 public:
  explicit ObjectDisposedException(const std::string& p_objectName)
      : std::logic_error("Cannot access a disposed object: " + p_objectName), m_objectName(p_objectName) {}
  const std::string& ObjectName() const { return m_objectName; }

 private:
  std::string m_objectName;
};

}  // namespace Zelmor
