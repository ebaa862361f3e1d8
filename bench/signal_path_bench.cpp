/*
 * Times the stereo signal path for each available kernel, with oversampling off and on, three
 * block sizes, and flush-to-zero/denormals-are-zero off and on, and reports nanoseconds per frame.
 * Each benchmark builds its own path, applies fixed settings, then feeds blocks of one shared
 * noise buffer through ProcessBlock. Registration happens during static initialisation of
 * kRegistered, and only kernels this processor can run are listed.
 */
#include "dsp/FloatingPointMode.h"
#include "dsp/SignalKernel.h"
#include "dsp/SignalPath.h"
#include "plugin/ParamIndex.h"
#include "plugin/ParameterMapping.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace {

constexpr double kSampleRate = 48000.0;
// Frames per channel: the left channel reads the first kInputFrames values of the noise buffer and
// the right channel the next kInputFrames.
constexpr int kInputFrames = 8192;

// Fixed non-default settings with every band active; the last value, oversampling, is the argument.
constexpr std::array<double, kParamCount> kSettings = {5.0, 5.0, 5.0, 5.0, 5.0, 0.0, 1.0, 3.0, 1.0, 1.0, 0.0};

// The same random input for every path: splitmix64, uniform in [-0.5, 0.5).
const std::vector<double>& Noise() {
  // Generated once from a fixed seed, so every run and every kernel see identical input.
  static const std::vector<double> noise = [] {
    std::vector<double> values(2 * kInputFrames);
    std::uint64_t state = 20240611;
    for (double& v : values) {
      std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
      z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
      z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
      z ^= z >> 31;
      v = static_cast<double>(z >> 11) * 0x1p-53 - 0.5;
    }
    return values;
  }();
  return noise;
}

// Stereo blocks of a fixed size through one kernel; the blocks walk through the input. With
// flushAndZero, in flush-to-zero and denormals-are-zero, as most hosts run their audio threads.
void RunSignalPath(benchmark::State& state, SignalKernel kernel, int oversampling, int blockFrames,
                   bool flushAndZero) {
  if (flushAndZero && !ScopedSubnormalMode::Supported()) {
    state.SkipWithError("this processor has no flush-to-zero or denormals-are-zero mode");
    return;
  }
  // Held for the whole run; with flushAndZero false both modes are explicitly switched off for
  // this thread.
  const ScopedSubnormalMode subnormals(flushAndZero, flushAndZero);
  SignalPath path;
  if (!path.SetKernel(kernel)) {
    state.SkipWithError("this processor lacks the kernel");
    return;
  }
  for (int i = 0; i < kParamCount; ++i) {
    // The oversampling slot takes the benchmark's 0 or 1; every other parameter takes its
    // kSettings value, all through the plug-in's mapping.
    ApplyParameterValue(path, i, i == kOversampling ? oversampling : kSettings[static_cast<std::size_t>(i)]);
  }
  const std::vector<double>& noise = Noise();
  std::vector<double> outLeft(static_cast<std::size_t>(blockFrames));
  std::vector<double> outRight(static_cast<std::size_t>(blockFrames));
  double* outputs[2] = {outLeft.data(), outRight.data()};
  int start = 0;
  for (auto _ : state) {
    const double* inputs[2] = {noise.data() + start, noise.data() + kInputFrames + start};
    benchmark::DoNotOptimize(path.ProcessBlock(inputs, outputs, blockFrames, kSampleRate));
    benchmark::ClobberMemory();
    // Advances one block while a further whole block still fits, else wraps: with blocks of 512,
    // starts run 0, 512, ..., 7680, then 0 again.
    start = start + 2 * blockFrames <= kInputFrames ? start + blockFrames : 0;
  }
  // Inverted rate of frames counted in billions: nanoseconds per frame.
  state.counters["ns_per_frame"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * blockFrames / 1e9,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

struct PathName {
  const char* name;
  SignalKernel kernel;
};

const int kRegistered = [] {
  // "fast" is whatever FastestKernel picks, so it repeats one of the explicit entries below or the
  // scalar one.
  std::vector<PathName> paths = {{"scalar", SignalKernel::kScalar}, {"fast", FastestKernel()}};
  for (PathName p : {PathName{"fast-sse2", SignalKernel::kSse2}, PathName{"fast-avx2", SignalKernel::kAvx2},
                     PathName{"fast-avx512", SignalKernel::kAvx512}}) {
    if (KernelAvailable(p.kernel))
      paths.push_back(p);
  }
  for (const PathName& p : paths) {
    for (int oversampling : {0, 1}) {
      for (int block : {16, 32, 512}) {
        for (bool flushAndZero : {false, true}) {
          const std::string name = std::string("BM_SignalPath/") + p.name +
                                   "/os:" + std::to_string(oversampling) + "/block:" + std::to_string(block) +
                                   (flushAndZero ? "/ftz-daz" : "");
          // Captures by value, because p and the loop variables are gone by the time the benchmark
          // runs.
          benchmark::RegisterBenchmark(name.c_str(), [=](benchmark::State& state) {
            RunSignalPath(state, p.kernel, oversampling, block, flushAndZero);
          });
        }
      }
    }
  }
  // Only the side effect matters: initialising this global performs the registrations before the
  // runner starts.
  return 0;
}();

} // namespace
