#pragma once

#include <cstdint>
#include <vector>

namespace orvel::host {

// Audio as the host holds it: one vector of 32-bit samples per channel, all of one length.
struct AudioBuffer {
  double sampleRate = 48000.0;
  std::vector<std::vector<float>> channels;

  int Channels() const { return static_cast<int>(channels.size()); }
  int64_t Frames() const { return channels.empty() ? 0 : static_cast<int64_t>(channels.front().size()); }
};

} // namespace orvel::host
