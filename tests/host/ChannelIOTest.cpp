/*
 * Tests ParseChannelIOStr, which turns a text of space-separated configurations into
 * ChannelIOConfig values and records the largest channel and bus counts in a ChannelIOMaxima.
 * Describe writes each parsed configuration back as text, so the parameterized cases can compare
 * lists of strings. Describe also checks that every bus is filed under the direction it belongs
 * to. A separate test checks that reading a bus that does not exist throws.
 */
#include "platform/iplug/ChannelIO.h"

#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

using iplug::ChannelIOConfig;
using iplug::ChannelIOMaxima;
using iplug::kInput;
using iplug::kOutput;
using iplug::ParseChannelIOStr;

namespace {

// A configuration written back as its channel counts, "2.1-2", so that a table can show it.
std::string Describe(const ChannelIOConfig& config) {
  // Input bus counts are joined by ".", then comes "-", then the output bus counts. A side with no
  // buses writes nothing, so "0-2" comes back as "-2".
  std::string text;
  for (const iplug::ERoute direction : {kInput, kOutput}) {
    if (direction == kOutput)
      text += "-";
    for (int bus = 0; bus < config.NBuses(direction); ++bus) {
      EXPECT_EQ(config.mBuses[direction][static_cast<size_t>(bus)].mDirection, direction);
      text += (bus ? "." : "") + std::to_string(config.NChansOnBus(direction, bus));
    }
  }
  return text;
}

std::vector<std::string> Parse(const char* text, ChannelIOMaxima& maxima) {
  // Malformed configurations are absent from the parser's result, so the list holds only the ones
  // kept.
  std::vector<std::string> configs;
  for (const ChannelIOConfig& config : ParseChannelIOStr(text, maxima))
    configs.push_back(Describe(config));
  return configs;
}

TEST(ChannelIO, ThePluginsTextGivesMonoThenStereo) {
  ChannelIOMaxima maxima;
  const std::vector<ChannelIOConfig> configs = ParseChannelIOStr("1-1 2-2", maxima);
  ASSERT_EQ(configs.size(), 2u);
  EXPECT_EQ(Describe(configs[0]), "1-1");
  EXPECT_EQ(Describe(configs[1]), "2-2");
  EXPECT_EQ(configs[1].GetTotalNChannels(kInput), 2);
  EXPECT_EQ(maxima.mMaxNInChans, 2);
  EXPECT_EQ(maxima.mMaxNOutChans, 2);
  EXPECT_EQ(maxima.mMaxNInBuses, 1);
  EXPECT_EQ(maxima.mMaxNOutBuses, 1);
}

struct ParseCase {
  const char* text;
  std::vector<std::string> configs;
  ChannelIOMaxima maxima;
};

// Lets gtest print a case as its text, with "null" for a null pointer, instead of as raw bytes.
void PrintTo(const ParseCase& c, std::ostream* os) {
  *os << '"' << (c.text ? c.text : "null") << '"';
}

class ChannelIOParse : public testing::TestWithParam<ParseCase> {};

TEST_P(ChannelIOParse, KeepsWellFormedConfigurationsAndTheirMaxima) {
  const ParseCase& c = GetParam();
  // Starting every maximum at 99 shows that the parser sets all four, to zero when no
  // configuration is kept.
  ChannelIOMaxima maxima{99, 99, 99, 99};
  EXPECT_EQ(Parse(c.text, maxima), c.configs) << '"' << (c.text ? c.text : "null") << '"';
  EXPECT_EQ(maxima.mMaxNInChans, c.maxima.mMaxNInChans);
  EXPECT_EQ(maxima.mMaxNOutChans, c.maxima.mMaxNOutChans);
  EXPECT_EQ(maxima.mMaxNInBuses, c.maxima.mMaxNInBuses);
  EXPECT_EQ(maxima.mMaxNOutBuses, c.maxima.mMaxNOutBuses);
}

// Maxima are written as {in channels, out channels, in buses, out buses}: "2.1-2 1-1.1.6" gives 3
// input channels, 8 output channels, 2 input buses and 3 output buses. The wildcard shows as 64
// channels on each side yet adds only to the bus maxima. In the last case, 99999999999 is larger
// than an int can hold, and 2147483647.1 would total one channel past INT_MAX, so only
// 2147483647-1 is kept.
INSTANTIATE_TEST_SUITE_P(
    Texts, ChannelIOParse,
    testing::Values(
        // Buses, the wildcard, unlisted empty buses and the maxima over several configurations.
        ParseCase{"2.1-2 1-1.1.6", {"2.1-2", "1-1.1.6"}, {3, 8, 2, 3}},
        ParseCase{"*-*", {"-64--64"}, {0, 0, 1, 1}}, ParseCase{"0-2 1.0-0", {"-2", "1-"}, {1, 2, 1, 1}},
        ParseCase{"  1-1 \t 2-2 ", {"1-1", "2-2"}, {2, 2, 1, 1}}, ParseCase{"", {}, {}},
        ParseCase{nullptr, {}, {}},
        // Malformed configurations are left out, the others kept.
        ParseCase{"1-1 2 3-3-3 2-2", {"1-1", "2-2"}, {2, 2, 1, 1}},
        ParseCase{"-2 2- 1.-1 1..1-1 .1-1", {}, {}},
        ParseCase{"a-1 1-x +1-1 1-0x2 **-1 1*-1 2-2", {"2-2"}, {2, 2, 1, 1}},
        ParseCase{"99999999999-1 2147483647.1-1 2147483647-1", {"2147483647-1"}, {2147483647, 1, 1, 1}}));

TEST(ChannelIO, AMissingBusIsReportedNotRead) {
  ChannelIOMaxima maxima;
  // "0-2" is well formed and has no input bus at all.
  const std::vector<ChannelIOConfig> configs = ParseChannelIOStr("0-2", maxima);
  ASSERT_EQ(configs.size(), 1u);
  EXPECT_EQ(configs[0].NBuses(kInput), 0);
  EXPECT_EQ(configs[0].GetTotalNChannels(kInput), 0);
  // Bus indices out of range, including -1, throw std::out_of_range instead of reading past the
  // bus list.
  EXPECT_THROW(configs[0].NChansOnBus(kInput, 0), std::out_of_range);
  EXPECT_THROW(configs[0].NChansOnBus(kOutput, 1), std::out_of_range);
  EXPECT_THROW(configs[0].NChansOnBus(kOutput, -1), std::out_of_range);
}

} // namespace
