#include "io/toml/TomlConfiguration.h"

#include <filesystem>

#include "io/CommandLineArgs.h"
#include "io/IOExceptions.h"
#include "io/Tools.h"

namespace Zelmor::IO::Toml {

namespace {

struct State {
  std::optional<std::string> path;
  std::optional<TomlDocument> document;
  // Set when the file could not be used; every later use fails with it and nothing is written.
  std::optional<std::string> failure;
};

State& GetState() {
  static State s_state;
  return s_state;
}

void EnsureLoaded() {
  State& state = GetState();
  if (state.failure) throw ConfigurationException(*state.failure);
  if (!state.document) TomlConfiguration::Load();
}

}  // namespace

std::string TomlConfiguration::ConfigFile() {
  State& state = GetState();
  if (!state.path) state.path = CommandLineArgs::ExtractValue(SupportedArgs::ConfigFile, k_defaultFile);
  return *state.path;
}

void TomlConfiguration::SetConfigFile(std::string p_path) {
  Reset();
  GetState().path = std::move(p_path);
}

void TomlConfiguration::Reset() { GetState() = State(); }

void TomlConfiguration::Load() {
  State& state = GetState();
  const std::string path = ConfigFile();
  try {
    if (path.empty()) throw ConfigurationException("No configuration file name given after -c");
    std::error_code ec;
    const std::filesystem::file_status status = std::filesystem::status(path, ec);
    if (status.type() == std::filesystem::file_type::not_found) {
      state.document = TomlDocument();
      return;
    }
    // A link that loops is no missing file: writing the defaults over it would hide the fault.
    if (ec) throw ConfigurationException(path + ": the file cannot be read: " + ec.message());
    // The bytes as they are: ill-formed UTF-8 is refused with its line, not replaced behind the
    // operator's back (the file may be written again).
    const auto bytes = Tools::ReadFile(path);
    if (!bytes) throw ConfigurationException(path + ": the file cannot be read");
    state.document = TomlDocument::Parse(std::string(bytes->begin(), bytes->end()), path);
  } catch (const ConfigurationException& e) {
    state.document.reset();
    state.failure = e.what();
    throw;
  }
}

void TomlConfiguration::Save() {
  EnsureLoaded();
  State& state = GetState();
  try {
    Tools::WriteFile(ConfigFile(), state.document->Emit(), Tools::k_privateFileMode);
  } catch (const IOException& e) {
    throw ConfigurationException(e.what());
  }
}

std::string TomlConfiguration::ToText() { return Document().Emit(); }

const TomlDocument& TomlConfiguration::Document() { return MutableDocument(); }

TomlDocument& TomlConfiguration::MutableDocument() {
  EnsureLoaded();
  return *GetState().document;
}

}  // namespace Zelmor::IO::Toml
