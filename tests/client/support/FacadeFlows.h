#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>

#include "client/support/ClientProcess.h"

namespace ZlmTest {

// The facade's state lines of a tarvo_client: a flow starting or ending, and the facade at Idle.
inline std::function<bool(const ClientProcess::Json&)> FlowEvent(bool p_none) {
  return [p_none](const ClientProcess::Json& j) {
    return j.value("ev", "") == "state" && j.value("name", "") == "NetworkFlowEvent" && j.contains("flow") &&
           j["flow"].is_null() == p_none;
  };
}

inline std::function<bool(const ClientProcess::Json&)> Idle() {
  return [](const ClientProcess::Json& j) {
    return j.value("ev", "") == "state" && j.value("name", "") == "OperationInProgressEvent" &&
           j.value("operation", "") == "None";
  };
}

// Sends the form command and waits until the facade is back at Idle after it; the line index it
// started from.
inline std::size_t RunFlow(ClientProcess& p_client, const std::string& p_command,
                           std::chrono::milliseconds p_timeout = std::chrono::milliseconds(20000)) {
  const std::size_t from = p_client.LineCount();
  p_client.Send(p_command);
  EXPECT_TRUE(p_client.WaitFor(FlowEvent(false), from, p_timeout)) << p_command << "\n" << p_client.Output();
  EXPECT_TRUE(p_client.WaitFor(Idle(), from, p_timeout)) << p_command << "\n" << p_client.Output();
  return from;
}

// "account logout", until the log-out's disconnection is over and the facade is at Idle.
inline std::size_t LogOut(ClientProcess& p_client) {
  const std::size_t from = p_client.LineCount();
  p_client.Send("account logout");
  using namespace std::chrono_literals;
  EXPECT_TRUE(p_client.WaitFor(ClientProcess::Event("PlayerLoggedOut"), from, 20s)) << p_client.Output();
  EXPECT_TRUE(p_client.WaitFor(FlowEvent(true), from, 20s)) << p_client.Output();
  EXPECT_TRUE(p_client.WaitFor(ClientProcess::LogContaining("Déconnexion | NetworkError"), from, 20s))
      << p_client.Output();
  EXPECT_TRUE(p_client.WaitFor(Idle(), from, 20s)) << p_client.Output();
  return from;
}

}  // namespace ZlmTest
