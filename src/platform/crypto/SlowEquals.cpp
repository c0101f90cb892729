#include "platform/crypto/SlowEquals.h"

#include <algorithm>

namespace Zelmor::Crypto {

bool SlowEquals(ByteView p_a, ByteView p_b) {
  // Volatile keeps the compiler from turning the fold into an early-exit comparison.
  volatile std::size_t diff = p_a.size() ^ p_b.size();
  const std::size_t count = std::min(p_a.size(), p_b.size());
  for (std::size_t i = 0; i < count; ++i) diff = diff | static_cast<std::size_t>(p_a[i] ^ p_b[i]);
  return diff == 0;
}

}  // namespace Zelmor::Crypto
