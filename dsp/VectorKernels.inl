// The signal path's vector kernels, built once per instruction set: the including file defines
// ORVEL_KERNEL_LANES (doubles in the widest vector worth using), ORVEL_KERNEL_TABLE (the name of its
// table) and ORVEL_SECTIONS_KERNEL (the file of its sections' kernel). Every operation is the scalar
// path's, in its order, on lanes that hold the same values as the scalar path's variables, so the
// results are the same bits, under flush-to-zero and denormals-are-zero as well:
// - the half-band filters keep their histories as streams of the values taken in on the sample's
//   call and on the zero's call, and sum only the taps that are not zero. A zero tap adds a signed
//   zero, which changes nothing unless the sum itself is zero: a partial sum is kept as it is, or,
//   if subnormal, flushed or read as zero by the next addition either way. The decimator then sums
//   again with every tap, and a 129-tap filter's result is the offset whatever the zero's sign.
//   Values near overflow or not finite would make a zero tap count, so the chunk is handed back.
// - the up-sampler's zero call sees only the constant values it took in before, except in the first
//   64 frames after a reset; their sum is a constant, of normal numbers only.
// - x + x stands for 2 x, and an atten output is weighted by 1 where the scalar path leaves it: the
//   same bits in every mode, or a subnormal that the next operation reads as zero under
//   denormals-are-zero in either path.

#include "dsp/HalfBandFir129.h"
#include "dsp/HalfBandTaps.h"
#include "dsp/SectionDesign.h"
#include "dsp/VectorKernels.h"

#include <cstddef>
#include <cstdint>
#include <immintrin.h>

// Vectors cross no function boundary that is not inlined, so their calling convention is moot.
#pragma GCC diagnostic ignored "-Wpsabi"

#define ORVEL_INLINE inline __attribute__((always_inline))

namespace vector_kernels {
namespace {

#include "dsp/VectorBasics.inl"

#include ORVEL_SECTIONS_KERNEL

#include "dsp/VectorClip.inl"

} // namespace

extern const Kernels ORVEL_KERNEL_TABLE = {RunSections, RunClip, RunOutput};

} // namespace vector_kernels

#undef ORVEL_INLINE
