#pragma once

#include <vector>

namespace iplug {

// The master-bypass path: each channel's input comes out delayed by exactly the current latency.
// Storage is reserved up front so that a latency change on the audio thread allocates nothing.
class LatencyDelayLine {
public:
  static constexpr int kMaxLatency = 8192;

  explicit LatencyDelayLine(int nChannels);
  // Sets the delay (clamped to 0..kMaxLatency) and clears what the line holds.
  void SetLatency(int samples);
  int Latency() const { return mLatency; }
  void Process(const double* const* inputs, double* const* outputs, int nChannels, int nFrames);

private:
  std::vector<std::vector<double>> mLines;
  int mLatency = 0;
  int mWritePos = 0;
};

} // namespace iplug
