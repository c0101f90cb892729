// Frame writing and reading, and an acknowledged round trip over the in-memory link.
// "allocs/frame" counts every allocation of the process per iteration.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>

#include "networking/Message.h"
#include "networking/PeerBase.h"
#include "networking/ProtocolFamilies.h"
#include "support/CountingAllocator.h"
#include "support/networking/Answerer.h"
#include "support/networking/InMemoryPeer.h"

using namespace Zelmor;
using namespace Zelmor::Networking;

namespace {

// The largest payload of a plain frame that fits the 89,600-byte packet.
constexpr std::int64_t k_largestPayload = 89600 - MessageBase::k_headerSize;

// Registers the protocols before building the message. The request id makes this an acknowledged
// frame, so the read and write benchmarks cover that field as well.
MessagePtr RequestOf(std::int64_t p_payload) {
  RegisterProtocols();
  MessagePtr message = Message::Create(49, Bytes(static_cast<std::size_t>(p_payload), 0xA5));
  message->SetAckRequestId(12);
  return message;
}

// Call it after the timing loop, when iterations() is final. Bytes are counted once per iteration,
// even where the frame is both written and read: a payload of 1024 adds 1035.
void ReportAllocations(benchmark::State& p_state, long p_allocations) {
  p_state.counters["allocs/frame"] =
      benchmark::Counter(static_cast<double>(p_allocations) / static_cast<double>(p_state.iterations()));
  p_state.SetBytesProcessed(p_state.iterations() * (p_state.range(0) + 11));
}

void BM_FrameWrite(benchmark::State& p_state) {
  const MessagePtr message = RequestOf(p_state.range(0));
  // Read after the message is built, so its own allocations stay out of the figure.
  const long before = Testing::AllocationCount();
  for (auto _ : p_state) {
    Bytes frame = message->ToBytes(nullptr);
    benchmark::DoNotOptimize(frame.data());
  }
  ReportAllocations(p_state, Testing::AllocationCount() - before);
}

void BM_FrameRead(benchmark::State& p_state) {
  // The frame is serialized once, outside the loop; each iteration parses the same bytes and frees
  // the resulting message.
  const Bytes frame = RequestOf(p_state.range(0))->ToBytes(nullptr);
  const long before = Testing::AllocationCount();
  for (auto _ : p_state) {
    auto message = IncommingMessage::FromBytes(frame, 0, nullptr);
    benchmark::DoNotOptimize(message.get());
  }
  ReportAllocations(p_state, Testing::AllocationCount() - before);
}

void BM_FrameWriteRead(benchmark::State& p_state) {
  const MessagePtr message = RequestOf(p_state.range(0));
  const long before = Testing::AllocationCount();
  for (auto _ : p_state) {
    // The frame lives until the end of the iteration, so it is still there while the message read
    // from it is in use.
    const Bytes frame = message->ToBytes(nullptr);
    auto read = IncommingMessage::FromBytes(frame, 0, nullptr);
    benchmark::DoNotOptimize(read.get());
  }
  ReportAllocations(p_state, Testing::AllocationCount() - before);
}

// The whole receiving path of a peer: reading, counting, raising MessageReceived to one listener.
struct Sink {
  std::int64_t seen = 0;
  void OnMessage(const IncommingMessagePtr&) { ++seen; }
};

void BM_PeerReceive(benchmark::State& p_state) {
  // No request id is set here, unlike in RequestOf: the benchmark covers plain receipt, without
  // the acknowledgement path.
  const Bytes frame = Message::Create(49, Bytes(static_cast<std::size_t>(p_state.range(0)), 1))->ToBytes(nullptr);
  RegisterProtocols();
  Testing::InMemoryPeerPair pair;
  Sink sink;
  pair.Server()->MessageReceived() += {&sink, &Sink::OnMessage};
  const long before = Testing::AllocationCount();
  for (auto _ : p_state) pair.Server()->Deliver(frame);
  ReportAllocations(p_state, Testing::AllocationCount() - before);
  // The sink is declared after the pair and so is destroyed first; without this the event would
  // still hold a pointer to it.
  pair.Server()->MessageReceived() -= {&sink, &Sink::OnMessage};
}

// Request, answer and completion over the in-memory link: the acknowledgement table, one timer entry
// per request and both frame paths, with no transport.
void BM_AcknowledgedRoundTrip(benchmark::State& p_state) {
  RegisterProtocols();
  Testing::InMemoryPeerPair pair;
  Testing::Answerer answerer(*pair.Server());
  std::int64_t completed = 0;
  // Counts every call, whatever status or error it brings, so the counter tells how many requests
  // were finished, not how many succeeded.
  const ResponseCallback callback = [&completed](ResponseStatus, const IncommingMessagePtr&, NetworkError) {
    ++completed;
  };
  const Bytes payload(static_cast<std::size_t>(p_state.range(0)), 3);
  const long before = Testing::AllocationCount();
  for (auto _ : p_state) {
    // The message is created inside the loop, so its allocations count towards the round trip,
    // while the payload is prepared once outside.
    pair.Client()->SendMessage(Message::Create(49, payload), callback, 1);
    pair.PumpAll();
  }
  ReportAllocations(p_state, Testing::AllocationCount() - before);
  // Compare this with the iteration count: a lower number means that some requests had not been
  // called back when the loop ended.
  p_state.counters["completed"] = static_cast<double>(completed);
}

}  // namespace

// Begins without an arrow because each use supplies it. The last size stays four bytes below the
// plain-frame limit, as the frames from RequestOf also carry a request id.
#define ZLM_PAYLOAD_SIZES Arg(0)->Arg(32)->Arg(1024)->Arg(k_largestPayload - 4)
BENCHMARK(BM_FrameWrite)->ZLM_PAYLOAD_SIZES;
BENCHMARK(BM_FrameRead)->ZLM_PAYLOAD_SIZES;
BENCHMARK(BM_FrameWriteRead)->ZLM_PAYLOAD_SIZES;
BENCHMARK(BM_PeerReceive)->Arg(0)->Arg(32)->Arg(1024);
BENCHMARK(BM_AcknowledgedRoundTrip)->Arg(0)->Arg(32);
