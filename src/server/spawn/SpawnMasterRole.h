#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "networking/IPeer.h"
#include "networking/payloads/SpawnerPayloads.h"
#include "platform/engine/FieldList.h"
#include "server/ServerRoleBehaviour.h"

namespace Zelmor::Server {

// A listener list raised outside every lock of its owner; listeners may run on any thread.
template <class... A>
class SpawnEvent {
 public:
  using Listener = std::function<void(A...)>;

  void Add(Listener p_listener) {
    std::lock_guard lock(m_mutex);
    m_listeners.push_back(std::move(p_listener));
  }
  void Invoke(A... p_args) const {
    std::vector<Listener> snapshot;
    {
      std::lock_guard lock(m_mutex);
      snapshot = m_listeners;
    }
    for (const Listener& listener : snapshot) listener(p_args...);
  }

 private:
  mutable std::mutex m_mutex;
  std::vector<Listener> m_listeners;
};

struct SpawnMasterSettings {
  std::string Secret;

  static void Describe(Engine::FieldList<SpawnMasterSettings>& p_fields) {
    p_fields.Field("Secret", &SpawnMasterSettings::Secret).Comment("Configuration du spawn master");
  }
};

// Same length and same bytes, in a time that depends on the lengths only.
bool SecretsMatch(const std::string& p_presented, const std::string& p_expected);

class RegisteredSpawner;

// One request to start a game-server process, followed through the spawner's reports.
class SpawnTask : public std::enable_shared_from_this<SpawnTask> {
 public:
  using TaskStatus = Networking::TaskStatus;

  SpawnTask(const std::shared_ptr<RegisteredSpawner>& p_spawner, std::string p_taskKey, std::string p_customArgs,
            std::optional<IO::StringMap> p_properties);

  std::shared_ptr<RegisteredSpawner> Spawner() const { return m_spawner.lock(); }
  const std::string TaskKey;
  const std::string CustomArgs;
  const IO::StringMap Properties;
  const std::int32_t Id;
  const std::string UniqueCode;
  Networking::PeerPtr Requester;

  SpawnEvent<SpawnTask&, TaskStatus> StatusChanged;
  SpawnEvent<SpawnTask&> TaskStarted;
  SpawnEvent<SpawnTask&, const Networking::TaskCompletedData&> TaskCompleted;
  SpawnEvent<SpawnTask&> TaskKilled;

  TaskStatus Status() const;
  std::optional<Networking::TaskCompletedData> CompletedData() const;
  Networking::PeerPtr ProcessHolderPeer() const;

  void OnProcessStarted();
  void OnProcessRegistered(const Networking::PeerPtr& p_peer);
  void OnCompleted(const Networking::TaskCompletedData& p_data);
  void OnProcessKilled();
  void Abort();

  std::string ToString() const;

 private:
  // Under the lock: moves to p_to when p_allowed holds for the current status; true when it moved.
  bool Move(TaskStatus p_to, const std::function<bool(TaskStatus)>& p_allowed);
  void LeaveSpawner();

  std::weak_ptr<RegisteredSpawner> m_spawner;
  mutable std::mutex _taskLock;
  TaskStatus _status = TaskStatus::Unknown;
  std::optional<Networking::TaskCompletedData> _completedData;
  Networking::PeerPtr _processHolderPeer;
};

// The master's record of one registration of a spawner.
class RegisteredSpawner : public std::enable_shared_from_this<RegisteredSpawner> {
 public:
  static constexpr const char* k_tag = "RegisteredSpawner";
  using KillCallback = std::function<void(bool)>;

  RegisteredSpawner(const Networking::PeerPtr& p_peer, Networking::SpawnerData p_data);

  Networking::PeerPtr Peer() const { return m_peer.lock(); }
  const Networking::SpawnerData Data;

  // Assigned from the process-wide counter at the first read, then fixed.
  std::int32_t Id();
  std::int32_t TasksCount() const;
  std::int32_t GetAvailableProcessesCount() const;
  bool CanSpawnAnotherProcess() const;
  std::int32_t GenerateTaskId();
  void AddTask(const std::shared_ptr<SpawnTask>& p_task);
  bool TryGetTask(std::int32_t p_taskId, std::shared_ptr<SpawnTask>& o_task) const;
  // A task that has ended no longer counts against MaxProcesses.
  void RemoveTask(std::int32_t p_taskId);
  std::vector<std::shared_ptr<SpawnTask>> Tasks() const;

