/*
 * Reads and writes the x86-64 MXCSR register to tell whether the vector kernels match the scalar
 * path and to switch flush-to-zero and denormals-are-zero for one scope. Other targets get stubs
 * that report no support and change nothing.
 */
#include "dsp/FloatingPointMode.h"

#if defined(__x86_64__) || defined(_M_X64)
#include <xmmintrin.h>

namespace {

// MXCSR fields.
constexpr unsigned kStatusFlags = 0x003F;
constexpr unsigned kDenormalsAreZero = 0x0040;
constexpr unsigned kFlushToZero = 0x8000;
// All exceptions masked, round to nearest.
constexpr unsigned kNearestAllMasked = 0x1F80;

} // namespace

bool VectorKernelsMatchScalarHere() {
  // Status flags and the two subnormal bits are masked off, so only rounding and the exception
  // masks decide the result.
  return (_mm_getcsr() & ~(kStatusFlags | kDenormalsAreZero | kFlushToZero)) == kNearestAllMasked;
}

ScopedSubnormalMode::ScopedSubnormalMode(bool flushToZero, bool denormalsAreZero) : mFormer(_mm_getcsr()) {
  // Only the two subnormal bits change; rounding and exception masks keep their former values.
  unsigned csr = mFormer & ~(kDenormalsAreZero | kFlushToZero);
  csr |= (flushToZero ? kFlushToZero : 0u) | (denormalsAreZero ? kDenormalsAreZero : 0u);
  _mm_setcsr(csr);
}

ScopedSubnormalMode::~ScopedSubnormalMode() {
  _mm_setcsr(mFormer);
}

bool ScopedSubnormalMode::Supported() {
  return true;
}
#else
bool VectorKernelsMatchScalarHere() {
  return false;
}

ScopedSubnormalMode::ScopedSubnormalMode(bool, bool) {}

ScopedSubnormalMode::~ScopedSubnormalMode() = default;

bool ScopedSubnormalMode::Supported() {
  return false;
}
#endif
