// The hosted-services stand-in: relay control over HTTP and the relay's data plane over UDP.
//   hosted_services --http HOST:PORT --relay HOST:PORT [--alloc-ttl S] [--idle-ttl S] [--admin]
//                   [--drop P] [--delay-ms D] [--dup P] [--relay-public HOST] [--allow-nonlocal]
//                   [--lobby-inactive-sec S] [--lobby-delete-sec S] [--max-players N]
// Prints "HTTP <port>" and "RELAY <port>" once both listen; stops cleanly on SIGTERM or SIGINT.
// A bad option ends it with a message and exit code 2.

#include <arpa/inet.h>
#include <signal.h>

#include <charconv>
#include <cstdio>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>

#include "LobbyService.h"
#include "RelayService.h"
#include "ServiceHost.h"

namespace {

struct Options {
  std::string httpHost = "127.0.0.1";
  int httpPort = 7350;
  HostedServices::RelayOptions relay;
  HostedServices::LobbyOptions lobby;
  bool admin = false;
  bool allowNonlocal = false;
};

constexpr const char* k_usage =
    "usage: hosted_services --http HOST:PORT --relay HOST:PORT [--alloc-ttl SECONDS] [--idle-ttl SECONDS]\n"
    "                       [--admin] [--drop P] [--delay-ms MS] [--dup P] [--relay-public HOST] [--allow-nonlocal]\n"
    "                       [--lobby-inactive-sec S] [--lobby-delete-sec S] [--max-players N]\n";

[[noreturn]] void Refuse(const std::string& p_message) {
  std::cerr << "hosted_services: " << p_message << "\n" << k_usage;
  std::exit(2);
}

bool IsIpv4(const std::string& p_host) {
  in_addr address{};
  return inet_pton(AF_INET, p_host.c_str(), &address) == 1;
}

void ParseEndpoint(const std::string& p_option, std::string_view p_text, std::string& o_host, int& o_port) {
  const auto colon = p_text.rfind(':');
  if (colon == std::string_view::npos) Refuse(p_option + " wants HOST:PORT, not '" + std::string(p_text) + "'");
  o_host = std::string(p_text.substr(0, colon));
  const std::string_view port = p_text.substr(colon + 1);
  int value = -1;
  const auto [end, error] = std::from_chars(port.data(), port.data() + port.size(), value);
  if (!IsIpv4(o_host)) Refuse(p_option + ": '" + o_host + "' is no IPv4 address");
  if (error != std::errc() || end != port.data() + port.size() || value < 0 || value > 65535)
    Refuse(p_option + ": '" + std::string(port) + "' is no port");
  o_port = value;
}

int ParseInt(const std::string& p_option, std::string_view p_text, int p_min, int p_max) {
  int value = 0;
  const auto [end, error] = std::from_chars(p_text.data(), p_text.data() + p_text.size(), value);
  if (error != std::errc() || end != p_text.data() + p_text.size() || value < p_min || value > p_max)
    Refuse(p_option + " wants a whole number from " + std::to_string(p_min) + " to " + std::to_string(p_max) +
           ", not '" + std::string(p_text) + "'");
  return value;
}

double ParseRate(const std::string& p_option, std::string_view p_text) {
  double value = -1;
  const auto [end, error] = std::from_chars(p_text.data(), p_text.data() + p_text.size(), value);
  if (error != std::errc() || end != p_text.data() + p_text.size() || !(value >= 0.0 && value <= 1.0))
    Refuse(p_option + " wants a probability from 0 to 1, not '" + std::string(p_text) + "'");
  return value;
}

Options Parse(int p_argc, char** p_argv) {
  Options options;
  bool http = false;
  bool relay = false;
  for (int i = 1; i < p_argc; ++i) {
    const std::string option = p_argv[i];
    auto value = [&]() -> std::string_view {
      if (i + 1 >= p_argc) Refuse(option + " needs a value");
      return p_argv[++i];
    };
    if (option == "--http") {
      ParseEndpoint(option, value(), options.httpHost, options.httpPort);
      http = true;
    } else if (option == "--relay") {
      ParseEndpoint(option, value(), options.relay.dataHost, options.relay.dataPort);
      relay = true;
    } else if (option == "--alloc-ttl") {
      options.relay.allocTtlSeconds = ParseInt(option, value(), 1, 86400);
    } else if (option == "--idle-ttl") {
      options.relay.idleTtlSeconds = ParseInt(option, value(), 1, 86400);
    } else if (option == "--lobby-inactive-sec") {
      options.lobby.inactiveSeconds = ParseInt(option, value(), 1, 86400);
    } else if (option == "--lobby-delete-sec") {
      options.lobby.deleteSeconds = ParseInt(option, value(), 1, 86400);
    } else if (option == "--max-players") {
      options.lobby.maxPlayers = ParseInt(option, value(), 1, 64);
    } else if (option == "--drop") {
      options.relay.dropRate = ParseRate(option, value());
    } else if (option == "--dup") {
      options.relay.duplicateRate = ParseRate(option, value());
    } else if (option == "--delay-ms") {
      options.relay.delayMs = ParseInt(option, value(), 0, 10000);
    } else if (option == "--relay-public") {
      options.relay.publicHost = std::string(value());
      if (!IsIpv4(options.relay.publicHost))
        Refuse("--relay-public: '" + options.relay.publicHost + "' is no IPv4 address");
    } else if (option == "--admin") {
      options.admin = true;
    } else if (option == "--allow-nonlocal") {
      options.allowNonlocal = true;
    } else if (option == "--help") {
      std::cout << k_usage;
      std::exit(0);
    } else {
      Refuse("unknown option '" + option + "'");
    }
  }
  if (!http) Refuse("--http is missing");
  if (!relay) Refuse("--relay is missing");
  if (options.lobby.deleteSeconds < options.lobby.inactiveSeconds)
    Refuse("--lobby-delete-sec must not be shorter than --lobby-inactive-sec");
  if (!options.allowNonlocal &&
      (!HostedServices::IsLoopback(options.httpHost) || !HostedServices::IsLoopback(options.relay.dataHost)))
    Refuse("binds loopback only, unless --allow-nonlocal is given");
  const std::string& advertised = options.relay.publicHost.empty() ? options.relay.dataHost : options.relay.publicHost;
  if (advertised == "0.0.0.0") Refuse("--relay binds every address: name the one clients reach with --relay-public");
  return options;
}

}  // namespace

int main(int p_argc, char** p_argv) {
  const Options options = Parse(p_argc, p_argv);

  // Only this thread takes the stop signals; every thread started below inherits the mask.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGTERM);
  sigaddset(&stopSignals, SIGINT);
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
  signal(SIGPIPE, SIG_IGN);

  HostedServices::ServiceHost host(options.admin);
  HostedServices::RelayService relay(host, options.relay);
  HostedServices::LobbyService lobbies(host, options.lobby);
  const int httpPort = host.Bind(options.httpHost, options.httpPort);
  if (httpPort < 0) {
    std::cerr << "hosted_services: cannot listen on " << options.httpHost << ":" << options.httpPort << "\n";
    return 1;
  }
  const int relayPort = relay.Open();
  if (relayPort < 0) {
    std::cerr << "hosted_services: cannot bind the relay on " << options.relay.dataHost << ":" << options.relay.dataPort
              << "\n";
    return 1;
  }
  host.Start();
  relay.Start();
  std::cout << "HTTP " << httpPort << "\nRELAY " << relayPort << std::endl;

  int signalNumber = 0;
  sigwait(&stopSignals, &signalNumber);
  std::cerr << "hosted_services: stopping\n";
  host.Stop();
  relay.Stop();
  return 0;
}
