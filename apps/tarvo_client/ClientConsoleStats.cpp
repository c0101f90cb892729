// The statistics commands of the console: end-of-match records, per-mode and head-to-head counters.
#include <optional>
#include <string>
#include <vector>

#include "ClientConsole.h"
#include "client/StatisticsClientModule.h"
#include "platform/engine/SceneObject.h"

namespace Tarvo {

using namespace Zelmor::Networking;
using Json = nlohmann::ordered_json;
using Stats = Zelmor::Networking::Client::StatisticsClientModule;

namespace {

Json StatsResult(const char* p_op, ResponseStatus p_status, NetworkError p_error, StatisticsOperationResult p_result) {
  return Json{{"ev", "result"},
              {"op", p_op},
              {"status", ResponseStatusName(p_status)},
              {"error", NetworkErrorName(p_error)},
              {"result", ToString(p_result)}};
}

Json Counters(const std::optional<Zelmor::IO::StringIntMap>& p_counters) {
  Json j = Json::object();
  for (const auto& [key, count] : p_counters.value_or(Zelmor::IO::StringIntMap{})) j[key] = count;
  return j;
}

}  // namespace

Stats* TarvoClientConsole::StatsModule() {
  auto* stats = GetSceneObject()->GetComponentInChildren<Stats>(true);
  if (!stats) WriteError("the client scene has no statistics module");
  return stats;
}

std::optional<Zelmor::IO::Guid> TarvoClientConsole::StatsUuid(const std::string& p_word) {
  if (p_word == "me") {
    if (m_auth && m_auth->AccountInfo()) return m_auth->AccountInfo()->UserUUID();
    WriteError("stats: no account is logged in");
    return std::nullopt;
  }
  auto uuid = Zelmor::IO::Guid::TryParse(p_word);
  if (!uuid) WriteError("stats: '" + p_word + "' is no uuid");
  return uuid;
}

bool TarvoClientConsole::ExecuteStats(const std::vector<std::string>& p_words) {
  const std::string sub = p_words.size() > 1 ? p_words[1] : std::string();
  auto usage = [](const char* p_usage) {
    WriteError(std::string("usage: stats ") + p_usage);
    return false;
  };
  if (sub == "record") {
    if (p_words.size() < 3) return usage("record KEY=VALUE...");
    Zelmor::IO::OrderedStringMap record;
    for (std::size_t i = 2; i < p_words.size(); ++i) {
      const auto equals = p_words[i].find('=');
      if (equals == std::string::npos || equals == 0) return usage("record KEY=VALUE...");
      record.insert_or_assign(p_words[i].substr(0, equals), p_words[i].substr(equals + 1));
    }
    Stats* stats = StatsModule();
    if (!stats) return false;
    stats->NewGameStatsEntry(record);
    return true;
  }
  if (sub == "user") {
    if (p_words.size() != 4) return usage("user UUID|me MODE");
    const auto uuid = StatsUuid(p_words[2]);
    Stats* stats = uuid ? StatsModule() : nullptr;
    if (!stats) return false;
    stats->GetUserStats(*uuid, p_words[3],
                        [](const std::optional<PlayerStatsData>& p_data, ResponseStatus p_status, NetworkError p_error,
                           StatisticsOperationResult p_result) {
                          Json j = StatsResult("GetUserStats", p_status, p_error, p_result);
                          if (p_data) {
                            j["ties"] = p_data->TieCount;
                            j["victories"] = Counters(p_data->VictoryValues);
                            j["defeats"] = Counters(p_data->DefeatValues);
                          }
                          TarvoClientConsole::WriteLine(j);
                        });
    return true;
  }
  if (sub == "friends") {
    if (p_words.size() != 4) return usage("friends UUID|me UUID|me");
    const auto a = StatsUuid(p_words[2]);
    const auto b = a ? StatsUuid(p_words[3]) : std::nullopt;
    Stats* stats = b ? StatsModule() : nullptr;
    if (!stats) return false;
    stats->GetFriendsStats(*a, *b,
                           [](const std::optional<FriendsVersusStatsData>& p_data, ResponseStatus p_status,
                              NetworkError p_error, StatisticsOperationResult p_result) {
                             Json j = StatsResult("GetFriendsStats", p_status, p_error, p_result);
                             if (p_data) {
                               j["ties"] = p_data->Tie;
                               j["victoriesA"] = Counters(p_data->VictoryValuesA);
                               j["victoriesB"] = Counters(p_data->VictoryValuesB);
                             }
                             TarvoClientConsole::WriteLine(j);
                           });
    return true;
  }
  return usage("record|user|friends ...");
}

}  // namespace Tarvo
