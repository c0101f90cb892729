#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <streambuf>
#include <string>
#include <vector>

#include "common/logging/FileLogger.h"
#include "platform/engine/EngineHarness.h"
#include "platform/engine/SceneFile.h"
#include "platform/engine/SceneObject.h"
#include "server/MasterServer.h"
#include "server/support/InMemoryServerSocket.h"
#include "support/TempFolder.h"

namespace ZlmTest {

// Keeps what a FileLogger writes to its console, from any thread, for the test to read. It must outlive
// the loggers attached to it (declare it before the engine).
class LogCapture : public std::streambuf {
 public:
  std::string Text() const;
  bool Contains(const std::string& p_part) const;
  // Lines holding p_part.
  int Count(const std::string& p_part) const;
  std::vector<std::string> Lines() const;
  void Clear();
  // Points the logger's console here, at level p_level.
  void Attach(Zelmor::FileLogger& p_logger, Zelmor::LogLevel p_level = Zelmor::LogLevel::Trace);

 protected:
  int_type overflow(int_type p_char) override;
  std::streamsize xsputn(const char* p_text, std::streamsize p_count) override;

 private:
  mutable std::mutex m_mutex;
  std::string m_text;
  std::unique_ptr<std::ostream> m_stream;
};

// An engine for server tests inside the test process: a hand-stepped harness with the main-thread
// dispatcher, every protocol family and server type registered, a fresh folder for the configuration
// file (-c points there unless the arguments name another) and the process-wide configuration,
// command line and store registries reset before and after.
class ServerTestEngine {
 public:
  struct Options {
    // Command-line arguments after the program's name.
    std::vector<std::string> arguments;
    // Written to the configuration file before the engine boots (so a scene's host reads it).
    std::optional<std::string> config;
    // Build scenes; scene 0 is loaded and woken at boot.
    std::vector<Zelmor::Engine::SceneSource> scenes;
  };

  ServerTestEngine() : ServerTestEngine(Options{}) {}
  explicit ServerTestEngine(Options p_options);
  ~ServerTestEngine();
  ServerTestEngine(const ServerTestEngine&) = delete;
  ServerTestEngine& operator=(const ServerTestEngine&) = delete;

  const std::filesystem::path& Folder() const { return m_folder.Path(); }
  std::filesystem::path ConfigPath() const { return m_folder / "Config.toml"; }
  void WriteConfig(const std::string& p_text) const;
  // The file's bytes; empty when it does not exist.
  std::string ReadConfig() const;

  // One frame, then a wait of at most 1 ms on the transport (so real sockets make progress).
  void Frame();
  bool PumpUntil(const std::function<bool()>& p_done,
                 std::chrono::milliseconds p_limit = std::chrono::milliseconds(5000));
  void PumpFor(std::chrono::milliseconds p_time);
  Zelmor::Engine::EngineHarness& Harness() { return *m_harness; }

 private:
  TempFolder m_folder{"server_test_"};
  std::unique_ptr<Zelmor::Engine::EngineHarness> m_harness;
};

// A host whose socket is an InMemoryServerSocket, for tests without a transport.
template <class Host>
class InMemoryHost : public Host {
 public:
  InMemoryServerSocket* MemorySocket() const { return m_memorySocket; }

 protected:
  std::unique_ptr<Zelmor::Networking::IServerSocket> CreateSocket() override {
    auto socket = std::make_unique<InMemoryServerSocket>();
    m_memorySocket = socket.get();
    return socket;
  }

 private:
  InMemoryServerSocket* m_memorySocket = nullptr;
};

// A FileLogger (its console into p_capture, at p_level) and a host of type Host on p_object. Roles go
// on p_object or its children before the first frame (the host starts then).
template <class Host = InMemoryHost<Zelmor::Server::MasterServer>>
Host* AddHost(Zelmor::Engine::SceneObject& p_object, LogCapture& p_capture,
              Zelmor::LogLevel p_level = Zelmor::LogLevel::Trace) {
  auto* logger = p_object.AddComponent<Zelmor::FileLogger>();
  p_capture.Attach(*logger, p_level);
  return p_object.AddComponent<Host>();
}

// A child object of p_parent holding one component of type T.
template <class T>
T* AddChildComponent(Zelmor::Engine::SceneObject& p_parent, const std::string& p_name) {
  return Zelmor::Engine::SceneObject::Create(p_name, &p_parent)->AddComponent<T>();
}

// The configuration a host test usually wants: the server on 127.0.0.1, console on, no log file.
std::string QuietServerSection(int p_port = 0, int p_targetFramerate = -1);
// A whole "SettingsServerSettings" section naming that store type.
std::string SettingsSection(const std::string& p_databaseType = "nodb");
// A whole section of the six store keys, naming that store type (no comments).
std::string StoreSection(const std::string& p_section, const std::string& p_databaseType = "nodb");

}  // namespace ZlmTest
