#pragma once

// The match monitor: a developer tool that lists the open lobbies of one search domain again and again,
// shows a row per lobby, counts the distinct lobbies seen and sounds an alert when a new one shows up.
// Its screen is reached through the small text, row, sound and progress interfaces below. Main thread only.

#include <cstdint>
#include <ctime>
#include <deque>
#include <string>
#include <vector>

#include "common/events/Event.h"
#include "online/TarvoMatchClientModule.h"
#include "platform/engine/Component.h"

namespace Tarvo::TarvoMonitorNetwork {

// A text of the tool's screen.
class IMonitorText {
 public:
  virtual ~IMonitorText() = default;
  virtual void SetText(const std::string& p_text) = 0;
};

// The domain typed by the operator.
class IMonitorInput {
 public:
  virtual ~IMonitorInput() = default;
  virtual std::string Text() const = 0;
};

// The progress bar of the repeat timer, 0 to 1.
class IMonitorProgress {
 public:
  virtual ~IMonitorProgress() = default;
  virtual void SetValue(float p_value) = 0;
};

// The sound source; Play plays its own clip once.
class IMonitorSound {
 public:
  virtual ~IMonitorSound() = default;
  virtual void Play() = 0;
};

// One row of the list: five texts, any of them may be absent.
class MatchView {
 public:
  IMonitorText* m_playername = nullptr;
  IMonitorText* m_domain = nullptr;
  IMonitorText* m_date = nullptr;
  IMonitorText* m_id = nullptr;
  IMonitorText* m_elo = nullptr;

  void Playername(const std::string& p_text) { Set(m_playername, p_text); }
  void Domain(const std::string& p_text) { Set(m_domain, p_text); }
  void Date(const std::string& p_text) { Set(m_date, p_text); }
  void ID(const std::string& p_text) { Set(m_id, p_text); }
  void ELO(const std::string& p_text) { Set(m_elo, p_text); }

 private:
  static void Set(IMonitorText* p_text, const std::string& p_value) {
    if (p_text != nullptr) p_text->SetText(p_value);
  }
};

// The container of the rows: each new row is made from its template and placed first.
class IMatchRows {
 public:
  virtual ~IMatchRows() = default;
  virtual MatchView& AddFirst() = 0;
  virtual void DestroyAll() = 0;
};

// A text held as such, for a console front and tests.
class MonitorTextValue : public IMonitorText {
 public:
  std::string text;
  void SetText(const std::string& p_text) override { text = p_text; }
};

// Rows held as plain texts, the first being the top one.
class MonitorTextRows : public IMatchRows {
 public:
  struct Row {
    MonitorTextValue date, id, name, domain, elo;
    MatchView view;
  };

  MatchView& AddFirst() override;
  void DestroyAll() override { m_rows.clear(); }
  const std::deque<Row>& Rows() const { return m_rows; }
  // "14h05 <id> <name> <domain> <elo>" per row, top first.
  std::vector<std::string> Lines() const;

 private:
  std::deque<Row> m_rows;
};

// The lobby module that lists one domain on request: m_requestMatches [int domain] gives
// m_onMatchListed [lobbies, domain, true]; a failed listing raises nothing.
class TarvoMatchMonitor : public TarvoMatchClientModule {
 public:
  static constexpr const char* k_tag = "TarvoMatchMonitor";

  Zelmor::Event* m_requestMatches = nullptr;
  Zelmor::Event* m_onMatchListed = nullptr;

  std::string ModuleName() const override { return k_tag; }

  void ListMatch(Zelmor::Event& p_event, const Zelmor::Args& p_args);

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

// An RGBA colour, each channel from 0 to 1.
struct MonitorColor {
  float r = 1.0f;
  float g = 1.0f;
  float b = 1.0f;
  float a = 1.0f;
};
// "rrggbb", each channel rounded to 0-255.
std::string HexRgb(const MonitorColor& p_color);
// "14h05".
std::string HourMinute(const std::tm& p_time);

// Shows each listing result as rows and keeps the count of the distinct lobbies seen.
class ListMatchView : public Zelmor::Engine::Component {
 public:
  static constexpr const char* k_tag = "TarvoMatchMonitor";

  struct ColorByAvatar {
    std::vector<std::int32_t> Avatars;
    MonitorColor Color;
  };

  IMatchRows* m_matchParent = nullptr;
  Zelmor::Event* m_onMatchResult = nullptr;
  IMonitorSound* m_audioSource = nullptr;
  IMonitorText* m_matchCount = nullptr;
  std::vector<ColorByAvatar> m_nameColorByAvatar;

  bool AudioAlert() const { return m_audioAlert; }
  void AudioAlert(bool p_alert) { m_audioAlert = p_alert; }
  const std::vector<std::string>& MatchsFound() const { return m_matchsFound; }

  void HandleMatchResult(Zelmor::Event& p_event, const Zelmor::Args& p_args);
  void ClearMatchListsAndView();
  // The colour text of the first entry holding the avatar, "ffffff" when none does.
  std::string NameColor(std::int32_t p_avatar) const;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void RefreshMatches(const std::vector<Zelmor::Services::LobbyRecord>& p_lobbies, std::int32_t p_domain);
  void DestroyRows();

  bool m_audioAlert = true;
  std::vector<std::string> m_matchsFound;
};

// Sends the list request for the typed domain once its timer has run for the delay; any list request
// (its own included) stops and resets the timer, the start event starts it.
class SliderEventSender : public Zelmor::Engine::Component {
 public:
  static constexpr const char* k_tag = "TarvoMatchMonitor";
  static constexpr float k_delayStep = 0.2f;

  Zelmor::Event* m_startEvent = nullptr;
  Zelmor::Event* m_eventToSend = nullptr;
  IMonitorProgress* m_slider = nullptr;
  float m_delaySend = 3.0f;
  IMonitorInput* m_domain = nullptr;

  void TimesUp();
  void SpeedUp();
  void SpeedDown();

  float Delay() const { return m_delaySend; }
  float ElapsedTime() const { return m_elapsedTime; }
  bool TimerActive() const { return m_timerActive; }

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  void OnStart(Zelmor::Event& p_event, const Zelmor::Args& p_args);
  void OnSent(Zelmor::Event& p_event, const Zelmor::Args& p_args);
  void Send();
  void Progress(float p_value);

  float m_elapsedTime = 0.0f;
  bool m_timerActive = false;
};

}  // namespace Tarvo::TarvoMonitorNetwork
