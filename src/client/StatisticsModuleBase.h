#pragma once

#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "client/ClientModuleBehaviour.h"
#include "io/Guid.h"

namespace Zelmor::Networking::Client {

// What the two statistics clients share: the immediate not-logged answer of an empty uuid and the
// reading of an answer that carries a statistics record.
class StatisticsModuleBase : public ClientModuleBehaviour {
 public:
  std::string ModuleName() const override { return "Stats"; }
  void InitializeDependancies() override {}

 protected:
  // Unauthorized / NoError / NotLogged (4) on the main thread, nothing sent.
  template <class Data, class Result>
  void AnswerNotLogged(
      std::function<void(const std::optional<Data>&, ResponseStatus, NetworkError, Result)> p_callback) {
    if (!p_callback) return;
    InvokeCallback([callback = std::move(p_callback)] {
      callback(std::nullopt, ResponseStatus::Unauthorized, NetworkError::NoError, static_cast<Result>(4));
    });
  }

  // Sends the request; the answer is read as Data on success ("<p_readLabel> : <text>" at Trace), the
  // result is the refusal's code on status Error, else UnknownError; then the plain summary line and
  // the callback on the main thread.
  template <class Data, class Result>
  void SendReading(const char* p_tag, const std::string& p_operation, const std::string& p_readLabel,
                   const MessagePtr& p_message,
                   std::function<void(const std::optional<Data>&, ResponseStatus, NetworkError, Result)> p_callback) {
    SendRequest(p_message, [this, p_tag, p_operation, p_readLabel, callback = std::move(p_callback)](
                               ResponseStatus p_status, const IncommingMessagePtr& p_reply, NetworkError p_error) {
      const auto result = static_cast<Result>(MapRequestResult(p_status, p_reply));
      std::optional<Data> data;
      if (p_status == ResponseStatus::Success) {
        data = TryGetMessageData<Data>(p_reply);
        if (data)
          LogLine(LogLevel::Trace, p_tag, p_readLabel + " : " + data->ToString());
        else
          LogLine(LogLevel::Error, p_tag, "Failed to retrieve User Statistics.");
      }
      LogSummary(p_tag, p_operation, "StatisticsResult", p_status, p_error, static_cast<std::int32_t>(result),
                 ToString(result), SummaryForm::Plain);
      if (callback)
        InvokeCallback([callback, data = std::move(data), p_status, p_error, result] {
          callback(data, p_status, p_error, result);
        });
    });
  }
};

}  // namespace Zelmor::Networking::Client
