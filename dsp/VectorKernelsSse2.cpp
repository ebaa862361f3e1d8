// The vector kernels for processors with SSE2 only, which every 64-bit x86 processor has.
#define ORVEL_KERNEL_LANES 2
#define ORVEL_KERNEL_TABLE kSse2Kernels
#define ORVEL_SECTIONS_KERNEL "dsp/VectorSectionsInPairs.inl"
#include "dsp/VectorKernels.inl"
