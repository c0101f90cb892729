#pragma once

#include <optional>
#include <string>
#include <vector>

#include <functional>
#include <memory>

#include "online/TarvoMatchClientModule.h"
#include "platform/engine/SceneObject.h"
#include "platform/services/LobbyService.h"
#include "server/support/InMemoryServerSocket.h"
#include "support/networking/InMemoryClientSocket.h"

namespace Tarvo::Testing {

// Hosted services that never answer: a local-network game link needs none.
class SilentServices final : public Zelmor::Services::IHostedServices, public Zelmor::Services::ILobbyService {
 public:
  template <class T>
  using Done = Zelmor::Services::LobbyCompletion<T>;
  using Record = Zelmor::Services::LobbyRecord;
  using Data = Zelmor::Services::LobbyDataMap;
  void Initialize(const std::string&, Done<Zelmor::Services::Done>) override {}
  void SignInAnonymously(Done<Zelmor::Services::Done>) override {}
  bool IsSignedIn() const override { return false; }
  std::string PlayerId() const override { return {}; }
  ILobbyService& Lobbies() override { return *this; }
  void Create(const std::string&, std::int32_t, bool, const Data&, const Data&, Done<Record>) override {}
  void Query(const std::vector<Zelmor::Services::LobbyQueryFilter>&,
             const std::vector<Zelmor::Services::LobbyQueryOrder>&, std::int32_t, Done<std::vector<Record>>) override {}
  void Get(const std::string&, Done<Record>) override {}
  void JoinById(const std::string&, Done<Record>) override {}
  void UpdatePlayer(const std::string&, const std::string&, std::optional<std::string>, const Data&,
                    Done<Record>) override {}
  void UpdateLobby(const std::string&, const Data&, Done<Record>) override {}
  void RemovePlayer(const std::string&, const std::string&, Done<Zelmor::Services::Done>) override {}
  std::optional<Zelmor::Services::LobbyServiceFailure> SendHeartbeat(const std::string&) override {
    return std::nullopt;
  }
};

// A matchmaking module on p_object whose game sockets are in memory; each socket it makes is handed
// to the caller as it is made.
inline TarvoMatchClientModule* AddInMemoryMatchModule(
    Zelmor::Engine::SceneObject& p_object,
    std::function<void(std::shared_ptr<ZlmTest::InMemoryServerSocket>)> p_onServer,
    std::function<void(std::shared_ptr<Zelmor::Testing::InMemoryClientSocket>)> p_onClient) {
  auto* match = p_object.AddComponent<TarvoMatchClientModule>();
  match->SetServices(std::make_shared<SilentServices>());
  TarvoMatchClientModule::SocketFactory sockets;
  sockets.server = [p_onServer](std::int32_t) {
    auto server = std::make_shared<ZlmTest::InMemoryServerSocket>();
    p_onServer(server);
    return server;
  };
  sockets.client = [p_onClient] {
    auto client = std::make_shared<Zelmor::Testing::InMemoryClientSocket>();
    p_onClient(client);
    return client;
  };
  match->SetSocketFactory(sockets);
  return match;
}

}  // namespace Tarvo::Testing
