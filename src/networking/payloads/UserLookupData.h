#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "io/EndianBinaryReader.h"
#include "io/EndianBinaryWriter.h"
#include "io/Guid.h"
#include "networking/SerializableData.h"

// The two records the user protocols of the game and of the family share on the wire.
namespace Zelmor::Networking {

// The user asked about: the 16 GUID bytes.
class UserUuidData : public SerializableData {
 public:
  IO::Guid uuid;

  void ToBinaryWriter(IO::EndianBinaryWriter& p_writer) const override;
  void FromBinaryReader(IO::EndianBinaryReader& p_reader) override;
  std::string ToString() const;

  friend bool operator==(const UserUuidData& p_a, const UserUuidData& p_b) { return p_a.uuid == p_b.uuid; }
};

// An int32 count, then the avatar ids. A missing list is written as an empty one; reading always gives
// a list.
class AvatarIdsData : public SerializableData {
 public:
  std::optional<std::vector<std::int32_t>> availableAvatars;

  void ToBinaryWriter(IO::EndianBinaryWriter& p_writer) const override;
  void FromBinaryReader(IO::EndianBinaryReader& p_reader) override;

  friend bool operator==(const AvatarIdsData& p_a, const AvatarIdsData& p_b) {
    return p_a.availableAvatars == p_b.availableAvatars;
  }

 protected:
  // The ids after p_label, or " No Avatars".
  std::string Describe(std::string_view p_label) const;
};

}  // namespace Zelmor::Networking
