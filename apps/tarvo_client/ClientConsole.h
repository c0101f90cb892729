#pragma once

#include <atomic>
#include <mutex>
#include <string>
#include <thread>

#include <nlohmann/json.hpp>

#include "ClientOptions.h"
#include "client/AchievementsClientModule.h"
#include "client/AuthClientModule.h"
#include "client/ChatClientModule.h"
#include "client/SarnicUserClientModule.h"
#include "client/SettingsClientModule.h"
#include "client/StatisticsClientModule.h"
#include "online/TarvoStatsModule.h"
#include "client/ClientBehaviour.h"
#include "common/events/Event.h"
#include "online/NetworkNotifier.h"
#include "online/TarvoAuthModule.h"
#include "online/TarvoMatchClientModule.h"
#include "online/TarvoSettingsModule.h"
#include "online/TarvoSocialModule.h"
#include "client/UdpLobbyClientModule.h"
#include "client/UdpLobbyClientModuleDebugger.h"
#include "platform/engine/Component.h"
#include "platform/engine/DataAsset.h"

namespace Tarvo {

class AchievementsDoneView;
class AchievementsSO;
class AchievementsViewController;
class TarvoAchievementsModule;
class IBrain;
class TarvoGameModule;

// Drives the client services of its scene object from standard input, one command per line, and
// writes one JSON object per line on standard output for every result, event, notice and log line.
// Secrets (passwords, the log-in token) are never written.
class TarvoClientConsole : public Zelmor::Engine::Component {
 public:
  static constexpr const char* k_tag = "TarvoClientConsole";

  // Set by main before the scene loads.
  static void SetOptions(ClientOptions p_options);

  ~TarvoClientConsole() override;

  // Runs one command line; false (with an error line written) when the line is refused.
  bool Execute(const std::string& p_line);
  static void WriteLine(const nlohmann::ordered_json& p_object);

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  using Client = Zelmor::Networking::Client::ClientBehaviour;
  using Auth = Zelmor::Networking::Client::AuthClientModule;
  using Lobby = Zelmor::Networking::Client::UdpLobbyClientModule;
  using Panel = Zelmor::Networking::Client::UdpLobbyClientModuleDebugger;

 public:
  // The code "game send" travels on, of the testing family.
  static constexpr std::int16_t k_gameTextCode = 298;

 private:
  static void Write(const nlohmann::ordered_json& p_object);
  static void WriteError(const std::string& p_message);
  void ReadInput();
  void StopReader();
  void OnLine(const std::string& p_line);

  void OnClientInitialized();
  void OnClientConnect();
  void OnClientDisconnect();
  void OnLog(Zelmor::LogLevel p_level, std::string_view p_tag, std::string_view p_text);
  void OnPlayerLoggedIn(const Auth::AccountPtr& p_account);
  void OnPlayerLoggedOut();
  void OnPlayerRegistered();
  void OnNotice(Zelmor::Event& p_event, const Zelmor::Args& p_args);
  // The failed avatar operation's notice, as the account screens show it.
  void NotifyFailure(const std::string& p_term, Zelmor::Networking::ResponseStatus p_status,
                     Zelmor::Networking::NetworkError p_error, Zelmor::Networking::TarvoUserOperationResult p_result);
  bool RunAvatarCommand(const std::vector<std::string>& p_words);
  bool RunGameStatusCommand(const std::vector<std::string>& p_words);
  bool RunLanguageCommand(const std::vector<std::string>& p_words);

  Client* m_client = nullptr;
  Auth* m_auth = nullptr;
  // The game's account module when the scene holds it (then m_auth is the same module).
  TarvoAuthModule* m_game = nullptr;
  NetworkNotifier* m_notifier = nullptr;
  bool ExecuteLobby(const std::vector<std::string>& p_words, const std::string& p_line);
  bool ExecuteGame(const std::vector<std::string>& p_words, const std::string& p_line);
  void OnGameConnection();
  void OnGameJoinedByPeer();
  void OnGameDisconnection(Zelmor::Networking::NetworkError p_error);
  void OnGameLeftByPeer(Zelmor::Networking::NetworkError p_error, const Zelmor::Networking::PeerPtr& p_peer);
  void OnGameText(const Zelmor::Networking::IncommingMessagePtr& p_message);

