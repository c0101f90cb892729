/*
 * Declares the settings request and its answer, each a single optional collection with stream
 * methods, a text form and equality.
 */
#pragma once

#include <optional>
#include <string>

#include "io/EndianBinaryReader.h"
#include "io/EndianBinaryWriter.h"
#include "io/SerializationExtensions.h"
#include "networking/SerializableData.h"

namespace Zelmor::Networking {

// The keys asked for; absent or empty asks for every setting.
class GetSettingsData : public SerializableData {
 public:
  std::optional<IO::StringList> settingsKeys;

  void ToBinaryWriter(IO::EndianBinaryWriter& p_writer) const override;
  void FromBinaryReader(IO::EndianBinaryReader& p_reader) override;
  std::string ToString() const;

  // Compares the optionals themselves, so an absent list and an empty one are unequal even though
  // both ask for every setting.
  friend bool operator==(const GetSettingsData& p_a, const GetSettingsData& p_b) {
    return p_a.settingsKeys == p_b.settingsKeys;
  }
};

class SettingsData : public SerializableData {
 public:
  // Absent and empty differ in operator== but give the same text in ToString.
  std::optional<IO::StringMap> settingsValues;

  void ToBinaryWriter(IO::EndianBinaryWriter& p_writer) const override;
  void FromBinaryReader(IO::EndianBinaryReader& p_reader) override;
  std::string ToString() const;

  friend bool operator==(const SettingsData& p_a, const SettingsData& p_b) {
    return p_a.settingsValues == p_b.settingsValues;
  }
};

}  // namespace Zelmor::Networking
