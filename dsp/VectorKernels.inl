// The signal path's vector kernels, built once per instruction set: the including file defines
// ORVEL_KERNEL_LANES (doubles in the widest vector worth using) and ORVEL_KERNEL_TABLE (the name of
// its table). Every operation is the scalar path's, in its order, on lanes that hold the same values
// as the scalar path's variables, so the results are the same bits:
// - with eight lanes, sections step side by side in the lanes of one vector, stepped on the sample
//   and on the zero: the bell and the 15 kHz low-pass take both steps, the boost and atten low-passes
//   the sample's, the shelf and the high-pass the zero's; a section that follows another in the
//   chain trails it, so both step at once. With fewer lanes each section steps the two channels in
//   one vector, in a front and a back pass over the chunk;
// - the half-band filters keep their histories as streams of the values taken in on the sample's
//   call and on the zero's call, and sum only the taps that are not zero. A zero tap adds a signed
//   zero, which changes nothing unless the sum itself is zero: the decimator then sums again with
//   every tap, and a 129-tap filter's result is the offset whatever the zero's sign. Values near
//   overflow or not finite would make a zero tap count, so the chunk is handed back instead.
// - the up-sampler's zero call sees only the constant values it took in before, except in the first
//   64 frames after a reset.

#include "dsp/HalfBandFir129.h"
#include "dsp/HalfBandTaps.h"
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
#include "dsp/VectorSections.inl"
#include "dsp/VectorClip.inl"

} // namespace

extern const Kernels ORVEL_KERNEL_TABLE = {RunSections, RunClip, RunOutput};

} // namespace vector_kernels

#undef ORVEL_INLINE
