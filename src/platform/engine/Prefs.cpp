#include "platform/engine/Prefs.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/engine/Application.h"
#include "platform/engine/Log.h"

namespace Zelmor::Engine {

namespace {

// Writes p_bytes to p_target through a temporary file of the same folder, flushed to disk, renamed over
// the target: a reader sees the old or the new content, never a part of it.
bool WriteAtomically(const std::filesystem::path& p_target, std::string_view p_bytes, std::string& o_error) {
  std::error_code ec;
  if (p_target.has_parent_path()) std::filesystem::create_directories(p_target.parent_path(), ec);
  const std::filesystem::path temp = p_target.string() + ".tmp";
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) {
    o_error = fmt::format("cannot create {}: {}", temp.string(), std::strerror(errno));
    return false;
  }
  std::size_t written = 0;
  while (written < p_bytes.size()) {
    const ssize_t n = ::write(fd, p_bytes.data() + written, p_bytes.size() - written);
    if (n < 0) {
      if (errno == EINTR) continue;
      o_error = fmt::format("cannot write {}: {}", temp.string(), std::strerror(errno));
      ::close(fd);
      ::unlink(temp.c_str());
      return false;
    }
    written += static_cast<std::size_t>(n);
  }
  if (::fsync(fd) != 0) {
    o_error = fmt::format("cannot flush {}: {}", temp.string(), std::strerror(errno));
    ::close(fd);
    ::unlink(temp.c_str());
    return false;
  }
  ::close(fd);
  if (::rename(temp.c_str(), p_target.c_str()) != 0) {
    o_error = fmt::format("cannot replace {}: {}", p_target.string(), std::strerror(errno));
    ::unlink(temp.c_str());
    return false;
  }
  return true;
}

std::unique_ptr<PrefsStore>& GlobalStore() {
  static std::unique_ptr<PrefsStore> s_store;
  return s_store;
}

}  // namespace

bool PrefsStore::Load() {
  m_values.clear();
  m_dirty = false;
  std::error_code ec;
  if (m_file.empty() || !std::filesystem::exists(m_file, ec)) return true;

  std::string text;
  {
    std::ifstream in(m_file, std::ios::binary);
    std::ostringstream buffer;
    buffer << in.rdbuf();
    text = buffer.str();
  }
  std::string problem;
  std::map<std::string, Value, std::less<>> values;
  const nlohmann::json root = nlohmann::json::parse(text, nullptr, false);
  if (root.is_discarded() || !root.is_object()) {
    problem = "not a JSON object";
  } else if (!root.contains("version") || root["version"] != k_version) {
    problem = "unknown version";
  } else if (!root.contains("values") || !root["values"].is_object()) {
    problem = "no values";
  } else {
    for (const auto& [key, value] : root["values"].items()) {
      if (value.is_string()) {
        values.emplace(key, value.get<std::string>());
      } else if (value.is_number_integer() && value >= std::numeric_limits<int>::min() &&
                 value <= std::numeric_limits<int>::max()) {
        values.emplace(key, value.get<int>());
      } else {
        problem = fmt::format("bad value of \"{}\"", key);
        break;
      }
    }
  }
  if (problem.empty()) {
    m_values = std::move(values);
    return true;
  }

  const std::filesystem::path bad = m_file.string() + ".bad";
  std::filesystem::rename(m_file, bad, ec);
  Log::Error(fmt::format("<{}> {}: {}; starting with empty preferences, file kept as {}", k_tag,
                         m_file.string(), problem, bad.string()));
  return false;
}

bool PrefsStore::Save() {
  if (!m_dirty) return true;
  nlohmann::json values = nlohmann::json::object();
  for (const auto& [key, value] : m_values) {
    if (const int* number = std::get_if<int>(&value))
      values[key] = *number;
    else
      values[key] = std::get<std::string>(value);
  }
  const nlohmann::json root = {{"version", k_version}, {"values", std::move(values)}};
  std::string error;
  // Invalid UTF-8 in a text is replaced rather than failing the whole save.
  const std::string bytes = root.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
  if (!WriteAtomically(m_file, bytes, error)) {
    Log::Error(fmt::format("<{}> preferences not saved: {}", k_tag, error));
    return false;
  }
  m_dirty = false;
  return true;
}

