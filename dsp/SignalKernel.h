#pragma once

// Which code runs the signal path's blocks. The scalar one is the plain transcription of the
// arithmetic; the vector ones give the same bits, each built for one instruction set.
enum class SignalKernel { kScalar, kSse2, kAvx2, kAvx512 };

// True when this build has the kernel and this processor can run it; the scalar one always.
bool KernelAvailable(SignalKernel kernel);

// The fastest kernel available here.
SignalKernel FastestKernel();

// "scalar", "sse2", "avx2" or "avx512".
const char* KernelName(SignalKernel kernel);
