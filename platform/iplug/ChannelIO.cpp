/*
 * Parses a channel-configuration text into input and output buses and tracks the largest channel
 * and bus counts over all of them. ParseChannelIOStr cuts the text at blanks, and ParseConfig
 * splits each token at its dash. ParseSide splits each side at dots, and ParseBusCount reads each
 * bus. A failure anywhere drops only that token.
 */
#include "platform/iplug/ChannelIO.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cstdint>
#include <optional>
#include <string_view>

namespace iplug {

int ChannelIOConfig::NBuses(ERoute direction) const {
  return static_cast<int>(mBuses[direction].size());
}

int ChannelIOConfig::NChansOnBus(ERoute direction, int busIndex) const {
  // at() throws std::out_of_range for a bad index, including a negative one, which wraps to a huge
  // size_t.
  return mBuses[direction].at(static_cast<size_t>(busIndex)).mNChans;
}

int ChannelIOConfig::GetTotalNChannels(ERoute direction) const {
  int total = 0;
  for (const ChannelBus& bus : mBuses[direction])
    total += bus.mNChans;
  return total;
}

namespace {

bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

std::optional<int> ParseBusCount(std::string_view token) {
  if (token == "*")
    return kWildcardNChans;
  // Only digits pass, so a sign, a blank or an empty bus is rejected before conversion.
  if (token.empty() || !std::all_of(token.begin(), token.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return std::nullopt;
  int count = 0;
  const auto [end, error] = std::from_chars(token.data(), token.data() + token.size(), count);
  // from_chars fails for a count beyond int, such as "9999999999".
  if (error != std::errc{} || end != token.data() + token.size())
    return std::nullopt;
  return count;
}

// One side ("2.1"): false when malformed.
bool ParseSide(std::string_view side, ERoute direction, std::vector<ChannelBus>& buses) {
  // Summed in 64 bits so the int limits can be checked before overflow; wildcards lower the sum,
  // so both bounds are checked.
  int64_t total = 0;
  while (true) {
    const size_t dot = side.find('.');
    const std::optional<int> count = ParseBusCount(side.substr(0, dot));
    if (!count)
      return false;
    total += *count;
    if (total > INT_MAX || total < INT_MIN)
      return false;
    // A zero bus is counted but not listed, so "0-2" has no input bus.
    if (*count != 0)
      buses.push_back({direction, *count});
    if (dot == std::string_view::npos)
      return true;
    // After "2.1" yields 2, the rest is "1"; a trailing dot leaves an empty rest, which fails at
    // the next count.
    side.remove_prefix(dot + 1);
  }
}

std::optional<ChannelIOConfig> ParseConfig(std::string_view token) {
  const size_t dash = token.find('-');
  // A token with no dash, or with two or more, is rejected.
  if (dash == std::string_view::npos || token.find('-', dash + 1) != std::string_view::npos)
    return std::nullopt;
  ChannelIOConfig config;
  if (!ParseSide(token.substr(0, dash), kInput, config.mBuses[kInput]) ||
      !ParseSide(token.substr(dash + 1), kOutput, config.mBuses[kOutput]))
    return std::nullopt;
  return config;
}

} // namespace

std::vector<ChannelIOConfig> ParseChannelIOStr(const char* text, ChannelIOMaxima& maxima) {
  maxima = ChannelIOMaxima{};
  std::vector<ChannelIOConfig> configs;
  if (!text)
    return configs;
  std::string_view rest(text);
  while (!rest.empty()) {
    if (IsBlank(rest.front())) {
      rest.remove_prefix(1);
      continue;
    }
    const auto blank = std::find_if(rest.begin(), rest.end(), IsBlank);
    const std::string_view token = rest.substr(0, static_cast<size_t>(blank - rest.begin()));
    rest.remove_prefix(token.size());
    if (std::optional<ChannelIOConfig> config = ParseConfig(token)) {
      // Maxima start at 0, so a side made only of wildcards (total -64) leaves them unchanged.
      maxima.mMaxNInChans = std::max(maxima.mMaxNInChans, config->GetTotalNChannels(kInput));
      maxima.mMaxNOutChans = std::max(maxima.mMaxNOutChans, config->GetTotalNChannels(kOutput));
      maxima.mMaxNInBuses = std::max(maxima.mMaxNInBuses, config->NBuses(kInput));
      maxima.mMaxNOutBuses = std::max(maxima.mMaxNOutBuses, config->NBuses(kOutput));
      configs.push_back(std::move(*config));
    }
  }
  return configs;
}

} // namespace iplug
