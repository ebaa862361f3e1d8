#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "TestPaths.h"
#include "tools/orvel-host/Host.h"
#include "tools/orvel-host/Instance.h"
#include "tools/orvel-host/RenderContext.h"

// What every row of the battery shares: the built module driven through the host's code, the
// signals, the scan of an output and the summary line.
namespace orvel::validation {

// The sanitizer builds run unoptimised, so they take fewer cases of the long rows; ORVEL_SOAK=1
// multiplies them for a soak.
#ifdef ORVEL_VALIDATION_SANITIZED
inline constexpr int kBuildDivisor = 10;
#else
inline constexpr int kBuildDivisor = 1;
#endif

inline int SoakFactor() {
  const char* soak = std::getenv("ORVEL_SOAK");
  return soak && std::string(soak) == "1" ? 20 : 1;
}

// count for the release build, divided for the sanitizer builds (at least 1), times the soak.
inline int Scaled(int count) {
  return std::max(1, count / kBuildDivisor) * SoakFactor();
}

// The host parameters by identifier.
inline constexpr const char* kMasterBypass = "";
inline constexpr const char* kEngage = "10";
inline constexpr const char* kOversampling = "11";
inline constexpr int kPluginParameters = 11;

// One module loaded and registered, kept for a whole row.
inline host::Host& SharedHost() {
  static host::Host loaded(ORVEL_MODULE_PATH, nullptr);
  loaded.RegisteredEffect();
  return loaded;
}

// One instance of the mono or stereo component, initialised at a rate, with its render record
// and one host buffer per channel.
class Rig {
public:
  Rig(int channels, float sampleRate, int maxBlock = 8192)
      : mEffect(SharedHost().RegisteredEffect()), mComponent(*mEffect.ComponentFor(channels)),
        mInstance(mEffect, mComponent, sampleRate), mContext(mInstance, mComponent),
        mIn(static_cast<size_t>(channels), std::vector<float>(static_cast<size_t>(maxBlock))), mOut(mIn) {
    for (auto& c : mIn)
      mInPointers.push_back(c.data());
    for (auto& c : mOut)
      mOutPointers.push_back(c.data());
  }

  AAX_IACFEffectParameters& Effect() { return mInstance.Effect(); }
  host::Instance& GetInstance() { return mInstance; }
  host::RenderContext& Context() { return mContext; }
  int Channels() const { return static_cast<int>(mIn.size()); }

  // The host's parameter update and new coefficients, as automation arrives.
  void Set(const char* id, double normalized) {
    Effect().OnHostParamUpdate(id, normalized, AAX_eUpdateSource_Parameter);
    Effect().GenerateCoefficients();
  }

  // Renders input (channel-major, frames each) in blocks of block frames into output. Every
  // block's output starts as NaN, so a frame the module leaves unwritten shows in a scan.
  void Render(const std::vector<std::vector<float>>& input, std::vector<std::vector<float>>& output,
              int block) {
    const auto frames = static_cast<int64_t>(input.front().size());
    output.resize(input.size());
    for (auto& channel : output)
      channel.assign(static_cast<size_t>(frames), 0.0f);
    for (int64_t start = 0; start < frames; start += block) {
      const auto n = static_cast<int32_t>(std::min<int64_t>(block, frames - start));
      for (size_t c = 0; c < input.size(); ++c)
        std::copy_n(input[c].begin() + start, n, mIn[c].begin());
      for (auto& channel : mOut)
        std::fill_n(channel.begin(), n, std::nanf(""));
      mContext.Render(mInPointers.data(), mOutPointers.data(), n);
      for (size_t c = 0; c < input.size(); ++c)
        std::copy_n(mOut[c].begin(), n, output[c].begin() + start);
    }
  }

  // One block from the rig's own buffers; inputs filled by the caller.
  void RenderOwn(int32_t frames) { mContext.Render(mInPointers.data(), mOutPointers.data(), frames); }
  std::vector<float>& In(int channel) { return mIn[static_cast<size_t>(channel)]; }
  std::vector<float>& Out(int channel) { return mOut[static_cast<size_t>(channel)]; }

private:
  const host::EffectRecord& mEffect;
  const host::ComponentRecord& mComponent;
  host::Instance mInstance;
  host::RenderContext mContext;
  std::vector<std::vector<float>> mIn;
  std::vector<std::vector<float>> mOut;
  std::vector<float*> mInPointers;
  std::vector<float*> mOutPointers;
};

using Audio = std::vector<std::vector<float>>;

// What a scan of an output finds.
struct Scan {
  int64_t nonFinite = 0;
  int64_t subnormal = 0;
  double peak = 0.0;

  void Add(const Audio& audio) {
    for (const auto& channel : audio)
      for (const float s : channel) {
        if (!std::isfinite(s))
          ++nonFinite;
        else if (std::fpclassify(s) == FP_SUBNORMAL)
          ++subnormal;
        else
          peak = std::max(peak, static_cast<double>(std::fabs(s)));
      }
  }
};

// Random numbers that are the same on every run.
inline std::mt19937& Random() {
  static std::mt19937 random(20261216u);
  return random;
}

// Each parameter at a random normalised value, or at an end of its range for one in four.
inline double RandomNormalized() {
  std::uniform_int_distribution<int> pick(0, 7);
  std::uniform_real_distribution<double> value(0.0, 1.0);
  switch (pick(Random())) {
  case 0:
    return 0.0;
  case 1:
    return 1.0;
  default:
    return value(Random());
  }
}

inline std::string Id(int paramIndex) {
  return std::to_string(paramIndex + 1);
}

// The row's one line in the test log.
template <class... Figures> void Summary(const char* row, const char* format, Figures... figures) {
  std::printf("[validation] %-10s ", row);
  std::printf(format, figures...);
  std::printf("\n");
  std::fflush(stdout);
}

} // namespace orvel::validation
