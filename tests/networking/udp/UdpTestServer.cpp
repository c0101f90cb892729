// A datagram server socket on 127.0.0.1 and a port of its own, for the tests whose other end runs in
// another process. Prints "PORT <n>" once it listens, then serves until it is killed or quits by
// signal, at most five minutes. Its engine folders go in the folder given (its caller's, which removes
// it), else in a fresh one under /tmp that it removes when it quits.
//   udp_test_server [engine folder]
// Handlers: 48 answers Success; 289 is taken and never answered; 290 (a count) sends that many frames
// of code 300 back (each carrying its index), then disconnects the peer; 291 answers the socket's
// byte totals as the text "<invalid> <received>".

#include <stdlib.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include "networking/Message.h"
#include "networking/ProtocolFamilies.h"
#include "networking/udp/UdpServerSocket.h"
#include "platform/engine/Engine.h"
#include "threading/ZLMThread.h"

using namespace Zelmor;
using namespace Zelmor::Networking;

namespace {

struct Handlers {
  UdpServerSocket* server = nullptr;

  void Ping(const IncommingMessagePtr& p_message) { p_message->Respond(ResultCallback{}, ResponseStatus::Success); }
  void Hold(const IncommingMessagePtr&) {}
  void BurstThenBye(const IncommingMessagePtr& p_message) {
    const PeerPtr peer = p_message->Peer();
    if (!peer) return;
    for (std::int32_t i = 0; i < p_message->AsInt(); ++i)
      peer->SendMessage(Message::Create(std::int16_t{300}, i), DeliveryType::Reliable, ResultCallback{});
    peer->Disconnect(ResultCallback{});
  }
  void Totals(const IncommingMessagePtr& p_message) {
    p_message->Respond(
        std::to_string(server->InvalidBytesReceived()) + " " + std::to_string(server->TotalBytesReceived()),
        ResultCallback{}, ResponseStatus::Success);
  }
};

}  // namespace

int main(int argc, char** argv) {
  char fresh[] = "/tmp/udp_test_server.XXXXXX";
  const bool given = argc > 1;
  if (!given && !mkdtemp(fresh)) return 1;
  const std::string folder = given ? argv[1] : fresh;
  RegisterProtocols();
  Engine::EngineConfig config = Engine::EngineConfig::Headless("udp_test_server");
  config.folders.persistentDataPath = folder;
  config.folders.temporaryCachePath = folder;
  config.loadHooks.push_back(&Threading::ZLMThread::CreateOnMainThread);
  Engine::Engine::Boot(std::move(config), 1, argv);

  Handlers handlers;
  int exitCode = 0;
  {
    UdpServerSocket server(16);
    handlers.server = &server;
    server.SetHandler(48, MessageHandler(&handlers, &Handlers::Ping));
    server.SetHandler(289, MessageHandler(&handlers, &Handlers::Hold));
    server.SetHandler(290, MessageHandler(&handlers, &Handlers::BurstThenBye));
    server.SetHandler(291, MessageHandler(&handlers, &Handlers::Totals));
    if (!server.Listen("127.0.0.1", 0, ResultCallback{}) || !server.LocalEndpoint()) {
      std::fprintf(stderr, "udp_test_server: cannot listen\n");
      exitCode = 1;
    } else {
      std::printf("PORT %u\n", static_cast<unsigned>(server.LocalEndpoint()->port));
      std::fflush(stdout);
      const auto giveUp = std::chrono::steady_clock::now() + std::chrono::minutes(5);
      while (!Engine::Application::IsQuitting() && std::chrono::steady_clock::now() < giveUp) {
        Engine::Engine::RunFrame();
        Transport::Driver::WaitForAny(5);
      }
    }
  }
  Engine::Engine::Shutdown();
  std::error_code ignored;
  if (!given) std::filesystem::remove_all(folder, ignored);
  return exitCode;
}
