/*
 * Measures the process's memory and processor time, and drives an engine harness frame by frame
 * for benchmarks. A positive rate paces frames against a clock with a fixed time step; otherwise
 * frames run freely and wait on the transport in between. Until is built on the same Step and
 * Wait, so the frames it runs are what bring its condition about.
 */
#include <sys/resource.h>

#include <fstream>
#include <stdexcept>
#include <string>

#include "NetbenchCommon.h"

namespace Netbench {

long ResidentKb() {
  std::ifstream status("/proc/self/status");
  std::string line;
  // After the six-character label, std::stol skips the padding and stops at the unit: "VmRSS:
  // 5120 kB" gives 5120.
  while (std::getline(status, line))
    if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
  return 0;
}

long long CpuMicroseconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  const auto micros = [](const timeval& p_time) { return p_time.tv_sec * 1000000LL + p_time.tv_usec; };
  return micros(usage.ru_utime) + micros(usage.ru_stime);
}

FrameLoop::FrameLoop(int p_framesPerSecond) : m_framesPerSecond(p_framesPerSecond) {
  Zelmor::Singleton<Zelmor::Threading::ZLMThread>::ResetForTests();
  Zelmor::Networking::RegisterProtocols();
  Zelmor::Networking::Protocol::Instance().AddProtocol<NetbenchProtocol>();
  Zelmor::Engine::EngineConfig config;
  config.loadHooks.push_back(&Zelmor::Threading::ZLMThread::CreateOnMainThread);
  m_harness = std::make_unique<Zelmor::Engine::EngineHarness>(std::move(config));
}

FrameLoop::~FrameLoop() {
  // Reset by hand, since as a member the harness would otherwise outlive the singleton reset
  // below.
  m_harness.reset();
  Zelmor::Singleton<Zelmor::Threading::ZLMThread>::ResetForTests();
}

void FrameLoop::SetFramesPerSecond(int p_framesPerSecond) {
  m_framesPerSecond = p_framesPerSecond;
  m_nextFrame = Clock::now();
}

void FrameLoop::Frame() {
  Step();
  Wait();
}

void FrameLoop::Wait() {
  if (m_framesPerSecond <= 0) Zelmor::Transport::Driver::WaitForAny(1);
}

void FrameLoop::Step() {
  if (m_framesPerSecond <= 0) {
    m_harness->Step();
    return;
  }
  const auto period = std::chrono::nanoseconds(1000000000LL / m_framesPerSecond);
  const auto now = Clock::now();
  // At 100 frames a second the period is 10 ms: a frame 4 ms late keeps the schedule, so the next
  // is due 6 ms later; one over 10 ms late restarts it from now.
  if (m_nextFrame + period < now) m_nextFrame = now;  // a late frame does not make the next ones hurry
  std::this_thread::sleep_until(m_nextFrame);
  m_nextFrame += period;
  m_harness->Step(1.0f / static_cast<float>(m_framesPerSecond));
}

void FrameLoop::Until(const std::function<bool()>& p_done, std::chrono::milliseconds p_limit, const char* p_what) {
  const auto giveUp = Clock::now() + p_limit;
  while (!p_done()) {
    if (Clock::now() > giveUp) throw std::runtime_error(std::string(p_what) + ": timed out");
    Step();
    if (p_done()) return;  // no wait after the frame that finished it
    Wait();
  }
}

}  // namespace Netbench
