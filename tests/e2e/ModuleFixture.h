#pragma once

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tools/orvel-host/AudioBuffer.h"
#include "tools/orvel-host/AudioThread.h"
#include "tools/orvel-host/Host.h"
#include "tools/orvel-host/HostError.h"
#include "tools/orvel-host/Instance.h"
#include "tools/orvel-host/OfflineRender.h"
#include "tools/orvel-host/Parameters.h"
#include "tools/orvel-host/RenderContext.h"

namespace orvel::host::testing {

// One instance of the built module in its mono or stereo component, as the host drives it:
// registered, instantiated and initialised at 48 kHz, with a render-info record and an audio thread.
class LoadedInstance {
public:
  explicit LoadedInstance(int channels, float sampleRate = 48000.0f)
      : mHost(ORVEL_MODULE_PATH, nullptr),
        mComponent(mHost.RegisteredEffect().ComponentFor(channels)),
        mInstance(mHost.RegisteredEffect(), Component(), sampleRate),
        mContext(mInstance, Component()),
        mParameters(ListParameters(mInstance.Effect())) {}

  Host& GetHost() { return mHost; }
  Instance& GetInstance() { return mInstance; }
  AAX_IACFEffectParameters& Effect() { return mInstance.Effect(); }
  RenderContext& Context() { return mContext; }
  const std::vector<HostParameter>& Parameters() const { return mParameters; }

  // Sets a parameter by the text a user would type, as `orvel-host render --set` does.
  void Set(const std::string& name, const std::string& text) {
    const HostParameter& parameter = FindParameter(mParameters, name);
    UpdateParameter(mInstance.Effect(), parameter, NormalizedFromText(mInstance.Effect(), parameter, text));
  }

  // The plug-in's output stream as it comes, block by block on the audio thread.
  AudioBuffer RenderRaw(const AudioBuffer& input, int32_t block = 512) {
    return RenderOffline(mContext, mInstance.Controller(), mAudioThread, input, block, false).output;
  }
  RenderOutcome RenderAligned(const AudioBuffer& input, int32_t block = 512) {
    return RenderOffline(mContext, mInstance.Controller(), mAudioThread, input, block, true);
  }

private:
  const ComponentRecord& Component() const {
    if (!mComponent)
      throw HostError("the module has no component for this channel count");
    return *mComponent;
  }

  Host mHost;
  const ComponentRecord* mComponent;
  Instance mInstance;
  RenderContext mContext;
  std::vector<HostParameter> mParameters;
  AudioThread mAudioThread;
};

inline AudioBuffer Silence(int channels, int64_t frames, double sampleRate = 48000.0) {
  AudioBuffer audio;
  audio.sampleRate = sampleRate;
  audio.channels.assign(static_cast<size_t>(channels), std::vector<float>(static_cast<size_t>(frames), 0.0f));
  return audio;
}

inline AudioBuffer Impulse(int channels, int64_t frames, int64_t at, float height = 0.5f) {
  AudioBuffer audio = Silence(channels, frames);
  for (auto& channel : audio.channels)
    channel[static_cast<size_t>(at)] = height;
  return audio;
}

// Uniform noise in -amplitude..amplitude, the same on every run; channels differ.
inline AudioBuffer Noise(int channels, int64_t frames, float amplitude = 0.5f) {
  AudioBuffer audio = Silence(channels, frames);
  uint32_t state = 12345;
  for (auto& channel : audio.channels)
    for (float& sample : channel) {
      state = state * 1664525u + 1013904223u;
      sample = amplitude * (static_cast<float>(state >> 8) / 8388608.0f - 1.0f);
    }
  return audio;
}

inline int64_t PeakFrame(const std::vector<float>& channel) {
  int64_t peak = 0;
  for (size_t n = 0; n < channel.size(); ++n)
    if (std::fabs(channel[n]) > std::fabs(channel[static_cast<size_t>(peak)]))
      peak = static_cast<int64_t>(n);
  return peak;
}

// How far the peak lies from where it should be, in frames.
inline int64_t PeakMiss(const std::vector<float>& channel, int64_t expected) {
  const int64_t miss = PeakFrame(channel) - expected;
  return miss < 0 ? -miss : miss;
}

inline bool AllFinite(const AudioBuffer& audio) {
  for (const auto& channel : audio.channels)
    for (const float sample : channel)
      if (!std::isfinite(sample))
        return false;
  return true;
}

} // namespace orvel::host::testing
