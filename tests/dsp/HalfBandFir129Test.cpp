/*
 * Tests HalfBandFir129, a single-rate filter whose output includes an offset of about 1e-15 that
 * changes sign on each call. The tests check that an impulse reproduces the kernel centred on call
 * 65 and that the DC gain equals the tap sum. They also check that Reset clears the history while
 * the offset sequence carries on, and that a NaN or infinity spoils the output for exactly as long
 * as the history holds it.
 */
#include "dsp/HalfBandFir129.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <vector>

namespace {

// The published kernel by distance from the centre: 0, 1, 3, ..., 63 (even distances are zero).
double PublishedTap(int distance) {
  // The test's own copy of the odd taps, where distance d maps to kOdd[(d - 1) / 2]; the last
  // entry, -0.000005, is the tap at distance 63.
  static const double kOdd[32] = {0.317956,  -0.105047, 0.061915,  -0.043056, 0.032309,  -0.025272, 0.020254,
                                  -0.01647,  0.013505,  -0.011119, 0.009163,  -0.007542, 0.006187,  -0.005051,
                                  0.004099,  -0.003301, 0.002635,  -0.002082, 0.001627,  -0.001255, 0.000954,
                                  -0.000713, 0.000524,  -0.000377, 0.000264,  -0.00018,  0.000118,  -0.000075,
                                  0.000045,  -0.000025, 0.000012,  -0.000005};
  distance = std::abs(distance);
  if (distance == 0) {
    return 0.5;
  }
  return distance % 2 == 1 && distance <= 63 ? kOdd[(distance - 1) / 2] : 0.0;
}

// Accepts a magnitude between 0.7e-15 and 1.3e-15 with the expected sign, leaving room for
// rounding around the offset.
void ExpectOnlyTheOffset(double out, bool expectPositive) {
  EXPECT_EQ(out > 0.0, expectPositive) << out;
  EXPECT_GE(std::fabs(out), 0.7e-15);
  EXPECT_LE(std::fabs(out), 1.3e-15);
}

TEST(HalfBandFir129, SilenceComesOutAsTheAlternatingOffset) {
  HalfBandFir129 filter;
  // The first call returns exactly +1e-15; after that, odd calls are positive and even calls are
  // negative.
  EXPECT_EQ(filter.Process(0.0), 1e-15);
  for (int call = 2; call <= 400; ++call) {
    ExpectOnlyTheOffset(filter.Process(0.0), call % 2 == 1);
  }
}

TEST(HalfBandFir129, ImpulseResponseIsTheKernelCentredOnThe65thCall) {
  HalfBandFir129 filter;
  std::vector<double> out;
  out.push_back(filter.Process(1.0));
  for (int call = 2; call <= 300; ++call) {
    out.push_back(filter.Process(0.0));
  }
  EXPECT_EQ(out[0], 1e-15); // the outermost tap is zero
  // The second call meets the outermost nonzero tap, at distance 63, so it gives -0.000005 plus
  // the offset.
  EXPECT_NEAR(out[1], -0.000005, 3e-15);
  EXPECT_NEAR(out[64], 0.5, 1e-15);
  // The output of call n + 1 is the tap at distance n - 64, so call 65 (index 64) gives the centre
  // tap 0.5; the 3e-15 tolerance absorbs the offset.
  for (int n = 0; n < 129; ++n) {
    EXPECT_NEAR(out[static_cast<std::size_t>(n)], PublishedTap(n - 64), 3e-15) << "call " << n + 1;
  }
  // From index 128 onwards the impulse has left all 129 taps. Index 128 is call 129, an odd call,
  // so an even index expects a positive offset.
  for (std::size_t n = 128; n < out.size(); ++n) {
    ExpectOnlyTheOffset(out[n], n % 2 == 0);
  }
}

TEST(HalfBandFir129, DcGainIsTheSumOfTheTaps) {
  HalfBandFir129 filter;
  for (int call = 1; call <= 300; ++call) {
    const double out = filter.Process(1.0);
    // From call 128 every nonzero tap sees the input, so the output is 0.5 plus twice the sum of
    // the odd taps, about 0.999994, with the offset inside the tolerance.
    if (call >= 128) {
      EXPECT_NEAR(out, 0.999994, 3e-15) << "call " << call;
    }
  }
}

TEST(HalfBandFir129, ResetClearsTheHistoryButTheOffsetSequenceGoesOn) {
  HalfBandFir129 filter;
  for (int call = 0; call < 3; ++call) {
    filter.Process(0.25 * call);
  }
  filter.Reset();
  for (double value : filter.History()) {
    EXPECT_EQ(value, 0.0);
  }
  // The three calls used offsets +, - and +, and Reset does not restart this sequence, so the
  // fourth offset is -1e-15.
  EXPECT_EQ(filter.Offset(), -1e-15);
  EXPECT_EQ(filter.Process(0.0), -1e-15);

  // After an even number of calls a reset filter is indistinguishable from a new one.
  HalfBandFir129 fresh;
  // The filter has now made 3 + 1 = 4 calls, an even number, so after this Reset its offset phase
  // matches the fresh filter's.
  filter.Reset();
  for (int call = 0; call < 200; ++call) {
    const double x = std::sin(0.1 * call);
    EXPECT_EQ(filter.Process(x), fresh.Process(x));
  }
}

TEST(HalfBandFir129, NonFiniteValueSpoilsEveryOutputWhileAnyTapHoldsIt) {
  for (double bad : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()}) {
    HalfBandFir129 filter;
    // A finite call first, so HoldsNonFinite is seen false on a history that is not empty.
    filter.Process(0.5);
    EXPECT_FALSE(filter.HoldsNonFinite());
    // The bad value stays held for 129 calls, counting the one that takes it in; on the 130th call
    // it has shifted out, and both the output and HoldsNonFinite recover.
    for (int call = 1; call <= 129; ++call) {
      const double out = filter.Process(call == 1 ? bad : 0.0);
      EXPECT_FALSE(std::isfinite(out)) << "call " << call;
      EXPECT_TRUE(filter.HoldsNonFinite()) << "call " << call;
    }
    EXPECT_TRUE(std::isfinite(filter.Process(0.0)));
    EXPECT_FALSE(filter.HoldsNonFinite());
  }
}

} // namespace
