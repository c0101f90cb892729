/*
 * Ties the account module to the game's user role on Run and drops the push handler and the log-in
 * subscription on Stop. Run finds the AuthClientModule declared as a dependency, registers the Elo
 * push handler, installs the reader that turns a log-in reply into a TarvoAccountInfoData, and
 * listens for log-ins. A pushed rating is read into a local integer and reaches the
 * EloScoreUpdated listeners through InvokeCallback.
 */
#include "online/TarvoUserClientModule.h"

#include <fmt/format.h>

#include "client/IClient.h"
#include "networking/ProtocolFamilies.h"
#include "networking/payloads/TarvoUserData.h"

namespace Tarvo {

using namespace Zelmor::Networking;
using Client::AuthClientModule;

namespace {

constexpr std::int16_t k_eloCode = static_cast<std::int16_t>(TarvoUserProtocol::EloScoreUpdated);

}  // namespace

void TarvoUserClientModule::InitializeDependancies() { AddDependency<AuthClientModule>(); }

void TarvoUserClientModule::Run() {
  ClientModuleBehaviour::Run();
  m_authModule = Client() ? Client()->GetModule<AuthClientModule>() : nullptr;
  if (m_authModule == nullptr) {
    LogLine(Zelmor::LogLevel::Error, k_tag, "AuthClientModule is requiered.");
    return;
  }
  // The flag keeps a repeated Run from registering the handler twice; Stop clears it, so a later
  // Run registers again.
  if (!m_eloHandlerSet) {
    Client()->RegisterMasterHandler(k_eloCode, MessageHandler(this, &TarvoUserClientModule::HandleEloScoreUpdated));
    m_eloHandlerSet = true;
  }
  // The last module to run owns the account client's reader.
  m_authModule->CustomGetAccountInfoData = [this](const IncommingMessagePtr& p_reply,
                                                  AuthClientModule::AccountPtr& o_account) {
    auto data = TryGetMessageData<TarvoAccountInfoData>(p_reply);
    o_account = data ? std::make_shared<TarvoAccountInfoData>(std::move(*data)) : nullptr;
    return o_account != nullptr;
  };
  // Removing before adding keeps a repeated Run from stacking up a second subscription.
  m_authModule->PlayerLoggedIn -= {this, &TarvoUserClientModule::OnPlayerLoggedIn};
  m_authModule->PlayerLoggedIn += {this, &TarvoUserClientModule::OnPlayerLoggedIn};
}

void TarvoUserClientModule::Stop() {
  ClientModuleBehaviour::Stop();
  if (m_eloHandlerSet && Client()) {
    Client()->UnregisterMasterHandler(k_eloCode, MessageHandler(this, &TarvoUserClientModule::HandleEloScoreUpdated));
    m_eloHandlerSet = false;
  }
  if (m_authModule) m_authModule->PlayerLoggedIn -= {this, &TarvoUserClientModule::OnPlayerLoggedIn};
}

void TarvoUserClientModule::OnPlayerLoggedIn(const AuthClientModule::AccountPtr& p_account) {
  if (!p_account) LogLine(Zelmor::LogLevel::Error, k_tag, "Player logged in. Null AccountInfoData.");
}

void TarvoUserClientModule::HandleEloScoreUpdated(const IncommingMessagePtr& p_message) {
  std::int32_t elo = 0;
  try {
    // A missing body and a read that throws both end in the catch below, so listeners are not told
    // of a rating of 0 that was never sent.
    if (!p_message || !p_message->HasData()) throw std::runtime_error("no body");
    elo = p_message->AsInt();
  } catch (const std::exception&) {
    LogLine(Zelmor::LogLevel::Error, k_tag, "Notification : Score Elo illisible.");
    return;
  }
  LogLine(Zelmor::LogLevel::Trace, k_tag, fmt::format("Notification : Score Elo mis a jour -> '{0}'", elo));
  // The rating is captured by value, so the callback does not depend on this handler's locals.
  if (EloScoreUpdated.HasListeners()) InvokeCallback([this, elo] { EloScoreUpdated.Invoke(elo); });
}

}  // namespace Tarvo
