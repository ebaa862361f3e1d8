/*
 * Tests the taper delegates that map between a parameter's real value and its normalized 0..1
 * value. Three tapers are covered: the linear integer taper, the binary taper and the taper built
 * on an iplug::IParam shape. Each is checked with values in range, values out of range, non-finite
 * input, and equal bounds.
 */
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "platform/aax/AAX_CBinaryTaperDelegate.h"
#include "platform/aax/AAX_CLinearTaperDelegate.h"
#include "platform/iplug/AAX_CIPlugTaperDelegate.h"
#include "platform/iplug/IParam.h"

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInfinity = std::numeric_limits<double>::infinity();

// One table row: the taper's bounds, the normalized input and the integer it must give.
struct LinearCase {
  int mMinimum;
  int mMaximum;
  double mNormalized;
  int mValue;
};

TEST(LinearTaperDelegate, NormalizedToValueRoundsHalvesUpAndStaysInRange) {
  // Traced rows: 0..6 at 0.25 gives 1.5, which rounds up to 2. -5..5 at 0.5 gives 0. 0..1 at 0.49
  // gives 0, while 0.5 gives 1. NaN gives the minimum, each infinity gives its nearest bound, and
  // 4..4 gives 4 for any input.
  const LinearCase cases[] = {
      {0, 1, 0.49, 0}, {0, 1, 0.5, 1},       {0, 3, 0.0, 0},        {0, 3, 1.0 / 3.0, 1}, {0, 3, 0.5, 2},
      {0, 3, 1.0, 3},  {0, 6, 0.25, 2},      {-5, 5, 0.5, 0},       {0, 3, -1.0, 0},      {0, 3, 2.0, 3},
      {0, 3, kNaN, 0}, {0, 3, kInfinity, 3}, {0, 3, -kInfinity, 0}, {4, 4, 0.7, 4},       {4, 4, kNaN, 4},
  };
  for (const LinearCase& c : cases) {
    const AAX_CLinearTaperDelegate<int, 1> taper(c.mMinimum, c.mMaximum);
    EXPECT_EQ(taper.NormalizedToReal(c.mNormalized), c.mValue)
        << c.mMinimum << ".." << c.mMaximum << " at " << c.mNormalized;
  }
}

TEST(LinearTaperDelegate, ValueToNormalizedConstrainsFirst) {
  const AAX_CLinearTaperDelegate<int, 1> taper(0, 3);
  EXPECT_EQ(taper.RealToNormalized(0), 0.0);
  EXPECT_EQ(taper.RealToNormalized(2), 2.0 / 3.0);
  EXPECT_EQ(taper.RealToNormalized(3), 1.0);
  // Values outside the bounds are limited before mapping, so 7 maps as 3 and -1 maps as 0.
  EXPECT_EQ(taper.RealToNormalized(7), 1.0);
  EXPECT_EQ(taper.RealToNormalized(-1), 0.0);
  const AAX_CLinearTaperDelegate<int, 1> narrow(0, 2);
  EXPECT_EQ(narrow.RealToNormalized(2), 1.0);
}

TEST(LinearTaperDelegate, EqualBoundsGiveTheBoundAndTheMiddle) {
  const AAX_CLinearTaperDelegate<int, 1> taper(4, 4);
  // Equal bounds leave no span to divide by, and every value maps to 0.5.
  EXPECT_EQ(taper.RealToNormalized(4), 0.5);
  EXPECT_EQ(taper.RealToNormalized(9), 0.5);
  EXPECT_EQ(taper.ConstrainRealValue(9), 4);
}

TEST(LinearTaperDelegate, ConstrainLimitsToTheBounds) {
  const AAX_CLinearTaperDelegate<int, 1> taper(0, 6);
  EXPECT_EQ(taper.GetMinimumValue(), 0);
  EXPECT_EQ(taper.GetMaximumValue(), 6);
  EXPECT_EQ(taper.ConstrainRealValue(7), 6);
  EXPECT_EQ(taper.ConstrainRealValue(-2), 0);
  EXPECT_EQ(taper.ConstrainRealValue(4), 4);
}