  // False when nothing was sent (disconnected or full); the task is then not added.
  bool Spawn(const std::shared_ptr<SpawnTask>& p_task);
  void SendKillRequest(std::int32_t p_taskId, const KillCallback& p_callback);

  void Log(LogLevel p_level, const Networking::LogTextProducer& p_text) const;

 private:
  std::weak_ptr<Networking::IPeer> m_peer;
  mutable std::mutex _spawnerLock;
  std::map<std::int32_t, std::shared_ptr<SpawnTask>> _tasks;
  std::int32_t m_spawnerId = -1;
  std::int32_t _spawnTaskIdGenerator = 0;
};

// Keeps the registered spawners and sends them spawn and kill requests.
class SpawnMasterRole : public ServerRoleBehaviour {
 public:
  static constexpr const char* k_tag = "SpawnMasterRole";
  static constexpr const char* k_sectionName = "SpawnMasterSettings";
  // Peer property holding the spawners registered through that connection.
  static constexpr std::int32_t k_spawnersProperty = 0;
  using SpawnerMap = std::map<std::int32_t, std::shared_ptr<RegisteredSpawner>>;

  // Only fills the section when it is created.
  std::string m_spawnMasterSecret;

  SpawnEvent<const std::shared_ptr<RegisteredSpawner>&> SpawnerRegistered;
  SpawnEvent<const std::shared_ptr<RegisteredSpawner>&> SpawnerUnregistered;

  static void Describe(Engine::FieldList<SpawnMasterRole>& p_fields);

  std::string RoleName() const override { return "SPAWN"; }
  void Initialize(IServer& p_server) override;
  const SpawnMasterSettings& Settings() const { return m_settings; }

  std::int32_t SpawnersCount() const;
  bool TryGetRegisteredSpawner(std::int32_t p_spawnerId, std::shared_ptr<RegisteredSpawner>& o_spawner) const;
  bool TryGetTask(std::int32_t p_spawnerId, std::int32_t p_taskId, std::shared_ptr<SpawnTask>& o_task);
  std::shared_ptr<RegisteredSpawner> RegisterSpawner(const Networking::PeerPtr& p_peer, Networking::SpawnerData p_data);
  void RegisterSpawner(const std::shared_ptr<RegisteredSpawner>& p_spawner);
  void UnregisterSpawner(Networking::IPeer& p_peer);
  std::vector<std::shared_ptr<RegisteredSpawner>> GetSpawnersForGame(const std::string& p_gameKey) const;
  // Every task of every registered spawner, for the console.
  std::vector<std::shared_ptr<SpawnTask>> Tasks() const;

  // Developer action: a task of "TestGame" (or the game given) on the first eligible spawner.
  std::shared_ptr<SpawnTask> TESTSpawn(const std::string& p_gameKey = "TestGame");

  // The developer console: roles initialised afterwards read commands from standard input, one per
  // line ("spawn [GAME]", "kill SPAWNER TASK", "tasks"); the end of input ends it quietly.
  static void EnableConsole();
  // One console line, on the main thread.
  void RunConsoleCommand(const std::string& p_line);

 protected:
  void RegisterProtocolDelegates() override;
  void HandlerRegisterSpawner(const Networking::IncommingMessagePtr& p_message);
  void HandleTaskStarted(const Networking::IncommingMessagePtr& p_message);
  void HandleTaskKilled(const Networking::IncommingMessagePtr& p_message);

 private:
  void OnSpawnerDisconnected(Networking::IPeer& p_peer);
  void StartConsole();
  void OnDestroy() override;
  // The task named by a report, only when the report came over that spawner's own connection.
  bool TryGetReportedTask(const Networking::IncommingMessagePtr& p_message, std::int32_t p_spawnerId,
                          std::int32_t p_taskId, std::shared_ptr<SpawnTask>& o_task);

  SpawnMasterSettings m_settings;
  // Cleared when the role goes, so console lines posted afterwards do nothing.
  std::shared_ptr<std::atomic<SpawnMasterRole*>> m_consoleTarget;
  mutable std::mutex _spawnerLock;
  SpawnerMap _spawners;
};

}  // namespace Zelmor::Server
