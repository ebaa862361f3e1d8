/*
 * Pins HalfBandDecimator65 by its outputs alone. Each Process call takes two double-rate inputs, a
 * sample half and a zero half, and returns one output. The impulse tests show an impulse on the
 * sample half coming out whole after a fixed delay, and one on the zero half tracing the odd taps
 * doubled. Other tests check both DC gains, that Reset matches a new object, and for how many
 * calls a NaN spoils the output and stays in the history.
 */
#include "dsp/HalfBandDecimator65.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>

namespace {

// The published kernel by distance from the centre: 0, 1, 3, ..., 31 (even distances are zero).
double PublishedTap(int distance) {
  // The test's own copy of the odd taps, where distance d maps to kOdd[(d - 1) / 2]: distance 3
  // gives kOdd[1] = -0.101933.
  static const double kOdd[16] = {0.316897, -0.101933, 0.056928, -0.036479, 0.0245,   -0.016631,
                                  0.011189, -0.007364, 0.00469,  -0.002862, 0.001653, -0.000891,
                                  0.000438, -0.000189, 0.000067, -0.000016};
  distance = std::abs(distance);
  if (distance == 0) {
    return 0.5;
  }
  // Nonzero even distances and distances beyond 31 give 0.
  return distance % 2 == 1 && distance <= 31 ? kOdd[(distance - 1) / 2] : 0.0;
}

TEST(HalfBandDecimator65, ImpulseOnTheSampleHalfComesOutWholeOnThe17thCall) {
  HalfBandDecimator65 decimator;
  for (int call = 1; call <= 80; ++call) {
    const double out = call == 1 ? decimator.Process(1.0, 0.0) : decimator.Process(0.0, 0.0);
    // An impulse on the sample half meets only the centre tap, and 0.5 times the call's factor of
    // 2 gives exactly 1.0 on call 17, with no other tap adding anything.
    EXPECT_EQ(out, call == 17 ? 1.0 : 0.0) << "call " << call;
  }
}

TEST(HalfBandDecimator65, ImpulseOnTheZeroHalfTracesTwiceTheOddTaps) {
  HalfBandDecimator65 decimator;
  EXPECT_EQ(decimator.Process(0.0, 1.0), 0.0);
  for (int call = 2; call <= 80; ++call) {
    // The later half sits one double-rate place behind the earlier half of its call.
    const double expected = call <= 33 ? 2.0 * PublishedTap(2 * call - 35) : 0.0;
    EXPECT_EQ(decimator.Process(0.0, 0.0), expected) << "call " << call;
  }
}

TEST(HalfBandDecimator65, SettlesAtItsDcGains) {
  HalfBandDecimator65 both;
  HalfBandDecimator65 sampleHalfOnly;
  for (int call = 1; call <= 100; ++call) {
    const double outBoth = both.Process(1.0, 1.0);
    const double outSampleHalf = sampleHalfOnly.Process(1.0, 0.0);
    if (call >= 33) {
      // 1.999988 is twice the kernel's tap sum, since both halves feed every tap once the history
      // is full from call 33.
      EXPECT_NEAR(outBoth, 1.999988, 1e-14) << "call " << call;
    }
    if (call >= 17) {
      // With the sample half alone, only the centre tap meets nonzero inputs, so the settled
      // output is exactly 1.0 from call 17.
      EXPECT_EQ(outSampleHalf, 1.0) << "call " << call;
    }
  }
}

TEST(HalfBandDecimator65, ResetBehavesAsNew) {
  HalfBandDecimator65 used;
  for (int call = 0; call < 50; ++call) {
    used.Process(std::sin(0.3 * call), std::cos(0.2 * call));
  }
  used.Reset();
  HalfBandDecimator65 fresh;
  for (int call = 0; call < 100; ++call) {
    const double a = std::sin(0.05 * call);
    const double b = 0.5 * std::cos(0.07 * call);
    // The comparison is exact, so Reset must clear every piece of state that affects the output.
    EXPECT_EQ(used.Process(a, b), fresh.Process(a, b));
  }
}

TEST(HalfBandDecimator65, NonFiniteValueIsSeenWhereverItSitsInTheHistory) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    const char* name;
    double a;
    double b;
    int firstSpoiledCall; // calls whose output is not finite
    int lastSpoiledCall;
    int lastHoldingCall; // the last call after which the history still holds it
  };
  // A NaN on the sample half spoils calls 1 to 33 and leaves the history after call 32. A NaN on
  // the zero half first spoils the output one call later but is still held after call 33.
  for (const Case& c : {Case{"sample half", nan, 0.0, 1, 33, 32}, Case{"zero half", 0.0, nan, 2, 33, 33}}) {
    SCOPED_TRACE(c.name);
    HalfBandDecimator65 decimator;
    for (int call = 1; call <= 40; ++call) {
      const double out = call == 1 ? decimator.Process(c.a, c.b) : decimator.Process(0.0, 0.0);
      EXPECT_EQ(!std::isfinite(out), call >= c.firstSpoiledCall && call <= c.lastSpoiledCall)
          << "call " << call;
      EXPECT_EQ(decimator.HoldsNonFinite(), call <= c.lastHoldingCall) << "call " << call;
    }
  }
}

} // namespace