TEST(BinaryTaperDelegate, AnyValueAboveZeroIsTrue) {
  const AAX_CBinaryTaperDelegate<bool> taper;
  EXPECT_FALSE(taper.NormalizedToReal(0.0));
  EXPECT_TRUE(taper.NormalizedToReal(0.001));
  EXPECT_TRUE(taper.NormalizedToReal(1.0));
  // Negative numbers and NaN are not above zero, so they read false.
  EXPECT_FALSE(taper.NormalizedToReal(-1.0));
  EXPECT_FALSE(taper.NormalizedToReal(kNaN));
  EXPECT_EQ(taper.RealToNormalized(true), 1.0);
  EXPECT_EQ(taper.RealToNormalized(false), 0.0);
  EXPECT_FALSE(taper.GetMinimumValue());
  EXPECT_TRUE(taper.GetMaximumValue());
}

class IPlugTaperDelegate : public testing::Test {
protected:
  IPlugTaperDelegate() {
    mLowBoost.InitDouble("Low Boost", 0.0, 0.0, 10.0, 0.1, "", 0, "", iplug::IParam::ShapePowCurve(1.5));
    mOutput.InitDouble("Output", 0.0, -12.0, 12.0, 0.1, "dB");
  }
  iplug::IParam mLowBoost;
  iplug::IParam mOutput;
};

TEST_F(IPlugTaperDelegate, FollowsTheParametersShape) {
  const iplug::AAX_CIPlugTaperDelegate<double> lowBoost(mLowBoost);
  // With the 1.5 power shape, 0.5 maps to 10 * 0.5^1.5 = 3.5355... The inverse gives 0.5^(1/1.5) =
  // 0.62996... for 5.0. Both are compared exactly.
  EXPECT_EQ(lowBoost.NormalizedToReal(0.5), 3.5355339059327378);
  EXPECT_EQ(lowBoost.RealToNormalized(5.0), 0.6299605249474366);
  EXPECT_EQ(lowBoost.RealToNormalized(10.0), 1.0);
  EXPECT_EQ(lowBoost.RealToNormalized(0.0), 0.0);

  const iplug::AAX_CIPlugTaperDelegate<double> output(mOutput);
  // Output is given no shape, so it is linear: 0.5 lands on 0 dB, the middle of -12..12.
  EXPECT_EQ(output.NormalizedToReal(0.5), 0.0);
  EXPECT_EQ(output.RealToNormalized(12.0), 1.0);
  EXPECT_EQ(output.RealToNormalized(0.0), 0.5);
}

TEST_F(IPlugTaperDelegate, KeepsValuesInTheParametersRange) {
  const iplug::AAX_CIPlugTaperDelegate<double> lowBoost(mLowBoost);
  const iplug::AAX_CIPlugTaperDelegate<double> output(mOutput);
  // Below 0 the power curve has no value; the taper must still give one in range.
  EXPECT_EQ(lowBoost.NormalizedToReal(-0.5), 0.0);
  EXPECT_EQ(lowBoost.NormalizedToReal(kNaN), 0.0);
  // 1.2 is limited to 12, and NaN gives the minimum of -12. 40 maps as the maximum, and 12.04 is
  // held to 12.
  EXPECT_EQ(output.NormalizedToReal(1.2), 12.0);
  EXPECT_EQ(output.NormalizedToReal(kNaN), -12.0);
  EXPECT_EQ(output.RealToNormalized(40.0), 1.0);
  EXPECT_EQ(output.ConstrainRealValue(12.04), 12.0);
  EXPECT_EQ(output.GetMinimumValue(), -12.0);
  EXPECT_EQ(output.GetMaximumValue(), 12.0);
}

} // namespace
