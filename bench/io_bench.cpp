// Encoding and decoding of a typical payload, and the logger's throughput.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "io/EndianBinaryReader.h"
#include "io/EndianBinaryWriter.h"
#include "io/SerializationExtensions.h"

using namespace Zelmor::IO;

namespace {

// 20 fields: the mix of a login answer or a statistics record.
struct Payload {
  std::int32_t ints[8] = {1, -2, 300, 40000, 5, 600000, -7, 8};
  std::int16_t shorts[2] = {-9, 10};
  bool flags[2] = {true, false};
  float rating = 1520.5f;
  double when = 1.7e12;
  Guid id = *Guid::TryParse("00112233-4455-6677-8899-aabbccddeeff");
  std::string name = "Player\xC3\xA9";
  std::string mail = "someone@example.org";
  std::string token = "0123456789abcdef0123456789abcdef";
  std::uint8_t avatar = 12;
  StringIntMap stats{{"wins", 10}, {"losses", 3}, {"ties", 1}};

  void Write(EndianBinaryWriter& w) const {
    for (auto v : ints) w.Write(v);
    for (auto v : shorts) w.Write(v);
    for (auto v : flags) w.Write(v);
    w.Write(rating);
    w.Write(when);
    w.Write(id);
    w.Write(name);
    w.Write(mail);
    w.Write(token);
    w.Write(avatar);
    SerializationExtensions::Write(w, stats);
  }
  void Read(EndianBinaryReader& r) {
    for (auto& v : ints) v = r.ReadInt32();
    for (auto& v : shorts) v = r.ReadInt16();
    for (auto& v : flags) v = r.ReadBoolean();
    rating = r.ReadSingle();
    when = r.ReadDouble();
    id = r.ReadGuid();
    name = r.ReadString();
    mail = r.ReadString();
    token = r.ReadString();
    avatar = r.ReadByte();
    stats = SerializationExtensions::ReadDictionaryStringInt(r);
  }
};

void BM_EncodePayload20Fields(benchmark::State& state) {
  const Payload payload;
  MemoryStream stream;
  stream.Reserve(512);
  for (auto _ : state) {
    stream.Clear();
    EndianBinaryWriter writer(EndianBitConverter::Big(), stream);
    payload.Write(writer);
    benchmark::DoNotOptimize(stream.Data().data());
  }
  state.counters["bytes"] = static_cast<double>(stream.Length());
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_EncodePayload20Fields);

void BM_DecodePayload20Fields(benchmark::State& state) {
  MemoryStream stream;
  {
    EndianBinaryWriter writer(EndianBitConverter::Big(), stream);
    Payload().Write(writer);
  }
  const std::vector<std::uint8_t> bytes = stream.ToArray();
  Payload payload;
  for (auto _ : state) {
    SpanReadStream in(bytes);
    EndianBinaryReader reader(EndianBitConverter::Big(), in);
    payload.Read(reader);
    benchmark::DoNotOptimize(payload.ints[0]);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DecodePayload20Fields);

void BM_WriteInt32(benchmark::State& state) {
  MemoryStream stream;
  stream.Reserve(4096);
  EndianBinaryWriter writer(EndianBitConverter::Big(), stream);
  std::int32_t i = 0;
  for (auto _ : state) {
    if (stream.Length() >= 4000) stream.Clear();
    writer.Write(i++);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_WriteInt32);

}  // namespace