  // The friend and challenge commands and the social notifications.
  using SocialUser = Zelmor::Networking::Client::SocialClientModule::UserPtr;
  bool ExecuteFriend(const std::vector<std::string>& p_words);
  bool ExecuteDefi(const std::vector<std::string>& p_words);
  void WithUser(const std::string& p_name, const std::string& p_op,
                std::function<void(const Zelmor::Networking::ISocialUserData&)> p_then);
  void ListenToSocial(bool p_listen);
  void OnFriendRequestReceived(const SocialUser& p_user);
  void OnFriendRequestCanceled(const SocialUser& p_user);
  void OnFriendRequestReply(const Zelmor::Networking::FriendRequestReplyData& p_reply);
  void OnRejectedByFriend(const SocialUser& p_user);
  void OnGameRequestReceived(const Zelmor::Networking::GameRequestData& p_request);
  void OnGameRequestCanceled(const Zelmor::Networking::CancelGameRequestData& p_cancel);
  void OnGameRequestReply(const Zelmor::Networking::GameRequestReplyData& p_reply);
  std::vector<std::pair<const char*, Zelmor::Event*>> SocialResultEvents() const;
  void OnSocialResult(Zelmor::Event& p_event, const Zelmor::Args& p_args);
  void OnDefiChanged(const std::shared_ptr<const DefiData>& p_defi);
  TarvoSocialModule* m_social = nullptr;

  Lobby* m_lobby = nullptr;
  Panel* m_panel = nullptr;

  // The account forms' events, the chat, achievements and settings commands (ClientFacadeCommands.cpp).
  void SetUpFacade();
  void TearDownFacade();
  bool ExecuteAccount(const std::vector<std::string>& p_words);
  bool ExecuteChat(const std::vector<std::string>& p_words, const std::string& p_line);
  bool ExecuteSettings(const std::vector<std::string>& p_words);
  bool ExecuteAchievements(const std::vector<std::string>& p_words);
  void OnStateEvent(Zelmor::Event& p_event, const Zelmor::Args& p_args);
  void OnPublicChat(const std::string& p_channel, const std::string& p_sender, const std::string& p_text);
  void OnPrivateChat(const std::string& p_sender, const std::string& p_recipient, const std::string& p_text);
  // Raises a form's event; false (with an error line) when the scene lacks it.
  bool RaiseForm(const std::string& p_event, const Zelmor::Args& p_args);
  static bool NoAutoConnect();
  // After each settings answer the game's settings module passed on: the changed rank thresholds,
  // then the matchmaking configuration.
  void ListenToGameSettings(bool p_listen);
  void OnRanksUpdated();
  void OnMatchmakingLoaded();
  TarvoSettingsModule* m_gameSettings = nullptr;

  // The statistics commands (ClientConsoleStats.cpp).
  bool ExecuteStats(const std::vector<std::string>& p_words);
  Zelmor::Networking::Client::StatisticsClientModule* StatsModule();
  std::optional<Zelmor::IO::Guid> StatsUuid(const std::string& p_word);
  bool RaiseStatsRequest(const std::vector<std::string>& p_words);
  void ListenToStats(bool p_listen);
  void OnStatsRecord(Zelmor::Event& p_event, const Zelmor::Args& p_args);
  void OnStatsElo(Zelmor::Event& p_event, const Zelmor::Args& p_args);
  void OnStatsReceived(Zelmor::Event& p_event, const Zelmor::Args& p_args);
  void OnVersusReceived(Zelmor::Event& p_event, const Zelmor::Args& p_args);
  TarvoStatsModule* m_stats = nullptr;

  Zelmor::Networking::Client::ChatClientModule* m_chat = nullptr;
  Zelmor::Networking::Client::AchievementsClientModule* m_achievements = nullptr;
  Zelmor::Networking::Client::SettingsClientModule* m_settings = nullptr;

  // The family scene's user-record commands (ClientConsoleFamily.cpp).
  bool ExecuteFamily(const std::vector<std::string>& p_words, const std::string& p_line);
  Zelmor::Networking::Client::SarnicUserClientModule* FamilyUserModule() const;

