#pragma once

#include <atomic>
#include <vector>

#include "platform/iplug/ChannelIO.h"
#include "platform/iplug/LatencyDelayLine.h"
#include "platform/iplug/PlugInConfiguration.h"

namespace iplug {

// The audio side of the framework: sample rate, latency, the double-precision channel buffers
// and the steps of a render call around the plug-in's block.
class IPlugProcessor {
public:
  static constexpr int kDefaultBlockSize = 512;
  static constexpr double kDefaultSampleRate = 48000.0;

  explicit IPlugProcessor(const PlugInConfiguration& config);
  IPlugProcessor(const IPlugProcessor&) = delete;
  IPlugProcessor& operator=(const IPlugProcessor&) = delete;
  virtual ~IPlugProcessor();

  // Audio thread. The default copies each input to its output.
  virtual void ProcessAudioBlock(double** inputs, double** outputs, int nFrames);
  // Audio thread when a longer block arrives; the initialising thread at the host's initialise.
  virtual void OnStreamReset() {}

  double GetSampleRate() const { return mSampleRate.load(std::memory_order_relaxed); }
  void SetSampleRate(double sampleRate) { mSampleRate.store(sampleRate, std::memory_order_relaxed); }
  int GetLatency() const { return mLatency.load(std::memory_order_relaxed); }
  // Stores the latency and resizes and clears the bypass delay line; formats also tell the host.
  virtual void SetLatency(int samples);
  int GetBlockSize() const { return mBlockSize; }
  // Channels of the largest configuration of the channel-I/O text, per direction.
  int MaxNChannels(ERoute direction) const { return mMaxChannels[direction]; }

protected:
  // One render call, audio thread: grows the buffers (and resets the stream) for a longer
  // block, converts the connected inputs, runs the block or the delayed bypass copy, and
  // converts the connected outputs back.
  void RenderBlock(const float* const* hostInputs, int nConnectedInputs, float* const* hostOutputs,
                   int nConnectedOutputs, int nFrames, bool bypassed);

private:
  void GrowBuffers(int nFrames);

  std::atomic<double> mSampleRate{kDefaultSampleRate};
  std::atomic<int> mLatency;
  int mBlockSize = kDefaultBlockSize;
  int mMaxChannels[2] = {0, 0};
  std::vector<std::vector<double>> mInputs;
  std::vector<std::vector<double>> mOutputs;
  std::vector<double*> mInputPointers;
  std::vector<double*> mOutputPointers;
  LatencyDelayLine mBypassDelay;
};

} // namespace iplug
