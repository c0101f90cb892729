#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "io/Encoding.h"
#include "io/EndianBitConverter.h"
#include "io/Guid.h"
#include "io/Stream.h"

namespace Zelmor::IO {

// Reads what EndianBinaryWriter writes. Belongs to one thread at a time. The stream stays the
// caller's: Dispose releases the reader only.
//
// Input is untrusted (every datagram goes through here): a length read from the data never makes
// the reader allocate more than the bytes that are actually there.
class EndianBinaryReader {
 public:
  EndianBinaryReader(const EndianBitConverter& p_converter, Stream& p_stream);
  EndianBinaryReader(const EndianBitConverter& p_converter, Stream& p_stream, const Encoding& p_encoding);
  EndianBinaryReader(const EndianBinaryReader&) = delete;
  EndianBinaryReader& operator=(const EndianBinaryReader&) = delete;

  const EndianBitConverter& Converter() const { return *m_converter; }
  const Encoding& TextEncoding() const { return *m_encoding; }
  Stream& BaseStream() const { return *m_stream; }

  // Any non-zero byte is true.
  bool ReadBoolean();
  std::uint8_t ReadByte();
  std::int8_t ReadSByte();
  std::int16_t ReadInt16();
  std::int32_t ReadInt32();
  float ReadSingle();
  double ReadDouble();
  Guid ReadGuid();
  // 16-bit byte count, then the bytes, decoded with replacement characters where they are not
  // valid text. A negative count is InvalidDataException; missing bytes EndOfStreamException.
  std::string ReadString();

  // Up to p_count bytes: fewer only when the stream ends first, and then the result holds just the
  // bytes read. It is never zero-filled up to p_count: a short block must not pass for data.
  // A negative count is ArgumentOutOfRangeException naming "p_count".
  std::vector<std::uint8_t> ReadBytes(int p_count);
  // Exactly p_count bytes, or EndOfStreamException for the bytes missing. When the stream knows its
  // length, a count past the end is refused before anything is allocated or consumed.
  std::vector<std::uint8_t> ReadBytesExactly(int p_count);

  // Once: marks the reader disposed; later calls throw ObjectDisposedException.
  void Dispose() { m_disposed = true; }
  bool IsDisposed() const { return m_disposed; }

 private:
  void CheckNotDisposed() const;
  // Fills the scratch buffer with p_bytes bytes or throws EndOfStreamException (the bytes already
  // taken from the stream stay consumed).
  void FillBuffer(int p_bytes);
  std::int64_t ReadFixed(int p_bytes);

  const EndianBitConverter* m_converter;
  const Encoding* m_encoding;
  Stream* m_stream;
  bool m_disposed = false;
  std::array<std::uint8_t, 16> m_buffer{};
};

}  // namespace Zelmor::IO
