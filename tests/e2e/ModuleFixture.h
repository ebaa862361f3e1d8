#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "TestPaths.h"
#include "tools/orvel-host/AudioBuffer.h"
#include "tools/orvel-host/AudioThread.h"
#include "tools/orvel-host/Console.h"
#include "tools/orvel-host/Host.h"
#include "tools/orvel-host/HostError.h"
#include "tools/orvel-host/Instance.h"
#include "tools/orvel-host/Parameters.h"
#include "tools/orvel-host/RenderContext.h"
#include "tools/orvel-host/Settings.h"
#include "tools/orvel-host/StreamRender.h"

namespace orvel::host::testing {

// Frames from an audio buffer, as many at a time as asked.
class BufferSource final : public FrameSource {
public:
  explicit BufferSource(const AudioBuffer& audio) : mAudio(audio) {}
  int64_t Read(float* const* channels, int64_t frames) override {
    const int64_t count = std::min(frames, mAudio.Frames() - mPosition);
    for (size_t c = 0; c < mAudio.channels.size(); ++c)
      std::copy_n(mAudio.channels[c].begin() + mPosition, count, channels[c]);
    mPosition += count;
    return count;
  }

private:
  const AudioBuffer& mAudio;
  int64_t mPosition = 0;
};

// Frames into an audio buffer.
class BufferSink final : public FrameSink {
public:
  BufferSink(int channels, double sampleRate) {
    audio.sampleRate = sampleRate;
    audio.channels.assign(static_cast<size_t>(channels), {});
  }
  void Write(const float* const* channels, int64_t frames) override {
    for (size_t c = 0; c < audio.channels.size(); ++c)
      audio.channels[c].insert(audio.channels[c].end(), channels[c], channels[c] + frames);
  }
  AudioBuffer audio;
};

struct RenderOutcome {
  AudioBuffer output;  // as many frames as the input
  int32_t latency = 0; // what the module reported after the first block
};

// One instance of the built module in its mono or stereo component, as the host drives it:
// registered, instantiated and initialised at 48 kHz, with a render-info record and an audio thread.
class LoadedInstance {
public:
  explicit LoadedInstance(int channels, float sampleRate = 48000.0f)
      : mHost(ORVEL_MODULE_PATH, nullptr), mComponent(mHost.RegisteredEffect().ComponentFor(channels)),
        mInstance(mHost.RegisteredEffect(), Component(), sampleRate), mContext(mInstance, Component()),
        mParameters(ListParameters(mInstance.Effect())) {}

  Host& GetHost() { return mHost; }
  Instance& GetInstance() { return mInstance; }
  AAX_IACFEffectParameters& Effect() { return mInstance.Effect(); }
  RenderContext& Context() { return mContext; }
  const std::vector<HostParameter>& Parameters() const { return mParameters; }

  // Sets a parameter by the text a user would type, as `orvel-host render --set` does.
  void Set(const std::string& name, const std::string& text) {
    ApplySettings(mInstance.Effect(), mParameters, {{name, text}}, mConsole);
  }

  // The plug-in's output stream as it comes, block by block on the audio thread.
  AudioBuffer RenderRaw(const AudioBuffer& input, int32_t block = 512) {
    return Render(input, block, false).output;
  }
  RenderOutcome RenderAligned(const AudioBuffer& input, int32_t block = 512) {
    return Render(input, block, true);
  }
  RenderOutcome Render(const AudioBuffer& input, int32_t block, bool aligned) {
    BufferSource source(input);
    BufferSink sink(mContext.OutputChannels(), input.sampleRate);
    const StreamOutcome outcome =
        RenderStream(mContext, mInstance.Controller(), mAudioThread, source, sink, block, aligned);
    return {std::move(sink.audio), outcome.latency};
  }
  // What the console's warnings said.
  std::string Warnings() const { return mWarnings.str(); }

private:
  const ComponentRecord& Component() const {
    if (!mComponent)
      throw HostError("the module has no component for this channel count");
    return *mComponent;
  }

  std::ostringstream mWarnings;
  Console mConsole{mWarnings, mWarnings};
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

// The render as the host did it with every frame in memory: blocks from the first frame on the
// main thread; aligned, the first `latency` frames dropped and as many frames rendered from
// silence appended. Independent of the streamed render, to check it.
struct WholeRender {
  AudioBuffer raw;
  AudioBuffer aligned;
  int32_t latency = 0; // reported after the first block
};

inline WholeRender WholeBufferRender(LoadedInstance& loaded, const AudioBuffer& input, int32_t block) {
  const auto renderAll = [&](const AudioBuffer& source) {
    AudioBuffer target = Silence(source.Channels(), source.Frames(), source.sampleRate);
    AudioBuffer copy = source;
    std::vector<float*> inputs(copy.channels.size());
    std::vector<float*> outputs(target.channels.size());
    for (int64_t start = 0; start < copy.Frames(); start += block) {
      const auto frames = static_cast<int32_t>(std::min<int64_t>(block, copy.Frames() - start));
      for (size_t c = 0; c < inputs.size(); ++c)
        inputs[c] = copy.channels[c].data() + start;
      for (size_t c = 0; c < outputs.size(); ++c)
        outputs[c] = target.channels[c].data() + start;
      loaded.Context().Render(inputs.data(), outputs.data(), frames);
    }
    return target;
  };
  WholeRender render;
  render.raw = renderAll(input);
  render.latency = loaded.GetInstance().Controller().LatencyReports().front();
  const AudioBuffer tail = renderAll(Silence(input.Channels(), render.latency, input.sampleRate));
  render.aligned = render.raw;
  for (size_t c = 0; c < tail.channels.size(); ++c) {
    std::vector<float>& channel = render.aligned.channels[c];
    channel.insert(channel.end(), tail.channels[c].begin(), tail.channels[c].end());
    channel.erase(channel.begin(), channel.begin() + render.latency);
  }
  return render;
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
