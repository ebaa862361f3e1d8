// The vector kernels for processors with AVX2.
#define ORVEL_KERNEL_LANES 4
#define ORVEL_KERNEL_TABLE kAvx2Kernels
#include "dsp/VectorKernels.inl"
