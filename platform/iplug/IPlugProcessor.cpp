/*
 * Holds the audio side of a plug-in: double-precision buffers sized from the channel-I/O text's
 * maxima, the latency and the bypass delay line. RenderBlock converts the host's float channels
 * into these buffers, runs either ProcessAudioBlock or the delayed bypass copy, and converts the
 * connected outputs back. GrowBuffers keeps the buffers at least as long as the longest block
 * seen.
 */
#include "platform/iplug/IPlugProcessor.h"

#include <algorithm>

namespace iplug {

namespace {
ChannelIOMaxima ParseMaxima(const char* channelIOText) {
  ChannelIOMaxima maxima;
  ParseChannelIOStr(channelIOText, maxima);
  return maxima;
}
} // namespace

IPlugProcessor::IPlugProcessor(const PlugInConfiguration& config)
    : mLatency(config.startLatency), mBypassDelay(0) {
  const ChannelIOMaxima maxima = ParseMaxima(config.channelIOText);
  mMaxChannels[kInput] = maxima.mMaxNInChans;
  mMaxChannels[kOutput] = maxima.mMaxNOutChans;
  mInputs.assign(static_cast<std::size_t>(mMaxChannels[kInput]), {});
  mOutputs.assign(static_cast<std::size_t>(mMaxChannels[kOutput]), {});
  // One delay-line channel for each channel of the larger direction; the buffers start at the
  // default 512 frames.
  mBypassDelay = LatencyDelayLine(std::max(mMaxChannels[kInput], mMaxChannels[kOutput]));
  mBypassDelay.SetLatency(config.startLatency);
  GrowBuffers(kDefaultBlockSize);
}

IPlugProcessor::~IPlugProcessor() = default;

void IPlugProcessor::ProcessAudioBlock(double** inputs, double** outputs, int nFrames) {
  // Channels present in both directions pass through and extra outputs get silence: with 1 input
  // and 2 outputs, output 0 copies input 0 and output 1 is zero.
  const int shared = std::min(mMaxChannels[kInput], mMaxChannels[kOutput]);
  for (int c = 0; c < mMaxChannels[kOutput]; ++c) {
    if (c < shared)
      std::copy(inputs[c], inputs[c] + nFrames, outputs[c]);
    else
      std::fill(outputs[c], outputs[c] + nFrames, 0.0);
  }
}

void IPlugProcessor::SetLatency(int samples) {
  mLatency.store(samples, std::memory_order_relaxed);
  mBypassDelay.SetLatency(samples);
}

void IPlugProcessor::GrowBuffers(int nFrames) {
  mBlockSize = nFrames;
  // The pointer tables are rebuilt because assign may move each channel's storage.
  mInputPointers.clear();
  mOutputPointers.clear();
  for (auto& channel : mInputs) {
    channel.assign(static_cast<std::size_t>(nFrames), 0.0);
    mInputPointers.push_back(channel.data());
  }
  for (auto& channel : mOutputs) {
    channel.assign(static_cast<std::size_t>(nFrames), 0.0);
    mOutputPointers.push_back(channel.data());
  }
}

void IPlugProcessor::RenderBlock(const float* const* hostInputs, int nConnectedInputs,
                                 float* const* hostOutputs, int nConnectedOutputs, int nFrames,
                                 bool bypassed) {
  if (nFrames < 0)
    nFrames = 0;
  if (nFrames > mBlockSize) {
    // The only allocation of the render path: a block longer than every earlier one.
    GrowBuffers(nFrames);
    OnStreamReset();
  }
  const int nIn = std::clamp(nConnectedInputs, 0, mMaxChannels[kInput]);
  const int nOut = std::clamp(nConnectedOutputs, 0, mMaxChannels[kOutput]);
  // Inputs past the connected count are zeroed so the block never reads stale samples: with 2
  // configured and 1 connected, channel 1 is silence.
  for (int c = 0; c < mMaxChannels[kInput]; ++c) {
    double* buffer = mInputPointers[static_cast<std::size_t>(c)];
    if (c < nIn)
      std::transform(hostInputs[c], hostInputs[c] + nFrames, buffer, [](float s) { return double{s}; });
    else
      std::fill(buffer, buffer + nFrames, 0.0);
  }

  if (bypassed)
    mBypassDelay.Process(mInputPointers.data(), mOutputPointers.data(), mMaxChannels[kOutput], nFrames);
  else
    ProcessAudioBlock(mInputPointers.data(), mOutputPointers.data(), nFrames);

  // Only connected outputs are written back; host channels past that count are left untouched.
  for (int c = 0; c < nOut; ++c) {
    const double* buffer = mOutputPointers[static_cast<std::size_t>(c)];
    std::transform(buffer, buffer + nFrames, hostOutputs[c], [](double s) { return static_cast<float>(s); });
  }
}

} // namespace iplug
