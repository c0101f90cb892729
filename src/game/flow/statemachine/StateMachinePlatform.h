#pragma once

// TEMPORARY: dispatcher hooks until the main-thread dispatcher lands.

#include <functional>
#include <thread>

namespace Zelmor {

inline bool SmIsMainThread() { return true; }
inline void SmExecuteOnMainThread(std::function<void()> p_action) { p_action(); }
inline void SmExecuteInBackground(std::function<void()> p_action) { std::thread(std::move(p_action)).detach(); }

}  // namespace Zelmor
