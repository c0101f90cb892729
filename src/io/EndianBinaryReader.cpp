/*
 * Turns the bytes of a stream into typed values, strings and byte blocks. Fixed-width reads go
 * through FillBuffer, which collects the bytes in the shared m_buffer, and then through the
 * converter, which puts them in order; a Guid takes the same buffer but skips the converter.
 * Strings and blocks go through ReadBytes into a vector of their own. The reader keeps plain
 * pointers to converter, encoding and stream, so all three must outlive it.
 */
#include "io/EndianBinaryReader.h"

#include <algorithm>

#include "common/Guard.h"
#include "io/IOExceptions.h"

namespace Zelmor::IO {

namespace {
// Growth step while reading a stream of unknown length: memory follows the bytes that arrive.
constexpr std::size_t k_readChunk = 64 * 1024;
}  // namespace

EndianBinaryReader::EndianBinaryReader(const EndianBitConverter& p_converter, Stream& p_stream)
    : EndianBinaryReader(p_converter, p_stream, Encoding::UTF8()) {}

EndianBinaryReader::EndianBinaryReader(const EndianBitConverter& p_converter, Stream& p_stream,
                                       const Encoding& p_encoding)
    : m_converter(&p_converter), m_encoding(&p_encoding), m_stream(&p_stream) {
  if (!p_stream.CanRead()) throw ArgumentException("Stream isn't readable", "p_stream");
}

void EndianBinaryReader::CheckNotDisposed() const {
  if (m_disposed) throw ObjectDisposedException("EndianBinaryReader");
}

// p_bytes must not exceed the 16 bytes of m_buffer; the callers pass 1, 2, 4, 8 or 16. Read may
// deliver less than asked, hence the loop. If 3 of 4 bytes arrive before the end, the exception
// reports 1 missing.
void EndianBinaryReader::FillBuffer(int p_bytes) {
  CheckNotDisposed();
  std::size_t got = 0;
  const auto wanted = static_cast<std::size_t>(p_bytes);
  while (got < wanted) {
    const std::size_t n = m_stream->Read(std::span<std::uint8_t>(m_buffer.data() + got, wanted - got));
    if (n == 0) throw EndOfStreamException::Missing(static_cast<long long>(wanted - got));
    got += n;
  }
}

// The result is not sign-extended, so signed callers must narrow it to their own width: FF FE in
// big-endian order gives 65534 here, and the cast in ReadInt16 makes it -2.
std::int64_t EndianBinaryReader::ReadFixed(int p_bytes) {
  FillBuffer(p_bytes);
  return m_converter->FromBytes(m_buffer.data(), 0, p_bytes);
}

bool EndianBinaryReader::ReadBoolean() { return ReadFixed(1) != 0; }
std::uint8_t EndianBinaryReader::ReadByte() { return static_cast<std::uint8_t>(ReadFixed(1)); }
std::int8_t EndianBinaryReader::ReadSByte() { return static_cast<std::int8_t>(ReadFixed(1)); }
std::int16_t EndianBinaryReader::ReadInt16() { return static_cast<std::int16_t>(ReadFixed(2)); }
std::int32_t EndianBinaryReader::ReadInt32() { return static_cast<std::int32_t>(ReadFixed(4)); }
float EndianBinaryReader::ReadSingle() {
  return EndianBitConverter::Int32BitsToFloat(static_cast<std::int32_t>(ReadFixed(4)));
}
double EndianBinaryReader::ReadDouble() { return EndianBitConverter::Int64BitsToDouble(ReadFixed(8)); }

Guid EndianBinaryReader::ReadGuid() {
  FillBuffer(16);
  return Guid::FromByteArray(std::span<const std::uint8_t, 16>(m_buffer.data(), 16));
}

std::string EndianBinaryReader::ReadString() {
  const std::int16_t length = ReadInt16();
  // Tested before ReadBytesExactly, which would blame a negative count on its caller's argument
  // instead of on the data. The two prefix bytes are already consumed by then.
  if (length < 0) throw InvalidDataException("Negative string length " + std::to_string(length));
  const std::vector<std::uint8_t> bytes = ReadBytesExactly(length);
  return m_encoding->GetString(bytes);
}

std::vector<std::uint8_t> EndianBinaryReader::ReadBytes(int p_count) {
  CheckNotDisposed();
  if (p_count < 0) throw ArgumentOutOfRangeException("Non-negative number required.", "p_count");
  std::vector<std::uint8_t> out;
  const auto wanted = static_cast<std::size_t>(p_count);
  // With a known length the block is allocated once, capped at what is left: 1000 wanted with 40
  // remaining allocates 40.
  if (const auto remaining = m_stream->Remaining()) {
    out.resize(std::min(wanted, *remaining));
    std::size_t got = 0;
    while (got < out.size()) {
      const std::size_t n = m_stream->Read(std::span<std::uint8_t>(out.data() + got, out.size() - got));
      if (n == 0) break;
      got += n;
    }
    // Cuts off the zero-filled tail that resize made when the stream ended early.
    out.resize(got);
    return out;
  }
  std::size_t got = 0;
  while (got < wanted) {
    // Grows by one chunk past the bytes received so far. For 100000 wanted and full reads, the
    // size goes to 65536 and then to 100000.
    out.resize(got + std::min(k_readChunk, wanted - got));
    const std::size_t n = m_stream->Read(std::span<std::uint8_t>(out.data() + got, out.size() - got));
    if (n == 0) break;
    got += n;
  }
  out.resize(got);
  return out;
}

std::vector<std::uint8_t> EndianBinaryReader::ReadBytesExactly(int p_count) {
  CheckNotDisposed();
  if (p_count < 0) throw ArgumentOutOfRangeException("Non-negative number required.", "p_count");
  if (const auto remaining = m_stream->Remaining(); remaining && static_cast<std::size_t>(p_count) > *remaining)
    throw EndOfStreamException::Missing(static_cast<long long>(p_count) - static_cast<long long>(*remaining));
  std::vector<std::uint8_t> out = ReadBytes(p_count);
  // Reached short when the stream could not tell its length, or ended before the length it gave;
  // here the bytes that did arrive are already consumed.
  if (out.size() < static_cast<std::size_t>(p_count))
    throw EndOfStreamException::Missing(static_cast<long long>(p_count) - static_cast<long long>(out.size()));
  return out;
}

}  // namespace Zelmor::IO
