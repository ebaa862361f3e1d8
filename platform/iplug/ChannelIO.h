#pragma once

#include <vector>

namespace iplug {

enum ERoute { kInput = 0, kOutput = 1 };

struct ChannelBus {
  ERoute mDirection;
  int mNChans; // kWildcardNChans for a bus that takes any count
};

// A bus written as "*" takes any channel count.
constexpr int kWildcardNChans = -64;

// One channel configuration: its input and output buses.
struct ChannelIOConfig {
  std::vector<ChannelBus> mBuses[2]; // by ERoute; a bus of 0 channels is not listed

  int NBuses(ERoute direction) const;
  // Throws std::out_of_range when the bus does not exist.
  int NChansOnBus(ERoute direction, int busIndex) const;
  // A wildcard bus counts as kWildcardNChans.
  int GetTotalNChannels(ERoute direction) const;
};

// Over all parsed configurations: the largest channel totals and the largest bus counts.
struct ChannelIOMaxima {
  int mMaxNInChans = 0, mMaxNOutChans = 0, mMaxNInBuses = 0, mMaxNOutBuses = 0;
};

// Configurations separated by blanks, sides by "-", buses by "."; a bus is a decimal count or "*" (-64).
// The maxima are reset and then raised by every parsed configuration.
//
// A malformed configuration is left out of the result and of the maxima; the others are kept.
// Malformed means: not exactly one "-", an empty bus (as in "-2", "1.-2" or "1..1-2"), a bus that is
// neither digits nor "*" alone, a count that does not fit in int, or a side whose total does not.
// A null text yields no configuration.
std::vector<ChannelIOConfig> ParseChannelIOStr(const char* text, ChannelIOMaxima& maxima);

} // namespace iplug