bool PrefsStore::HasKey(std::string_view p_key) const { return m_values.find(p_key) != m_values.end(); }

void PrefsStore::DeleteKey(std::string_view p_key) {
  const auto it = m_values.find(p_key);
  if (it == m_values.end()) return;
  m_values.erase(it);
  m_dirty = true;
}

void PrefsStore::DeleteAll() {
  if (m_values.empty()) return;
  m_values.clear();
  m_dirty = true;
}

int PrefsStore::GetInt(std::string_view p_key, int p_default) const {
  const auto it = m_values.find(p_key);
  if (it == m_values.end()) return p_default;
  const int* number = std::get_if<int>(&it->second);
  return number != nullptr ? *number : p_default;
}

void PrefsStore::SetInt(std::string_view p_key, int p_value) {
  const auto it = m_values.find(p_key);
  if (it != m_values.end()) {
    if (const int* number = std::get_if<int>(&it->second); number != nullptr && *number == p_value) return;
    it->second = p_value;
  } else {
    m_values.emplace(std::string(p_key), p_value);
  }
  m_dirty = true;
}

std::string PrefsStore::GetString(std::string_view p_key, std::string_view p_default) const {
  const auto it = m_values.find(p_key);
  if (it == m_values.end()) return std::string(p_default);
  const std::string* text = std::get_if<std::string>(&it->second);
  return text != nullptr ? *text : std::string(p_default);
}

void PrefsStore::SetString(std::string_view p_key, std::string_view p_value) {
  const auto it = m_values.find(p_key);
  if (it != m_values.end()) {
    if (const std::string* text = std::get_if<std::string>(&it->second); text != nullptr && *text == p_value)
      return;
    it->second = std::string(p_value);
  } else {
    m_values.emplace(std::string(p_key), std::string(p_value));
  }
  m_dirty = true;
}

}  // namespace Zelmor::Engine

namespace Zelmor::Engine {

namespace {
std::filesystem::path& PrefsFile() {
  static std::filesystem::path s_file;
  return s_file;
}

std::filesystem::path DefaultPrefsFile() {
  return std::filesystem::path(Application::PersistentDataPath()) / Prefs::k_fileName;
}
}  // namespace

PrefsStore& Prefs::Store() {
  std::unique_ptr<PrefsStore>& store = GlobalStore();
  if (!store) {
    store = std::make_unique<PrefsStore>(PrefsFile().empty() ? DefaultPrefsFile() : PrefsFile());
    store->Load();
    // Saved when the application quits (the hooks of a run end with it: the next use registers again)
    // and each time it pauses.
    Application::AddShutdownHook([] {
      if (GlobalStore()) GlobalStore()->Save();
      GlobalStore().reset();
    });
    static const bool s_pauseHook = [] {
      Application::AddPauseHook([](bool p_paused) {
        if (p_paused && GlobalStore()) GlobalStore()->Save();
      });
      return true;
    }();
    (void)s_pauseHook;
  }
  return *store;
}

void Prefs::SetFile(std::filesystem::path p_file) {
  PrefsFile() = std::move(p_file);
  Reset();
}

void Prefs::Reset() { GlobalStore().reset(); }

bool Prefs::HasKey(std::string_view p_key) { return Store().HasKey(p_key); }
void Prefs::DeleteKey(std::string_view p_key) { Store().DeleteKey(p_key); }
void Prefs::DeleteAll() { Store().DeleteAll(); }
int Prefs::GetInt(std::string_view p_key, int p_default) { return Store().GetInt(p_key, p_default); }
void Prefs::SetInt(std::string_view p_key, int p_value) { Store().SetInt(p_key, p_value); }
std::string Prefs::GetString(std::string_view p_key, std::string_view p_default) {
  return Store().GetString(p_key, p_default);
}
void Prefs::SetString(std::string_view p_key, std::string_view p_value) { Store().SetString(p_key, p_value); }
bool Prefs::Save() { return Store().Save(); }

}  // namespace Zelmor::Engine
