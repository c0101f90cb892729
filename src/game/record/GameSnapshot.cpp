#include "game/record/GameSnapshot.h"

#include <fmt/format.h>

#include "io/EndianBinaryReader.h"
#include "io/EndianBinaryWriter.h"
#include "io/EndianBitConverter.h"
#include "io/IOExceptions.h"
#include "io/ObjectFile.h"
#include "io/Stream.h"

namespace Tarvo {

namespace {

using Zelmor::IO::EndianBinaryReader;
using Zelmor::IO::EndianBinaryWriter;
using Zelmor::IO::EndianBitConverter;
using Zelmor::IO::MemoryStream;

std::uint16_t ReadU16(EndianBinaryReader& p_reader) { return static_cast<std::uint16_t>(p_reader.ReadInt16()); }

constexpr const char* k_listNames[] = {"box monuments", "age I deck",   "age II deck",
                                       "age III deck",  "board tokens", "box tokens"};

}  // namespace

bool GameSnapshot::ToBytes(std::vector<std::uint8_t>& o_bytes, std::string& o_error) const {
  o_bytes.clear();
  const std::vector<std::uint8_t>* lists[] = {&m_obelons,      &m_cards_AgeI,    &m_cards_AgeII,
                                              &m_cards_AgeIII, &m_progressBoard, &m_progressBox};
  const std::size_t actionCount = m_actions ? m_actions->size() : 0;
  if (actionCount > k_maxActions) {
    o_error = fmt::format("{} recorded moves, at most {} can be stored", actionCount, k_maxActions);
    return false;
  }
  if (m_actions) {
    for (const auto& [order, code] : *m_actions) {
      if (order < 0 || order > 255) {
        o_error = fmt::format("action order {} is outside 0-255", order);
        return false;
      }
    }
  }
  for (std::size_t i = 0; i < std::size(lists); ++i) {
    if (lists[i]->size() > k_maxListLength) {
      o_error =
          fmt::format("{} ids in the {}, at most {} can be stored", lists[i]->size(), k_listNames[i], k_maxListLength);
      return false;
    }
  }
  MemoryStream stream;
  stream.Reserve(64 + actionCount * 5 + 6 * k_maxListLength);
  EndianBinaryWriter writer(EndianBitConverter::Big(), stream);
  for (char c : k_magic) {
    writer.Write(static_cast<std::uint8_t>(c));
  }
  writer.Write(static_cast<std::int16_t>(k_formatVersion));
  writer.Write(m_version);
  writer.Write(static_cast<std::uint8_t>(m_hostStarts ? 1 : 0));
  writer.Write(static_cast<std::int16_t>(actionCount));
  if (m_actions) {
    for (const auto& [order, code] : *m_actions) {  // std::map: ascending orders
      writer.Write(static_cast<std::uint8_t>(order));
      writer.Write(code);
    }
  }
  for (const std::vector<std::uint8_t>* list : lists) {
    writer.Write(static_cast<std::int16_t>(list->size()));
    writer.Write(*list);
  }
  writer.Flush();
  o_bytes = stream.TakeBytes();
  const std::uint32_t crc = Zelmor::IO::ObjectFile::Crc32(o_bytes);
  for (int shift = 24; shift >= 0; shift -= 8) {
    o_bytes.push_back(static_cast<std::uint8_t>(crc >> shift));
  }
  return true;
}

std::optional<GameSnapshot> GameSnapshot::FromBytes(std::span<const std::uint8_t> p_bytes, std::string& o_error) {
  if (p_bytes.size() > k_maxFileSize) {
    o_error = fmt::format("{} bytes, more than the {} a snapshot may hold", p_bytes.size(), k_maxFileSize);
    return std::nullopt;
  }
  MemoryStream stream(std::vector<std::uint8_t>(p_bytes.begin(), p_bytes.end()));
  EndianBinaryReader reader(EndianBitConverter::Big(), stream);
  GameSnapshot snapshot;
  // Every read checks what is left first, so a short file fails before anything is taken from it.
  const char* part = "header";
  try {
    const std::vector<std::uint8_t> magic = reader.ReadBytesExactly(static_cast<int>(sizeof(k_magic)));
    if (!std::equal(magic.begin(), magic.end(), std::begin(k_magic),
                    [](std::uint8_t p_a, char p_b) { return p_a == static_cast<std::uint8_t>(p_b); })) {
      o_error = "not a game snapshot (bad magic)";
      return std::nullopt;
    }
    const std::uint16_t format = ReadU16(reader);
    if (format != k_formatVersion) {
      o_error = fmt::format("format version {}, this build reads version {}", format, k_formatVersion);
      return std::nullopt;
    }
    snapshot.m_version = reader.ReadInt32();
    const std::uint8_t hostStarts = reader.ReadByte();
    if (hostStarts > 1) {
      o_error = fmt::format("host-starts flag {} is neither 0 nor 1", hostStarts);
      return std::nullopt;
    }
    snapshot.m_hostStarts = hostStarts == 1;

    part = "recorded moves";
    const std::uint16_t actionCount = ReadU16(reader);
    if (actionCount > k_maxActions) {
      o_error = fmt::format("{} recorded moves, at most {} are allowed", actionCount, k_maxActions);
      return std::nullopt;
    }
    auto actions = std::make_shared<ActionsMap>();
    int previousOrder = -1;
    for (std::uint16_t i = 0; i < actionCount; ++i) {
      const std::uint8_t order = reader.ReadByte();
      const std::int32_t code = reader.ReadInt32();
      if (static_cast<int>(order) <= previousOrder) {
        o_error =
            fmt::format("action order {} follows order {}: orders must be unique and ascending", order, previousOrder);
        return std::nullopt;
      }
      previousOrder = order;
      actions->emplace(order, code);
    }
    snapshot.m_actions = std::move(actions);

    std::vector<std::uint8_t>* lists[] = {&snapshot.m_obelons,      &snapshot.m_cards_AgeI,    &snapshot.m_cards_AgeII,
                                          &snapshot.m_cards_AgeIII, &snapshot.m_progressBoard, &snapshot.m_progressBox};
    for (std::size_t i = 0; i < std::size(lists); ++i) {
      part = k_listNames[i];
      const std::uint16_t count = ReadU16(reader);
      if (count > k_maxListLength) {
        o_error = fmt::format("{} ids in the {}, at most {} are allowed", count, k_listNames[i], k_maxListLength);
        return std::nullopt;
      }
      *lists[i] = reader.ReadBytesExactly(count);
    }
    part = "checksum";
    const auto crc = static_cast<std::uint32_t>(reader.ReadInt32());
    if (stream.Position() == stream.Length() &&
        crc != Zelmor::IO::ObjectFile::Crc32(p_bytes.first(p_bytes.size() - 4))) {
      o_error = "checksum mismatch: the file is damaged";
      return std::nullopt;
    }
  } catch (const Zelmor::IO::EndOfStreamException&) {
    o_error = fmt::format("truncated: the file ends in the {}", part);
    return std::nullopt;
  }
  if (stream.Position() != stream.Length()) {
    o_error = fmt::format("{} unexpected bytes after the checksum", stream.Length() - stream.Position());
    return std::nullopt;
  }
  return snapshot;
}

}  // namespace Tarvo
