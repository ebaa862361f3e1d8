/*
 * Reports which signal kernels this build and processor can run, picks the fastest, and names
 * them; the vector cases exist only in x86-64 builds.
 */
#include "dsp/SignalKernel.h"

#include <initializer_list>

bool KernelAvailable(SignalKernel kernel) {
  switch (kernel) {
  case SignalKernel::kScalar:
    return true;
#if defined(__x86_64__)
  // SSE2 belongs to the x86-64 baseline, so no runtime check is needed.
  case SignalKernel::kSse2:
    return true;
  case SignalKernel::kAvx2:
    // Fills the processor feature data that __builtin_cpu_supports reads.
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2");
  case SignalKernel::kAvx512:
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx512f");
#endif
  default:
    return false;
  }
}

SignalKernel FastestKernel() {
  // Widest first; the first available kernel wins, with scalar as the fallback.
  for (SignalKernel kernel : {SignalKernel::kAvx512, SignalKernel::kAvx2, SignalKernel::kSse2}) {
    if (KernelAvailable(kernel))
      return kernel;
  }
  return SignalKernel::kScalar;
}

const char* KernelName(SignalKernel kernel) {
  switch (kernel) {
  case SignalKernel::kScalar:
    return "scalar";
  case SignalKernel::kSse2:
    return "sse2";
  case SignalKernel::kAvx2:
    return "avx2";
  case SignalKernel::kAvx512:
    return "avx512";
  }
  return "unknown";
}
