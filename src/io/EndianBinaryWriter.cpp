/*
 * Encodes typed values, strings and raw blocks onto a stream. Numbers and booleans are widened to
 * 64 bits and pass through WriteFixed, which lets the converter lay out the low bytes in m_buffer;
 * Guids and raw blocks go to the stream directly. Each write checks the disposed flag before it
 * touches the stream. Converter, encoding and stream are held by pointer and must outlive the
 * writer.
 */
#include "io/EndianBinaryWriter.h"

#include "common/Guard.h"
#include "io/IOExceptions.h"

namespace Zelmor::IO {

EndianBinaryWriter::EndianBinaryWriter(const EndianBitConverter& p_converter, Stream& p_stream)
    : EndianBinaryWriter(p_converter, p_stream, Encoding::UTF8()) {}

EndianBinaryWriter::EndianBinaryWriter(const EndianBitConverter& p_converter, Stream& p_stream,
                                       const Encoding& p_encoding)
    : m_converter(&p_converter), m_encoding(&p_encoding), m_stream(&p_stream) {
  if (!p_stream.CanWrite()) throw ArgumentException("Stream isn't writable", "p_stream");
}

EndianBinaryWriter::~EndianBinaryWriter() = default;

void EndianBinaryWriter::CheckNotDisposed() const {
  if (m_disposed) throw ObjectDisposedException("EndianBinaryWriter");
}

// Widening a negative value keeps its low bytes, so an int16 of -2 still goes out as FF FE in
// big-endian order. p_bytes must fit the 16-byte m_buffer.
void EndianBinaryWriter::WriteFixed(std::int64_t p_value, int p_bytes) {
  CheckNotDisposed();
  m_converter->CopyBytes(p_value, p_bytes, m_buffer.data(), 0);
  m_stream->Write(std::span<const std::uint8_t>(m_buffer.data(), static_cast<std::size_t>(p_bytes)));
}

void EndianBinaryWriter::Write(bool p_value) { WriteFixed(p_value ? 1 : 0, 1); }
void EndianBinaryWriter::Write(std::uint8_t p_value) { WriteFixed(p_value, 1); }
void EndianBinaryWriter::Write(std::int8_t p_value) { WriteFixed(p_value, 1); }
void EndianBinaryWriter::Write(std::int16_t p_value) { WriteFixed(p_value, 2); }
void EndianBinaryWriter::Write(std::int32_t p_value) { WriteFixed(p_value, 4); }
void EndianBinaryWriter::Write(float p_value) { WriteFixed(EndianBitConverter::FloatToInt32Bits(p_value), 4); }
void EndianBinaryWriter::Write(double p_value) { WriteFixed(EndianBitConverter::DoubleToInt64Bits(p_value), 8); }

void EndianBinaryWriter::Write(const Guid& p_value) {
  CheckNotDisposed();
  const Guid::Bytes wire = p_value.ToByteArray();
  m_stream->Write(wire);
}

void EndianBinaryWriter::Write(std::span<const std::uint8_t> p_value) {
  CheckNotDisposed();
  m_stream->Write(p_value);
}

void EndianBinaryWriter::Write(const char* p_value) {
  CheckNotDisposed();
  // Must come before the string_view is built, as building one from a null pointer is undefined
  // behaviour.
  if (p_value == nullptr) throw ArgumentNullException("", "p_value");
  Write(std::string_view(p_value));
}

void EndianBinaryWriter::Write(std::string_view p_value) {
  CheckNotDisposed();
  const std::string_view bytes = m_encoding->GetBytes(p_value, m_scratch);
  // The limit applies to the encoded size, which can exceed the text's: one ill-formed byte
  // becomes three. Testing before the prefix is written keeps a refused string off the stream, and
  // makes the cast to int16 below lossless.
  if (bytes.size() > static_cast<std::size_t>(k_maxStringBytes)) throw ArgumentException(k_stringTooLong, "p_value");
  WriteFixed(static_cast<std::int16_t>(bytes.size()), 2);
  m_stream->Write(std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
}

void EndianBinaryWriter::Flush() {
  CheckNotDisposed();
  m_stream->Flush();
}

void EndianBinaryWriter::Dispose() {
  if (m_disposed) return;
  m_stream->Flush();
  // Set only after Flush returns, so if Flush throws, the writer stays usable and Dispose can be
  // called again.
  m_disposed = true;
}

}  // namespace Zelmor::IO
