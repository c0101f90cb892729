#pragma once

#include <functional>
#include <optional>
#include <string>

#include "client/ClientModuleBehaviour.h"
#include "io/SerializationExtensions.h"
#include "networking/payloads/AchievementsSerializedData.h"
#include "networking/payloads/ServiceResults.h"

namespace Zelmor::Networking::Client {

// Uploads achievement progress (values to add per id) and fetches the stored progress. The server's
// achievements role decides who may do it.
class AchievementsClientModule : public ClientModuleBehaviour {
 public:
  static constexpr const char* k_tag = "AchievementsClientModule";

  using ProgressCallback = std::function<void(AchievementsOperationResult, const std::optional<IO::IntIntMap>&)>;
  using FetchCallback =
      std::function<void(AchievementsOperationResult, const std::optional<AchievementsSerializedData>&)>;

  std::string ModuleName() const override { return "Achievements"; }

  // Adds each value to the stored one; the callback gets the new totals of the ids sent. A missing or
  // empty map sends nothing and calls nothing back.
  void AchievementsProgressUpdate(const std::optional<IO::IntIntMap>& p_progress, ProgressCallback p_callback);
  void GetAchievementProgress(FetchCallback p_callback);

 private:
  // The reply read (none when there is nothing readable) and the result it gives.
  std::optional<AchievementsSerializedData> ReadReply(ResponseStatus p_status, const IncommingMessagePtr& p_reply,
                                                      AchievementsOperationResult& o_result);
  void Summary(const std::string& p_operation, ResponseStatus p_status, NetworkError p_error,
               AchievementsOperationResult p_result);
};

}  // namespace Zelmor::Networking::Client
