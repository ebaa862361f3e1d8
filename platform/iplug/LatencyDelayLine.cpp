/*
 * Delays each channel by the current latency through a per-channel ring whose length is the
 * latency, inside storage fixed at kMaxLatency samples.
 */
#include "platform/iplug/LatencyDelayLine.h"

#include <algorithm>

namespace iplug {

LatencyDelayLine::LatencyDelayLine(int nChannels)
    : mLines(static_cast<std::size_t>(nChannels), std::vector<double>(kMaxLatency, 0.0)) {}

void LatencyDelayLine::SetLatency(int samples) {
  mLatency = std::clamp(samples, 0, kMaxLatency);
  mWritePos = 0;
  for (auto& line : mLines)
    std::fill(line.begin(), line.end(), 0.0);
}

void LatencyDelayLine::Process(const double* const* inputs, double* const* outputs, int nChannels,
                               int nFrames) {
  const int channels = std::min(nChannels, static_cast<int>(mLines.size()));
  if (mLatency == 0) {
    for (int c = 0; c < channels; ++c)
      std::copy(inputs[c], inputs[c] + nFrames, outputs[c]);
    return;
  }
  int pos = mWritePos;
  for (int c = 0; c < channels; ++c) {
    double* line = mLines[static_cast<std::size_t>(c)].data();
    pos = mWritePos;
    // Reading before overwriting returns the sample written latency frames earlier: with latency
    // 3, the input at frame 0 leaves at frame 3.
    for (int n = 0; n < nFrames; ++n) {
      const double in = inputs[c][n];
      outputs[c][n] = line[pos];
      line[pos] = in;
      pos = (pos + 1) % mLatency;
    }
  }
  // All channels start and end at the same position, which the next block continues from.
  mWritePos = pos;
}

} // namespace iplug
