// The vector kernels for processors with AVX-512F.
#define ORVEL_KERNEL_LANES 8
#define ORVEL_KERNEL_TABLE kAvx512Kernels
#define ORVEL_SECTIONS_KERNEL "dsp/VectorSectionsInEightLanes.inl"
#include "dsp/VectorKernels.inl"
