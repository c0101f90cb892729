#include "io/ObjectFile.h"

#include <array>
#include <cstring>

#include "io/EndianBinaryReader.h"
#include "io/EndianBinaryWriter.h"
#include "io/IOExceptions.h"

namespace Zelmor::IO {

namespace {
constexpr std::uint8_t k_magic[4] = {'Z', 'L', 'M', 'O'};

std::array<std::uint32_t, 256> MakeCrcTable() {
  std::array<std::uint32_t, 256> table{};
  for (std::uint32_t i = 0; i < 256; ++i) {
    std::uint32_t c = i;
    for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    table[i] = c;
  }
  return table;
}
}  // namespace

std::uint32_t ObjectFile::Crc32(std::span<const std::uint8_t> p_bytes) {
  static const std::array<std::uint32_t, 256> s_table = MakeCrcTable();
  std::uint32_t c = 0xFFFFFFFFu;
  for (const std::uint8_t b : p_bytes) c = s_table[(c ^ b) & 0xFF] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}

std::vector<std::uint8_t> ObjectFile::Wrap(const std::string& p_typeName, std::uint8_t p_kind,
                                           const std::vector<std::uint8_t>& p_body) {
  MemoryStream stream;
  EndianBinaryWriter writer(EndianBitConverter::Big(), stream);
  writer.Write(std::span<const std::uint8_t>(k_magic));
  writer.Write(k_formatVersion);
  writer.Write(p_typeName);
  writer.Write(p_kind);
  writer.Write(static_cast<std::int32_t>(p_body.size()));
  writer.Write(p_body);
  writer.Write(static_cast<std::int32_t>(Crc32(stream.Data())));
  return stream.TakeBytes();
}

bool ObjectFile::Unwrap(std::span<const std::uint8_t> p_bytes, const std::string& p_typeName, std::uint8_t& o_kind,
                        std::span<const std::uint8_t>& o_body) {
  if (p_bytes.size() < 4 + 4 || p_bytes.size() > k_maxFileSize) return false;
  const std::span<const std::uint8_t> covered = p_bytes.first(p_bytes.size() - 4);
  const auto stored =
      static_cast<std::uint32_t>(EndianBitConverter::Big().ToInt32(p_bytes, static_cast<int>(covered.size())));
  if (Crc32(covered) != stored) return false;
  try {
    SpanReadStream stream(covered);
    EndianBinaryReader reader(EndianBitConverter::Big(), stream);
    if (reader.ReadBytesExactly(4) != std::vector<std::uint8_t>(std::begin(k_magic), std::end(k_magic))) return false;
    if (reader.ReadInt16() != k_formatVersion) return false;
    if (reader.ReadString() != p_typeName) return false;
    o_kind = reader.ReadByte();
    const std::int32_t length = reader.ReadInt32();
    if (length < 0 || static_cast<std::size_t>(length) != *stream.Remaining()) return false;
    o_body = covered.subspan(stream.Position());
    return true;
  } catch (const IOException&) {
    return false;
  }
}

}  // namespace Zelmor::IO
