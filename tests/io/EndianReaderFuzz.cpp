// The reader on arbitrary bytes: only the data errors (end of stream, invalid data) may come out, and
// a length or count from the data never makes it allocate more than the input holds.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <span>

#include "io/EndianBinaryReader.h"
#include "io/IOExceptions.h"
#include "io/SerializationExtensions.h"

using namespace Zelmor::IO;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* p_data, std::size_t p_size) {
  SpanReadStream stream(std::span<const std::uint8_t>(p_data, p_size));
  EndianBinaryReader reader(EndianBitConverter::Big(), stream);
  try {
    // The first byte picks the sequence of reads, so the fuzzer reaches every reader.
    const std::uint8_t plan = reader.ReadByte();
    for (int step = 0; step < 16; ++step) {
      switch ((plan + step * 7) % 10) {
        case 0:
          reader.ReadString();
          break;
        case 1:
          SerializationExtensions::ReadListString(reader);
          break;
        case 2:
          SerializationExtensions::ReadDictionary(reader);
          break;
        case 3:
          SerializationExtensions::ReadDictionaryStringInt(reader);
          break;
        case 4:
          SerializationExtensions::ReadDictionaryIntInt(reader);
          break;
        case 5:
          reader.ReadGuid();
          break;
        case 6: {
          StringMap map;
          SerializationExtensions::FromReader(map, reader);
          break;
        }
        case 7: {
          const auto bytes = reader.ReadBytes(reader.ReadInt32() & 0x7FFFFFFF);
          if (bytes.capacity() > p_size) std::abort();
          break;
        }
        case 8:
          reader.ReadDouble();
          break;
        default:
          reader.ReadInt16();
          break;
      }
    }
  } catch (const IOException&) {}
  return 0;
}
