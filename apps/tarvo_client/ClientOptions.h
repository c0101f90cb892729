#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Tarvo {

// Command line of tarvo_client.
struct ClientOptions {
  std::optional<std::string> masterIp;
  std::optional<std::int32_t> masterPort;
  std::optional<std::string> servicesUrl;  // "http://IPV4:PORT"
  // The lobby module's game sockets and loops.
  std::optional<std::string> gameAddress;
  std::optional<std::int32_t> gamePort;
  std::optional<float> lobbyRefreshSeconds;
  std::optional<float> lobbyHeartbeatSeconds;
  std::optional<std::string> dataDir;
  std::optional<std::string> keyDir;
  std::optional<std::uint32_t> seed;
  // Leaves the saved identity's automatic log-in off (the "account login-token" command still works).
  bool noAutoConnect = false;
  // "client" (the game's scene) or "family" (the family's developer scene).
  std::string scene = "client";
  bool help = false;
  // The local seat of an online match: "random" or "scoring[:PRESET]" (the content's "brains/ia.PRESET").
  std::optional<std::string> seat;
  // The guest leaves its N-th build-or-sell order unanswered (from 1).
  std::optional<std::int32_t> stallTurn;
  // The seconds of each order on the in-match turn timers.
  std::optional<float> turnTime;

  // None with a message in o_error for an unknown option or a malformed value.
  static std::optional<ClientOptions> Parse(const std::vector<std::string>& p_args, std::string& o_error);
  static const char* Usage();
  // The scene file of p_scene, under the data folder.
  static std::string SceneFile(const std::string& p_scene);
};

}  // namespace Tarvo
