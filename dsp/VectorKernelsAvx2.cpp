// The vector kernels for processors with AVX2.
#define ORVEL_KERNEL_LANES 4
#define ORVEL_KERNEL_TABLE kAvx2Kernels
#define ORVEL_SECTIONS_KERNEL "dsp/VectorSectionsInPairs.inl"
#include "dsp/VectorKernels.inl"
