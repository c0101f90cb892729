#pragma once

#include "platform/crypto/Crypto.h"

namespace Zelmor::Crypto {

// Equality in a time that depends only on the two lengths: the lengths' difference and every
// byte difference below the shorter length are folded together, with no early exit, so arrays of
// different lengths are never equal (a prefix included).
bool SlowEquals(ByteView p_a, ByteView p_b);

}  // namespace Zelmor::Crypto
