#include "dsp/SignalPath.h"
#include "plugin/ParameterMapping.h"
#include "plugin/ParamIndex.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <vector>

namespace {

constexpr int kBlockFrames = 512;
constexpr double kSampleRate = 48000.0;

// Stereo blocks at 48 kHz with every band active and gains mid-range; argument 0: oversampling.
void BM_SignalPathProcessBlock(benchmark::State& state) {
  SignalPath path;
  const std::array<double, kParamCount> settings = {
      5.0, 5.0, 5.0, 5.0, 5.0, 0.0, 1.0, 3.0, 1.0, 1.0, static_cast<double>(state.range(0))};
  for (int i = 0; i < kParamCount; ++i) {
    ApplyParameterValue(path, i, settings[static_cast<std::size_t>(i)]);
  }
  std::vector<double> left(kBlockFrames);
  std::vector<double> right(kBlockFrames);
  for (int n = 0; n < kBlockFrames; ++n) {
    left[static_cast<std::size_t>(n)] = 0.5 * std::sin(0.05 * n);
    right[static_cast<std::size_t>(n)] = 0.5 * std::sin(0.031 * n + 1.0);
  }
  std::vector<double> outLeft(kBlockFrames);
  std::vector<double> outRight(kBlockFrames);
  const double* inputs[2] = {left.data(), right.data()};
  double* outputs[2] = {outLeft.data(), outRight.data()};
  for (auto _ : state) {
    benchmark::DoNotOptimize(path.ProcessBlock(inputs, outputs, kBlockFrames, kSampleRate));
    benchmark::ClobberMemory();
  }
  state.counters["frames"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * kBlockFrames, benchmark::Counter::kIsRate);
}

} // namespace

BENCHMARK(BM_SignalPathProcessBlock)->ArgName("oversampling")->Arg(0)->Arg(1);
