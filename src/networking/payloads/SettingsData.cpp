/*
 * Writes, reads and describes the two settings payloads: a list of keys to ask for, and a
 * dictionary of keys with their values.
 */
#include "networking/payloads/SettingsData.h"

#include "networking/payloads/PayloadHelpers.h"

namespace Zelmor::Networking {

namespace {
// Shared by both ToString methods, for an absent as well as an empty collection.
constexpr const char* k_noKeys = "No keys specified";
}

void GetSettingsData::ToBinaryWriter(IO::EndianBinaryWriter& p_writer) const {
  PayloadHelpers::WriteBlock(p_writer, settingsKeys);
}

void GetSettingsData::FromBinaryReader(IO::EndianBinaryReader& p_reader) {
  settingsKeys = IO::SerializationExtensions::ReadListString(p_reader);
}

std::string GetSettingsData::ToString() const {
  if (!settingsKeys || settingsKeys->empty()) return k_noKeys;
  // The bar opens the list and closes each key, so the keys a and b give "Keys = |a|b|".
  std::string text = "Keys = |";
  for (const auto& key : *settingsKeys) text += key + "|";
  return text;
}

void SettingsData::ToBinaryWriter(IO::EndianBinaryWriter& p_writer) const {
  PayloadHelpers::WriteBlock(p_writer, settingsValues);
}

void SettingsData::FromBinaryReader(IO::EndianBinaryReader& p_reader) {
  settingsValues = IO::SerializationExtensions::ReadDictionary(p_reader);
}

std::string SettingsData::ToString() const {
  if (!settingsValues || settingsValues->empty()) return k_noKeys;
  std::string text = "Keys = |";
  // The values are part of the text too: volume with 5 gives "Keys = |volume:5|".
  for (const auto& [key, value] : *settingsValues) text += key + ":" + value + "|";
  return text;
}

}  // namespace Zelmor::Networking
