#pragma once

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <span>
#include <vector>

namespace Zelmor::IO {

// A byte stream the endian reader and writer work on. Streams belong to whoever made them: the
// readers and writers never close or free them.
class Stream {
 public:
  virtual ~Stream() = default;

  virtual bool CanRead() const = 0;
  virtual bool CanWrite() const = 0;

  // Reads at most o_buffer.size() bytes; returns how many, 0 only when the data has ended.
  virtual std::size_t Read(std::span<std::uint8_t> o_buffer) = 0;
  // Writes every byte (or throws).
  virtual void Write(std::span<const std::uint8_t> p_bytes) = 0;
  virtual void Flush() {}

  // Bytes still to read, when the stream knows it. Readers use it to refuse a length that runs past
  // the end before they allocate anything.
  virtual std::optional<std::size_t> Remaining() const { return std::nullopt; }
};

// Growable in-memory stream, readable and writable, with one position for both (reads and writes
// at the position; a write past the end extends the data).
class MemoryStream final : public Stream {
 public:
  MemoryStream() = default;
  // A stream over a copy of p_bytes, positioned at its start; read-only unless p_writable.
  explicit MemoryStream(std::vector<std::uint8_t> p_bytes, bool p_writable = false);

  bool CanRead() const override { return true; }
  bool CanWrite() const override { return m_writable; }
  std::size_t Read(std::span<std::uint8_t> o_buffer) override;
  void Write(std::span<const std::uint8_t> p_bytes) override;
  std::optional<std::size_t> Remaining() const override { return m_data.size() - m_position; }

  std::size_t Length() const { return m_data.size(); }
  std::size_t Position() const { return m_position; }
  void SetPosition(std::size_t p_position);
  void Reserve(std::size_t p_capacity) { m_data.reserve(p_capacity); }
  // Empties the stream, keeping its capacity.
  void Clear();

  const std::vector<std::uint8_t>& Data() const { return m_data; }
  std::vector<std::uint8_t> ToArray() const { return m_data; }
  // Moves the bytes out; the stream is empty afterwards.
  std::vector<std::uint8_t> TakeBytes();

 private:
  std::vector<std::uint8_t> m_data;
  std::size_t m_position = 0;
  bool m_writable = true;
};

// Read-only view over bytes owned by the caller, who keeps them alive while the stream is used.
class SpanReadStream final : public Stream {
 public:
  explicit SpanReadStream(std::span<const std::uint8_t> p_bytes) : m_bytes(p_bytes) {}

  bool CanRead() const override { return true; }
  bool CanWrite() const override { return false; }
  std::size_t Read(std::span<std::uint8_t> o_buffer) override;
  void Write(std::span<const std::uint8_t> p_bytes) override;
  std::optional<std::size_t> Remaining() const override { return m_bytes.size() - m_position; }

  std::size_t Position() const { return m_position; }

 private:
  std::span<const std::uint8_t> m_bytes;
  std::size_t m_position = 0;
};

// Adapter over a standard stream (files, pipes, string streams); its length is unknown.
class StdStream final : public Stream {
 public:
  explicit StdStream(std::istream& p_in) : m_in(&p_in) {}
  explicit StdStream(std::ostream& p_out) : m_out(&p_out) {}

  bool CanRead() const override { return m_in != nullptr; }
  bool CanWrite() const override { return m_out != nullptr; }
  std::size_t Read(std::span<std::uint8_t> o_buffer) override;
  void Write(std::span<const std::uint8_t> p_bytes) override;
  void Flush() override;

 private:
  std::istream* m_in = nullptr;
  std::ostream* m_out = nullptr;
};

}  // namespace Zelmor::IO
