#include "networking/payloads/AchievementsSerializedData.h"

#include <fmt/format.h>

#include "networking/payloads/PayloadHelpers.h"

namespace Zelmor::Networking {

void AchievementsSerializedData::ToBinaryWriter(IO::EndianBinaryWriter& p_writer) const {
  PayloadHelpers::WriteBlock(p_writer, Achievements);
}

void AchievementsSerializedData::FromBinaryReader(IO::EndianBinaryReader& p_reader) {
  Achievements = IO::SerializationExtensions::ReadDictionaryIntInt(p_reader);
}

std::string AchievementsSerializedData::ToString() const {
  if (!Achievements) return "Data Achievements null";
  std::string text = fmt::format("Data Achievements Serialized ({})", Achievements->size());
  for (const auto& [id, value] : *Achievements) {
    // At least three digits, the sign in front of them.
    const std::int64_t wide = id;
    text += fmt::format("\n\t - [#{}{:03}] - Value : {}", wide < 0 ? "-" : "", wide < 0 ? -wide : wide, value);
  }
  return text;
}

}  // namespace Zelmor::Networking
