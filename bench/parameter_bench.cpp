/*
 * Times setting, reading and formatting one parameter's normalized value, for the low-boost and
 * output parameters passed as the benchmark argument. All three benchmarks share one parameter
 * table, filled by the plug-in's InitialiseParameters.
 */
#include <benchmark/benchmark.h>

#include <array>

#include "plugin/ParameterTable.h"

namespace {

// The parameter paths that host automation and the editor drive: a curved and a linear one.
struct Parameters {
  Parameters() {
    InitialiseParameters([this](int index) { return &params[static_cast<std::size_t>(index)]; });
  }
  std::array<iplug::IParam, kParamCount> params;
};

iplug::IParam& ParamFor(benchmark::State& state) {
  // One table for every benchmark and argument, built on the first call.
  static Parameters parameters;
  const auto index = static_cast<ParamIndex>(state.range(0));
  state.SetLabel(parameters.params[static_cast<std::size_t>(index)].GetName());
  return parameters.params[static_cast<std::size_t>(index)];
}

void BM_SetNormalized(benchmark::State& state) {
  iplug::IParam& param = ParamFor(state);
  double n = 0.0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(param.SetNormalized(n));
    // Sweeps from 0 in steps of 0.001 and restarts at 0 once n reaches 1, so each call sets a
    // different value.
    n = n < 1.0 ? n + 0.001 : 0.0;
  }
}

void BM_GetNormalized(benchmark::State& state) {
  iplug::IParam& param = ParamFor(state);
  // Set before timing, so the loop measures only the read.
  param.SetNormalized(0.37);
  for (auto _ : state)
    benchmark::DoNotOptimize(param.GetNormalized());
}

void BM_GetDisplay(benchmark::State& state) {
  iplug::IParam& param = ParamFor(state);
  param.SetNormalized(0.37);
  for (auto _ : state)
    benchmark::DoNotOptimize(param.GetDisplay());
}

BENCHMARK(BM_SetNormalized)->Arg(kLowBoost)->Arg(kOutput);
BENCHMARK(BM_GetNormalized)->Arg(kLowBoost)->Arg(kOutput);
BENCHMARK(BM_GetDisplay)->Arg(kLowBoost)->Arg(kOutput);

} // namespace
