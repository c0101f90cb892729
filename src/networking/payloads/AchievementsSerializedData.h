#pragma once

#include <optional>
#include <string>

#include "io/EndianBinaryReader.h"
#include "io/EndianBinaryWriter.h"
#include "io/SerializationExtensions.h"
#include "networking/SerializableData.h"

namespace Zelmor::Networking {

// Achievement id to value: increments on the way up, totals on the way back.
class AchievementsSerializedData : public SerializableData {
 public:
  std::optional<IO::IntIntMap> Achievements;

  void ToBinaryWriter(IO::EndianBinaryWriter& p_writer) const override;
  void FromBinaryReader(IO::EndianBinaryReader& p_reader) override;
  std::string ToString() const;

  friend bool operator==(const AchievementsSerializedData& p_a, const AchievementsSerializedData& p_b) {
    return p_a.Achievements == p_b.Achievements;
  }
};

}  // namespace Zelmor::Networking
