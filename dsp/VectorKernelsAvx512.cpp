// The vector kernels for processors with AVX-512F.
#define ORVEL_KERNEL_LANES 8
#define ORVEL_KERNEL_TABLE kAvx512Kernels
#include "dsp/VectorKernels.inl"
