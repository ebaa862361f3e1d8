// Load, register, create, initialise, render, release and unload, over and over; and one
// instance initialised and uninitialised over and over. Through the built module.
#include <gtest/gtest.h>

#include <memory>

#include "TestPaths.h"
#include "validation/Memory.h"
#include "validation/Validation.h"

namespace orvel::validation {
namespace {

// Totals across calls: lifecycles run, cycles whose Unload returned true, and the largest output
// peak seen.
struct LifeCycleFigures {
  int cycles = 0;
  int unloaded = 0;
  double peak = 0.0;
};

// One whole life of the module in this process, with one instance of each component.
void LiveOnce(LifeCycleFigures& figures) {
  // A fresh load and registration on every call; Unload at the end of the cycle reports whether
  // the module was unmapped.
  host::Host loaded(ORVEL_MODULE_PATH, nullptr);
  const host::EffectRecord& effect = loaded.RegisteredEffect();
  for (const int channels : {1, 2}) {
    // The mono component and then the stereo one, each with its own instance and render context.
    const host::ComponentRecord& component = *effect.ComponentFor(channels);
    auto instance = std::make_unique<host::Instance>(effect, component, 48000.0f);
    auto context = std::make_unique<host::RenderContext>(*instance, component);
    std::vector<std::vector<float>> in(static_cast<size_t>(channels), std::vector<float>(64, 0.25f));
    std::vector<std::vector<float>> out = in;
    std::vector<float*> ins, outs;
    for (auto& c : in)
      ins.push_back(c.data());
    for (auto& c : out)
      outs.push_back(c.data());
    context->Render(ins.data(), outs.data(), 64);
    Scan scan;
    scan.Add(out);
    EXPECT_EQ(scan.nonFinite, 0);
    figures.peak = std::max(figures.peak, scan.peak);
    // The context goes before the instance it was built on, and both go before CanUnloadNow, which
    // must then find nothing of the module still held.
    context.reset();
    instance.reset();
    EXPECT_EQ(loaded.LoadedModule().CanUnloadNow(), ACF_OK);
  }
  // Counts only cycles whose Unload returned true.
  if (loaded.LoadedModule().Unload())
    ++figures.unloaded;
  ++figures.cycles;
}

TEST(Lifecycle, LoadToUnloadCyclesLeaveNothingBehind) {
  const int cycles = Scaled(1000);
  LifeCycleFigures figures;
  // Up to 50 cycles run before the baseline, so growth that happens once, at the first loads, is
  // not counted.
  const int warmUp = std::min(cycles, 50);
  for (int i = 0; i < warmUp; ++i)
    LiveOnce(figures);
  const int64_t before = ResidentBytes();
  for (int i = warmUp; i < cycles; ++i)
    LiveOnce(figures);
  const int64_t growth = ResidentBytes() - before;
  EXPECT_EQ(figures.cycles, cycles);
  if (kResidentMemoryMeaningful) {
    // 4 << 20 is 4 MiB, allowed over the measured cycles (950 at the default count).
    EXPECT_LT(growth, 4 << 20) << "resident memory grew by " << growth << " bytes";
  }
  Summary("lifecycle",
          "load-unload cycles %d (unmapped %d), 2 instances each, worst peak %.6g, memory growth %lld B",
          figures.cycles, figures.unloaded, figures.peak, static_cast<long long>(growth));
}

TEST(Lifecycle, RepeatedInitialiseAndUninitialiseKeepMemoryFlat) {
  host::Host loaded(ORVEL_MODULE_PATH, nullptr);
  const host::EffectRecord& effect = loaded.RegisteredEffect();
  const host::ComponentRecord& component = *effect.ComponentFor(2);
  {
    // The instance lives inside a block, so it is destroyed before the final CanUnloadNow check.
    host::Instance instance(effect, component, 44100.0f);
    AAX_IACFEffectParameters& plug = instance.Effect();
    // 20000 by default, 2000 in sanitizer builds, and times 20 in a soak.
    const int rounds = Scaled(20000);
    // The host's log keeps every call; it is the host's memory, not the module's.
    const auto round = [&] {
      EXPECT_EQ(plug.Uninitialize(), AAX_SUCCESS);
      EXPECT_EQ(plug.Initialize(instance.Services().Unknown()), AAX_SUCCESS);
      instance.Services().Log().Clear();
    };
    // Up to 1000 rounds are excluded from the baseline.
    const int warmUp = std::min(rounds, 1000);
    for (int i = 0; i < warmUp; ++i)
      round();
    const int64_t before = ResidentBytes();
    for (int i = warmUp; i < rounds; ++i)
      round();
    const int64_t growth = ResidentBytes() - before;
    int32_t count = 0;
    plug.GetNumberOfParameters(&count);
    // 12 host parameters: the 11 plugin parameters plus master bypass.
    EXPECT_EQ(count, 12);
    // Twenty thousand initialises used to grow memory by several megabytes.
    if (kResidentMemoryMeaningful) {
      // 1 << 20 is 1 MiB, allowed over 19000 rounds at the default count.
      EXPECT_LT(growth, 1 << 20) << "resident memory grew by " << growth << " bytes";
    }

    // Rendering after all the rounds checks that the instance still produces finite output.
    host::RenderContext context(instance, component);
    std::vector<float> left(256, 0.5f), right(256, -0.5f), outL(256), outR(256);
    float* ins[] = {left.data(), right.data()};
    float* outs[] = {outL.data(), outR.data()};
    context.Render(ins, outs, 256);
    EXPECT_TRUE(std::all_of(outL.begin(), outL.end(), [](float s) { return std::isfinite(s); }));
    Summary("lifecycle",
            "initialise-uninitialise rounds %d on one instance, host parameters %d, memory growth %lld B",
            rounds, count, static_cast<long long>(growth));
  }
  EXPECT_EQ(loaded.LoadedModule().CanUnloadNow(), ACF_OK);
}

} // namespace
} // namespace orvel::validation
