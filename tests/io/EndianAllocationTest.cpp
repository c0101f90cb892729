// Fixed-size values go through the reader's and writer's scratch buffer: no heap allocation.
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

#include "io/EndianBinaryReader.h"
#include "io/EndianBinaryWriter.h"

namespace {
thread_local long t_allocations = 0;
}

void* operator new(std::size_t p_size) {
  ++t_allocations;
  if (void* p = std::malloc(p_size == 0 ? 1 : p_size)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p_pointer) noexcept { std::free(p_pointer); }
void operator delete(void* p_pointer, std::size_t) noexcept { std::free(p_pointer); }

using namespace Zelmor::IO;

TEST(EndianBinaryWriterTest, FixedSizeValuesAllocateNothing) {
  MemoryStream stream;
  stream.Reserve(1024);
  EndianBinaryWriter writer(EndianBitConverter::Big(), stream);
  const Guid guid = Guid::NewGuid();
  const long before = t_allocations;
  for (int i = 0; i < 10; ++i) {
    writer.Write(true);
    writer.Write(std::int16_t{-2});
    writer.Write(i);
    writer.Write(1.5f);
    writer.Write(2.5);
    writer.Write(guid);
    writer.Write("short text");  // valid UTF-8 is written from the text itself
  }
  EXPECT_EQ(t_allocations, before);

  SpanReadStream in(stream.Data());
  EndianBinaryReader reader(EndianBitConverter::Big(), in);
  const long beforeRead = t_allocations;
  for (int i = 0; i < 10; ++i) {
    reader.ReadBoolean();
    reader.ReadInt16();
    EXPECT_EQ(reader.ReadInt32(), i);
    reader.ReadSingle();
    reader.ReadDouble();
    EXPECT_EQ(reader.ReadGuid(), guid);
    reader.ReadBytes(12);  // the string: its bytes are the one allocation of each round
  }
  EXPECT_EQ(t_allocations - beforeRead, 10);
}
