#pragma once

#include <string>
#include <utility>

#include "io/toml/TomlConfiguration.h"

namespace Zelmor::Server {

// The section rule every server settings class follows, read once when its owner starts: a section
// present in the configuration file is used as it stands (keys missing from it keep what the class's
// constructor gives, and the file is not rewritten); a missing one is built from the owner's defaults
// and written to the file at once, every key under its comment lines.
//
// A file that cannot be read, or a section whose values have the wrong type, raises
// IO::Toml::ConfigurationException and the file is left alone.
template <class T, class MakeDefaults>
T LoadConfigSection(const std::string& p_sectionName, MakeDefaults&& p_makeDefaults) {
  if (auto present = IO::Toml::TomlConfiguration::GetConfig<T>(p_sectionName)) return std::move(*present);
  T settings = p_makeDefaults();
  IO::Toml::TomlConfiguration::SetConfig(p_sectionName, settings, true);
  return settings;
}

}  // namespace Zelmor::Server
