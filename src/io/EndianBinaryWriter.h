#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "io/Encoding.h"
#include "io/EndianBitConverter.h"
#include "io/Guid.h"
#include "io/Stream.h"

namespace Zelmor::IO {

// Writes values to a stream in the converter's byte order, at once (no buffering of its own).
// Belongs to one thread at a time. The stream stays the caller's: Dispose flushes and releases the
// writer only, so the caller takes the bytes from the stream afterwards.
class EndianBinaryWriter {
 public:
  static constexpr int k_maxStringBytes = 32767;
  static constexpr const char* k_stringTooLong = "String is too long to be written like this";

  EndianBinaryWriter(const EndianBitConverter& p_converter, Stream& p_stream);
  EndianBinaryWriter(const EndianBitConverter& p_converter, Stream& p_stream, const Encoding& p_encoding);
  ~EndianBinaryWriter();
  EndianBinaryWriter(const EndianBinaryWriter&) = delete;
  EndianBinaryWriter& operator=(const EndianBinaryWriter&) = delete;

  const EndianBitConverter& Converter() const { return *m_converter; }
  const Encoding& TextEncoding() const { return *m_encoding; }
  Stream& BaseStream() const { return *m_stream; }

  void Write(bool p_value);
  void Write(std::uint8_t p_value);
  void Write(std::int8_t p_value);
  void Write(std::int16_t p_value);
  void Write(std::int32_t p_value);
  void Write(float p_value);
  void Write(double p_value);
  // 16 bytes in the GUID wire layout, whatever the converter.
  void Write(const Guid& p_value);
  // The bytes as they are, no length prefix.
  void Write(std::span<const std::uint8_t> p_value);
  void Write(const std::vector<std::uint8_t>& p_value) { Write(std::span<const std::uint8_t>(p_value)); }
  // A 16-bit count of encoded bytes (0 to 32767), then the bytes. Too long: nothing is written.
  void Write(std::string_view p_value);
  void Write(const std::string& p_value) { Write(std::string_view(p_value)); }
  // A null pointer is an argument-null error naming "p_value"; nothing is written.
  void Write(const char* p_value);
  // No other type has a wire form (no 64-bit integers, no unsigned 16/32-bit values): refuse them at
  // compile time rather than let a promotion pick a width.
  template <class T>
  void Write(T) = delete;

  void Flush();
  // Once: flushes and marks the writer disposed; later calls throw ObjectDisposedException.
  void Dispose();
  bool IsDisposed() const { return m_disposed; }

 private:
  void CheckNotDisposed() const;
  void WriteFixed(std::int64_t p_value, int p_bytes);

  const EndianBitConverter* m_converter;
  const Encoding* m_encoding;
  Stream* m_stream;
  bool m_disposed = false;
  std::array<std::uint8_t, 16> m_buffer{};
  std::string m_scratch;
};

}  // namespace Zelmor::IO