  // The developer panels' fields and buttons (ClientConsolePanels.cpp).
  bool ExecutePanel(const std::vector<std::string>& p_words, const std::string& p_line);
  bool ExecuteClientPanel(const std::vector<std::string>& p_words);
  bool ExecuteUserPanel(const std::vector<std::string>& p_words, const std::string& p_line);
  bool ExecuteStatsPanel(const std::vector<std::string>& p_words, const std::string& p_line);
  // A whole int32 in decimal, or none; the text after the first p_words words of a line, spaces inside
  // kept.
  static std::optional<std::int32_t> PanelInt(const std::string& p_text);
  static std::string PanelText(const std::string& p_line, std::size_t p_words);
  // The scene's panel of type T; none with an error line naming p_what.
  template <class T>
  T* FindPanel(const char* p_what) const;

  // The achievement screens, the done events and the developer upload (ClientConsoleAchievements.cpp);
  // the other achievements commands fall through to ExecuteAchievements.
  void SetUpAchievementScreens();
  void TearDownAchievementScreens();
  bool ExecuteAchievementScreens(const std::vector<std::string>& p_words);
  void OnAchievementsDone(Zelmor::Event& p_event, const Zelmor::Args& p_args);
  AchievementsSO* m_achievementCatalogue = nullptr;
  AchievementsViewController* m_achievementScreen = nullptr;
  AchievementsDoneView* m_achievementPopUp = nullptr;
  TarvoAchievementsModule* m_gameAchievements = nullptr;

  std::thread m_reader;
  std::atomic<bool> m_stop{false};

  // The match commands raising the matchmaking module's requests, and its results (ClientConsoleMatch.cpp).
  void SetUpMatch();
  void TearDownMatch();
  bool ExecuteMatch(const std::vector<std::string>& p_words);
  void OnMatchResult(Zelmor::Event& p_event, const Zelmor::Args& p_args);
  void OnMatchesListed(bool p_success, const std::vector<Zelmor::Services::LobbyRecord>& p_lobbies);
  void OnLeavingAcknowledged(Zelmor::UIEvent& p_event);
  TarvoMatchClientModule* m_match = nullptr;

  // The online match scene of the match commands and its printed lines (ClientConsoleOnline.cpp).
  void SetUpOnline();
  void TearDownOnline();
  // Makes the mode current and loads the online match scene (the previous one goes first).
  bool StartOnlineMatch(const std::string& p_modeId, bool p_guest, bool p_offline = false);
  void EndOnlineMatch();
  bool ExecuteOnlineMatch(const std::vector<std::string>& p_words);
  std::vector<Zelmor::Event*> OnlineRequests() const;
  void OnOnlineRequest(Zelmor::Event& p_event, const Zelmor::Args& p_args);
  void OnOnlineEvent(Zelmor::Event& p_event, const Zelmor::Args& p_args);
  std::string OnlineModelDigest() const;
  static const ClientOptions& Options();
  // The --seat brain, made afresh for each match; false (with an error line) when the content lacks it.
  bool MakeSeatBrain();
  // Once synchronised: the turn time on the timers, the guest's brain seat.
  void OnOnlineSynched();
  void OnActionSent(Zelmor::Event& p_event, const Zelmor::Args& p_args);
  void OnActionReceived(Zelmor::Event& p_event, const Zelmor::Args& p_args);
  void WriteAction(const char* p_direction, const Zelmor::Args& p_args);
  void OnOnlineGameOver(Zelmor::Event& p_event, const Zelmor::Args& p_args);
  void OnOnlineOrder(Zelmor::Event& p_event, const Zelmor::Args& p_args);
  void OnOnlineTimerElapsed(Zelmor::Event& p_event, const Zelmor::Args& p_args);
  void OnOnlineProgress(Zelmor::Event& p_event, const Zelmor::Args& p_args);
  std::size_t HistoryLength() const;
  TarvoGameModule* m_inMatch = nullptr;
  Zelmor::Engine::SceneObject* m_onlineScene = nullptr;
  std::shared_ptr<Zelmor::Engine::LifeToken> m_onlineSceneToken;
  Zelmor::Event* m_actionSent = nullptr;
  Zelmor::Event* m_onlineGameOver = nullptr;
  std::unique_ptr<Zelmor::Engine::DataAsset> m_seatRandom;
  Zelmor::Engine::AssetCopy<Zelmor::Engine::DataAsset> m_seatScoring;
  IBrain* m_seatBrain = nullptr;
  Zelmor::Engine::AssetCopy<Zelmor::Engine::DataAsset> m_offlineOpponent;
  bool m_offline = false;
};

}  // namespace Tarvo
