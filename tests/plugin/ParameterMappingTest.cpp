/*
 * Tests the function that turns one plugin parameter's plain value into signal-path settings, and
 * the linear range map tested beside it. Each case starts from a path with every default applied
 * and changes one index. It then compares all settings bit for bit against the defaults' settings
 * with only that parameter's fields changed. A mapping that touches a neighbouring field, or flips
 * the sign of a zero, therefore fails. A new path that has had no defaults applied holds
 * different, flat settings.
 */
#include "plugin/ParameterMapping.h"
#include "dsp/LinearRangeMap.h"
#include "dsp/SignalPath.h"

#include "dsp/DspTestSupport.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <functional>

namespace {

// Field by field and bit for bit, so that -0.0 and 0.0 differ.
void ExpectSameBits(const SignalPathSettings& actual, const SignalPathSettings& expected) {
  // Comparing raw bits makes -0.0 and 0.0 unequal, where == would treat them as equal.
  auto bits = [](double v) { return std::bit_cast<std::uint64_t>(v); };
  EXPECT_EQ(actual.latencyWhenEngaged, expected.latencyWhenEngaged);
  EXPECT_EQ(bits(actual.lowBoost), bits(expected.lowBoost)) << actual.lowBoost;
  EXPECT_EQ(bits(actual.lowAtten), bits(expected.lowAtten)) << actual.lowAtten;
  EXPECT_EQ(bits(actual.highBoostDb), bits(expected.highBoostDb)) << actual.highBoostDb;
  EXPECT_EQ(bits(actual.highAttenDb), bits(expected.highAttenDb)) << actual.highAttenDb;
  EXPECT_EQ(actual.bellFrequency, expected.bellFrequency);
  EXPECT_EQ(actual.shelfFrequency, expected.shelfFrequency);
  EXPECT_EQ(bits(actual.outputGain), bits(expected.outputGain)) << actual.outputGain;
  EXPECT_EQ(actual.engaged, expected.engaged);
  EXPECT_EQ(actual.oversamplingFactor, expected.oversamplingFactor);
  EXPECT_EQ(bits(actual.bandwidthQ), bits(expected.bandwidthQ)) << actual.bandwidthQ;
  EXPECT_EQ(bits(actual.lowBoostFrequency), bits(expected.lowBoostFrequency)) << actual.lowBoostFrequency;
  EXPECT_EQ(bits(actual.lowAttenFrequency), bits(expected.lowAttenFrequency)) << actual.lowAttenFrequency;
}

// Settings after every default is applied; the high attenuation default of 0 times -2 gives
// negative zero.
const SignalPathSettings kAfterDefaults{
    16,     // latency while engaged
    0.0,    // low boost
    0.0,    // low atten
    0.0,    // high boost dB
    -0.0,   // high atten dB: 0 x -2
    2963,   // "3kHz"
    7000,   // "20kHz"
    1.0,    // output gain
    1,      // engaged
    0,      // oversampling factor
    0.4,    // bell Q
    420.0,  // "20Hz"
    1450.0, // "20Hz"
};

TEST(ParameterMapping, DefaultsGiveTheStartingSettings) {
  SignalPath delivered;
  dsp_test::ApplyDefaults(delivered);
  ExpectSameBits(delivered.Settings(), kAfterDefaults);
}

TEST(ParameterMapping, NewPathIsFlatUntilTheDefaultsArrive) {
  SignalPath path;
  SignalPathSettings flat = kAfterDefaults;
  // Before the defaults, high attenuation is positive zero. The shelf and Q hold the values that
  // position 0 and bandwidth 0 map to, 2000 and 0.8, rather than those of the defaults.
  flat.highAttenDb = 0.0;
  flat.shelfFrequency = 2000;
  flat.bandwidthQ = 0.8;
  ExpectSameBits(path.Settings(), flat);
}

struct MappingCase {
  const char* name;
  int index;
  double value;
  std::function<void(SignalPathSettings&)> change; // what differs from the defaults' settings
};

class ParameterMappingCase : public testing::TestWithParam<MappingCase> {};

TEST_P(ParameterMappingCase, ChangesOnlyItsOwnSettings) {
  const MappingCase& c = GetParam();
  SignalPath path;
  dsp_test::ApplyDefaults(path);
  // One index is applied on top of the defaults, and the change function adds only the fields that
  // must differ.
  ApplyParameterValue(path, c.index, c.value);
  SignalPathSettings expected = kAfterDefaults;
  c.change(expected);
  ExpectSameBits(path.Settings(), expected);
}

// Helpers that build the expected change for one field or pair of fields.
std::function<void(SignalPathSettings&)> Bell(std::int32_t hz) {
  return [hz](SignalPathSettings& s) { s.bellFrequency = hz; };
}
std::function<void(SignalPathSettings&)> Shelf(std::int32_t hz) {
  return [hz](SignalPathSettings& s) { s.shelfFrequency = hz; };
}
std::function<void(SignalPathSettings&)> LowBand(double boostHz, double attenHz) {
  return [=](SignalPathSettings& s) {
    s.lowBoostFrequency = boostHz;
    s.lowAttenFrequency = attenHz;
  };
}
std::function<void(SignalPathSettings&)> Q(double q) {
  return [q](SignalPathSettings& s) { s.bandwidthQ = q; };
}
void Nothing(SignalPathSettings&) {}

// Worked values: High Boost 10 gives 22 dB and High Atten 10 gives -20 dB. Q runs on a line from
// 0.8 at bandwidth 0 to 0.4 at 10, so 7.5 gives 0.5 and 5 gives 0.6 with a rounding error in its
// last bit. Selectors pick by position, and a fractional 3.9 truncates to 3. An index of -1 or 11,
// or a shelf position of 3, changes nothing.
INSTANTIATE_TEST_SUITE_P(
    ByIndex, ParameterMappingCase,
    testing::Values(
        MappingCase{"LowBoostAsIs", kLowBoost, 7.3, [](SignalPathSettings& s) { s.lowBoost = 7.3; }},
        MappingCase{"LowAttenAsIs", kLowAtten, 2.5, [](SignalPathSettings& s) { s.lowAtten = 2.5; }},
        MappingCase{"HighBoostFull", kHighBoost, 10.0, [](SignalPathSettings& s) { s.highBoostDb = 22.0; }},
        MappingCase{"HighAttenFull", kHighAtten, 10.0, [](SignalPathSettings& s) { s.highAttenDb = -20.0; }},
        MappingCase{"BandwidthNarrowest", kHighBandwidth, 0.0, Q(0.8)},
        MappingCase{"BandwidthThreeQuarters", kHighBandwidth, 7.5, Q(0.5)},
        MappingCase{"BandwidthHalf", kHighBandwidth, 5.0, Q(0.6000000000000001)},
        MappingCase{"OutputUnity", kOutput, 0.0, Nothing},
        MappingCase{"LowFrequency20Hz", kLowFrequency, 0.0, Nothing},
        MappingCase{"LowFrequency30Hz", kLowFrequency, 1.0, LowBand(900.0, 2600.0)},
        MappingCase{"LowFrequency60Hz", kLowFrequency, 2.0, LowBand(1750.0, 6075.0)},
        MappingCase{"LowFrequency100Hz", kLowFrequency, 3.0, LowBand(2750.0, 10000.0)},
        MappingCase{"Bell4kHz", kHighFrequency, 1.0, Bell(3995)},
        MappingCase{"Bell5kHz", kHighFrequency, 2.0, Bell(5012)},
        MappingCase{"Bell8kHz", kHighFrequency, 3.0, Bell(7994)},
        MappingCase{"Bell10kHz", kHighFrequency, 4.0, Bell(10032)},
        MappingCase{"Bell12kHz", kHighFrequency, 5.0, Bell(12061)},
        MappingCase{"Bell16kHzHasItsOwnFrequency", kHighFrequency, 6.0, Bell(16000)},
        MappingCase{"BellTruncatesTowardZero", kHighFrequency, 3.9, Bell(7994)},
        MappingCase{"Shelf5kHzIs2000", kHighAttenFrequency, 0.0, Shelf(2000)},
        MappingCase{"Shelf10kHzIs4000", kHighAttenFrequency, 1.0, Shelf(4000)},
        MappingCase{"BypassDisengages", kBypass, 0.0, [](SignalPathSettings& s) { s.engaged = 0; }},
        MappingCase{"OversamplingOn", kOversampling, 1.0,
                    [](SignalPathSettings& s) {
                      // Oversampling changes both the factor and the engaged latency.
                      s.oversamplingFactor = 2;
                      s.latencyWhenEngaged = 80;
                    }},
        MappingCase{"IndexBelowRange", -1, 5.0, Nothing}, MappingCase{"IndexAboveRange", 11, 5.0, Nothing},
        MappingCase{"PositionBeyondTheTable", kHighAttenFrequency, 3.0, Nothing}),
    [](const testing::TestParamInfo<MappingCase>& param) { return std::string(param.param.name); });

TEST(ParameterMapping, OutputIsDecibels) {
  SignalPath path;
  // Output is taken as decibels: 12 gives 10^(12/20) ≈ 3.981, and -12 gives its reciprocal, about
  // 0.2512.
  ApplyParameterValue(path, kOutput, 12.0);
  EXPECT_NEAR(path.Settings().outputGain, 3.98107170553, 1e-11);
  ApplyParameterValue(path, kOutput, -12.0);
  EXPECT_NEAR(path.Settings().outputGain, 0.251188643151, 1e-12);
}

TEST(ParameterMapping, SwitchesGoBackAndForth) {
  SignalPath path;
  dsp_test::ApplyDefaults(path);
  // Turning both switches over and back must restore the defaults' settings exactly, including the
  // latency.
  ApplyParameterValue(path, kOversampling, 1.0);
  ApplyParameterValue(path, kBypass, 0.0);
  // The engaged latency stays at 80 even while disengaged.
  EXPECT_EQ(path.Settings().latencyWhenEngaged, 80);
  ApplyParameterValue(path, kOversampling, 0.0);
  ApplyParameterValue(path, kBypass, 1.0);
  ExpectSameBits(path.Settings(), kAfterDefaults);
}

TEST(LinearRangeMap, ContinuesTheLineOutsideItsRange) {
  LinearRangeMap map;
  // The line runs from 0.8 at 0 to 0.4 at 10, a slope of -0.04, so input 15 continues it to 0.8 -
  // 0.6 = 0.2.
  map.Set(15.0, 0.0, 10.0, 0.8, 0.4);
  EXPECT_DOUBLE_EQ(map.result, 0.2);
  // Below the range, -5 on the line from 2.0 to 1.0 gives 2.0 + 0.5 = 2.5; the map also keeps its
  // input and its upper output.
  map.Set(-5.0, 0.0, 10.0, 2.0, 1.0);
  EXPECT_EQ(map.result, 2.5);
  EXPECT_EQ(map.input, -5.0);
  EXPECT_EQ(map.outputAtMax, 1.0);
}

} // namespace
