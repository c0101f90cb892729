#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "io/EndianBinaryReader.h"
#include "io/EndianBinaryWriter.h"
#include "networking/SerializableData.h"

// Records of the game's in-match messages between the two devices of an online match.
namespace Zelmor::Networking {

// The guest's player as the host shows it: rating, portrait and name.
class PlayerInfoData : public SerializableData {
 public:
  std::int32_t Elo = 0;
  std::int32_t PortraitID = 0;
  std::string Username;

  void ToBinaryWriter(IO::EndianBinaryWriter& p_writer) const override;
  void FromBinaryReader(IO::EndianBinaryReader& p_reader) override;
  std::string ToString() const;

  friend bool operator==(const PlayerInfoData& p_a, const PlayerInfoData& p_b) {
    return p_a.Elo == p_b.Elo && p_a.PortraitID == p_b.PortraitID && p_a.Username == p_b.Username;
  }
};

// The byte id of the container the guest asks for.
class SyncContainerData : public SerializableData {
 public:
  std::uint8_t ContainerNetworkID = 0;

  void ToBinaryWriter(IO::EndianBinaryWriter& p_writer) const override;
  void FromBinaryReader(IO::EndianBinaryReader& p_reader) override;
  std::string ToString() const;

  friend bool operator==(const SyncContainerData& p_a, const SyncContainerData& p_b) {
    return p_a.ContainerNetworkID == p_b.ContainerNetworkID;
  }
};

// A container's element ids in container order: an int32 count, then one byte per id. The count
// written is always the number of ids; a count read that is negative or exceeds the bytes left makes
// the record unreadable, and nothing is sized from it before the bytes are there.
class ContainerData : public SerializableData {
 public:
  std::int32_t Count = 0;
  std::vector<std::uint8_t> NetworkIDs;

  ContainerData() = default;
  explicit ContainerData(std::vector<std::uint8_t> p_ids)
      : Count(static_cast<std::int32_t>(p_ids.size())), NetworkIDs(std::move(p_ids)) {}

  void ToBinaryWriter(IO::EndianBinaryWriter& p_writer) const override;
  void FromBinaryReader(IO::EndianBinaryReader& p_reader) override;
  std::string ToString() const;

  friend bool operator==(const ContainerData& p_a, const ContainerData& p_b) {
    return p_a.NetworkIDs == p_b.NetworkIDs;
  }
};

// Whether the host's own player starts the match (one byte, non-zero is true).
class ReplyFirstPlayerData : public SerializableData {
 public:
  bool p_playerServerStart = false;

  void ToBinaryWriter(IO::EndianBinaryWriter& p_writer) const override;
  void FromBinaryReader(IO::EndianBinaryReader& p_reader) override;
  std::string ToString() const;

  friend bool operator==(const ReplyFirstPlayerData& p_a, const ReplyFirstPlayerData& p_b) {
    return p_a.p_playerServerStart == p_b.p_playerServerStart;
  }
};

// One encoded move.
class GameActionData : public SerializableData {
 public:
  std::int32_t action = 0;

  void ToBinaryWriter(IO::EndianBinaryWriter& p_writer) const override;
  void FromBinaryReader(IO::EndianBinaryReader& p_reader) override;
  std::string ToString() const;

  friend bool operator==(const GameActionData& p_a, const GameActionData& p_b) { return p_a.action == p_b.action; }
};

}  // namespace Zelmor::Networking
