#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "io/EndianBinaryReader.h"
#include "io/EndianBinaryWriter.h"
#include "io/IOExceptions.h"
#include "networking/NetworkTypes.h"

namespace Zelmor::Networking {

// Every payload: writes its fields in one fixed order and reads them back in the same order, big-endian.
class ISerializableData {
 public:
  virtual ~ISerializableData() = default;

  virtual void ToBinaryWriter(IO::EndianBinaryWriter& p_writer) const = 0;
  // Bad or short input raises the reader's IOException; the object may then be partly filled.
  virtual void FromBinaryReader(IO::EndianBinaryReader& p_reader) = 0;
  virtual Bytes ToBytes() const = 0;
};

// Base class of the payload records.
class SerializableData : public ISerializableData {
 public:
  // The bytes ToBinaryWriter writes.
  Bytes ToBytes() const final;

  // Fills this object from p_bytes.
  void FromBytes(std::span<const std::uint8_t> p_bytes);

  // A new T filled from p_bytes.
  template <class T>
  static T FromBytes(std::span<const std::uint8_t> p_bytes);

  // A signed 32-bit count, then that many T back to back, in wire order. A negative count is
  // InvalidDataException; input that ends before the last item is EndOfStreamException.
  template <class T>
  static std::vector<T> DeserializeList(std::span<const std::uint8_t> p_bytes);
};

// The payload helpers for any ISerializableData, whatever its base class.
class SerializableDataEx {
 public:
  SerializableDataEx() = delete;

  static Bytes ToBytes(const ISerializableData& p_payload);
};

// Lists of payloads: a signed 32-bit count, then the items back to back with no separator.
class ISerialisableExtensions {
 public:
  ISerialisableExtensions() = delete;

  // p_items: a range of payloads or of pointers to payloads (raw, unique_ptr, shared_ptr).
  template <class Range>
  static Bytes ToBytes(const Range& p_items);

  // Reads the count and appends that many items, each made by p_factory and filled from the input;
  // a count below 1 appends nothing. Returns p_list.
  template <class T, class Factory>
  static std::vector<T>& FromBytes(std::vector<T>& p_list, std::span<const std::uint8_t> p_bytes, Factory&& p_factory);

  static void Write(IO::EndianBinaryWriter& p_writer, const ISerializableData& p_payload) {
    p_payload.ToBinaryWriter(p_writer);
  }
  template <class T>
  static T& ReadPacket(IO::EndianBinaryReader& p_reader, T& p_payload) {
    p_payload.FromBinaryReader(p_reader);
    return p_payload;
  }
};

namespace Detail {

template <class T>
const ISerializableData& AsPayload(const T& p_item) {
  if constexpr (std::is_base_of_v<ISerializableData, T>)
    return p_item;
  else
    return *p_item;
}

template <class T>
ISerializableData& AsPayload(T& p_item) {
  if constexpr (std::is_base_of_v<ISerializableData, T>)
    return p_item;
  else
    return *p_item;
}

// Reads p_count items with p_readOne, never reserving from the count: a count from the wire sizes
// nothing. Items that take no bytes at all could repeat without end, so a count above the input's
// length is refused once an item has been seen to take nothing.
template <class ReadOne>
void ReadItems(IO::EndianBinaryReader& p_reader, std::int32_t p_count, std::size_t p_inputLength, ReadOne&& p_readOne) {
  IO::Stream& stream = p_reader.BaseStream();
  for (std::int32_t i = 0; i < p_count; ++i) {
    const std::size_t before = stream.Remaining().value_or(0);
    p_readOne();
    const std::size_t after = stream.Remaining().value_or(0);
    if (before == after && static_cast<std::size_t>(p_count) > p_inputLength)
      throw IO::InvalidDataException("List count " + std::to_string(p_count) + " is larger than its input.");
  }
}

}  // namespace Detail

template <class T>
T SerializableData::FromBytes(std::span<const std::uint8_t> p_bytes) {
  T result{};
  IO::SpanReadStream stream(p_bytes);
  IO::EndianBinaryReader reader(IO::EndianBitConverter::Big(), stream);
  result.FromBinaryReader(reader);
  return result;
}

template <class T>
std::vector<T> SerializableData::DeserializeList(std::span<const std::uint8_t> p_bytes) {
  IO::SpanReadStream stream(p_bytes);
  IO::EndianBinaryReader reader(IO::EndianBitConverter::Big(), stream);
  const std::int32_t count = reader.ReadInt32();
  if (count < 0) throw IO::InvalidDataException("Negative list count " + std::to_string(count) + ".");
  std::vector<T> items;
  Detail::ReadItems(reader, count, p_bytes.size(), [&] {
    T item{};
    item.FromBinaryReader(reader);
    items.push_back(std::move(item));
  });
  return items;
}

template <class Range>
Bytes ISerialisableExtensions::ToBytes(const Range& p_items) {
  IO::MemoryStream stream;
  {
    IO::EndianBinaryWriter writer(IO::EndianBitConverter::Big(), stream);
    std::int32_t count = 0;
    for (const auto& item : p_items) {
      (void)item;
      ++count;
    }
    writer.Write(count);
    for (const auto& item : p_items) Detail::AsPayload(item).ToBinaryWriter(writer);
  }
  return stream.TakeBytes();
}

template <class T, class Factory>
std::vector<T>& ISerialisableExtensions::FromBytes(std::vector<T>& p_list, std::span<const std::uint8_t> p_bytes,
                                                   Factory&& p_factory) {
  IO::SpanReadStream stream(p_bytes);
  IO::EndianBinaryReader reader(IO::EndianBitConverter::Big(), stream);
  const std::int32_t count = reader.ReadInt32();
  if (count < 1) return p_list;
  Detail::ReadItems(reader, count, p_bytes.size(), [&] {
    T item = p_factory();
    Detail::AsPayload(item).FromBinaryReader(reader);
    p_list.push_back(std::move(item));
  });
  return p_list;
}

}  // namespace Zelmor::Networking
