/*
 * Specifies IParam, the parameter value object. The tests cover its defaults before any Init call,
 * what InitDouble and InitInt store, how values are snapped, clamped and kept free of NaN, and how
 * the linear and power-curve shapes map to and from the unit range. They also cover how numbers
 * and display texts are shown, and that Set and Value can race without tearing. Each test builds
 * its own IParam, so no state is shared between tests.
 */
#include "platform/iplug/IParam.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <limits>
#include <string>
#include <thread>
#include <vector>

using iplug::IParam;

namespace {

// Used to check that NaN passes through Constrain but never reaches the stored value.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

TEST(IParam, BeforeInitialisationHoldsTheFrameworkDefaults) {
  const IParam param;
  EXPECT_EQ(param.Type(), IParam::kTypeNone);
  EXPECT_EQ(param.Unit(), 21);
  EXPECT_EQ(param.GetMin(), 0.0);
  EXPECT_EQ(param.GetMax(), 1.0);
  EXPECT_EQ(param.GetStep(), 1.0);
  EXPECT_EQ(param.GetDefault(), 0.0);
  EXPECT_EQ(param.Value(), 0.0);
  // The default shape is linear.
  EXPECT_NE(dynamic_cast<const IParam::ShapeLinear*>(&param.GetShape()), nullptr);
  EXPECT_STREQ(param.GetName(), "");
  EXPECT_STREQ(param.GetRawLabel(), "");
  EXPECT_STREQ(param.GetGroup(), "");
  EXPECT_EQ(param.NDisplayTexts(), 0);
}

TEST(IParam, DisplayPrecisionCountsTheDecimalsOfTheStep) {
  struct Case {
    double step;
    int precision;
  };
  for (const Case& c :
       {Case{1, 0}, Case{0.5, 1}, Case{0.1, 1}, Case{0.25, 2}, Case{0.001, 3}, Case{1e-9, 6}, Case{2.5, 1}}) {
    IParam param;
    param.InitDouble("p", 0, 0, 10, c.step);
    EXPECT_EQ(param.GetDisplayPrecision(), c.precision) << "step " << c.step;
  }
}

TEST(IParam, DoubleInitialiserStoresItsArgumentsAndTheConstrainedDefault) {
  IParam param;
  // The default 20 lies outside −5..5: GetDefault keeps 20 as given, while Value starts at the
  // constrained 5.
  param.InitDouble("Gain", 20, -5, 5, 0.1, "dB", IParam::kFlagCannotAutomate, "Main",
                   IParam::ShapePowCurve(3), 7);
  EXPECT_EQ(param.Type(), IParam::kTypeDouble);
  EXPECT_STREQ(param.GetName(), "Gain");
  EXPECT_STREQ(param.GetRawLabel(), "dB");
  EXPECT_STREQ(param.GetGroup(), "Main");
  EXPECT_EQ(param.Unit(), 7);
  EXPECT_EQ(param.Flags(), IParam::kFlagCannotAutomate);
  EXPECT_FALSE(param.CanAutomate());
  EXPECT_EQ(param.GetDefault(), 20.0);
  EXPECT_EQ(param.Value(), 5.0);
  const auto* shape = dynamic_cast<const IParam::ShapePowCurve*>(&param.GetShape());
  ASSERT_NE(shape, nullptr);
  EXPECT_EQ(shape->mExponent, 3.0);
}

TEST(IParam, MaximumIsAtLeastOneStepAboveTheMinimum) {
  IParam param;
  // The maximum 1 is below the minimum 2, so the maximum becomes the minimum plus one step, 2 +
  // 0.5 = 2.5.
  param.InitDouble("p", 0, 2, 1, 0.5);
  EXPECT_EQ(param.GetMin(), 2.0);
  EXPECT_EQ(param.GetMax(), 2.5);
}

TEST(IParam, IntegerInitialiserIsASteppedLinearDoubleWithStepOne) {
  IParam param;
  param.InitInt("Mode", 2, 0, 4, "x", IParam::kFlagCannotAutomate, "g");
  EXPECT_EQ(param.Type(), IParam::kTypeInt);
  EXPECT_EQ(param.GetStep(), 1.0);
  // InitInt adds kFlagStepped to the flags it is given.
  EXPECT_EQ(param.Flags(), IParam::kFlagCannotAutomate | IParam::kFlagStepped);
  EXPECT_EQ(param.Unit(), 21);
  EXPECT_EQ(param.GetDisplayPrecision(), 0);
  EXPECT_NE(dynamic_cast<const IParam::ShapeLinear*>(&param.GetShape()), nullptr);
  EXPECT_EQ(param.Value(), 2.0);
  EXPECT_STREQ(param.GetRawLabel(), "x");
  EXPECT_STREQ(param.GetGroup(), "g");
}

TEST(IParam, AnInitialiserKeepsAKindAlreadyGiven) {
  IParam param;
  param.InitInt("p", 0, 0, 3);
  // The later initialiser's type does not replace kTypeInt.
  param.InitDouble("p", 0, 0, 3, 0.1);
  EXPECT_EQ(param.Type(), IParam::kTypeInt);
}

TEST(IParam, TextsLongerThanTheirFieldsAreCut) {
  const std::string longText(40, 'x');
  const std::string cut(31, 'x');
  IParam param;
  // Forty characters are cut to 31 in the name, label, group and display text alike.
  param.InitDouble(longText.c_str(), 0, 0, 1, 0.1, longText.c_str(), 0, longText.c_str());
  param.SetDisplayText(0, longText.c_str());
  EXPECT_EQ(param.GetName(), cut);
  EXPECT_EQ(param.GetRawLabel(), cut);
  EXPECT_EQ(param.GetGroup(), cut);
  EXPECT_EQ(param.GetDisplayTextAtIdx(0), cut);
}

TEST(IParam, DisplayTextsAreAppendedInOrderAndNeverReplaced) {
  IParam param;
  param.InitInt("p", 0, 0, 3);
  param.SetDisplayText(1, "one");
  // A repeated value adds an entry instead of replacing one, giving three entries: "one", "uno",
  // "zero".
  param.SetDisplayText(1, "uno");
  param.SetDisplayText(0, "zero");
  ASSERT_EQ(param.NDisplayTexts(), 3);
  double value = -1;
  EXPECT_STREQ(param.GetDisplayTextAtIdx(1, &value), "uno");
  EXPECT_EQ(value, 1.0);
  EXPECT_STREQ(param.GetDisplayTextAtIdx(2, &value), "zero");
  EXPECT_EQ(value, 0.0);
  // Indices outside 0..2 give nullptr.
  EXPECT_EQ(param.GetDisplayTextAtIdx(3), nullptr);
  EXPECT_EQ(param.GetDisplayTextAtIdx(-1), nullptr);
  // The first entry with the value decides.
  EXPECT_EQ(param.GetDisplay(1), "one");
}

TEST(IParam, SteppedValuesSnapToTheStepWithHalvesAwayFromZero) {
  IParam param;
  param.InitDouble("p", 0, -10, 10, 0.5, "", IParam::kFlagStepped);
  struct Case {
    double in, out;
  };
  // Values snap to the nearest multiple of 0.5, with ties away from zero: 0.25 becomes 0.5, −1.75
  // becomes −2 and 0.24 becomes 0. Out-of-range inputs end at the bounds, so 10.3 becomes 10 and
  // −11 becomes −10.
  for (const Case& c : {Case{0.25, 0.5}, Case{-0.25, -0.5}, Case{0.24, 0}, Case{1.74, 1.5}, Case{1.75, 2},
                        Case{-1.75, -2}, Case{10.3, 10}, Case{-11, -10}}) {
    EXPECT_EQ(param.Constrain(c.in), c.out) << c.in;
  }
}

TEST(IParam, ConstrainPassesNaNThroughButNoStoredValueIsNaN) {
  IParam param;
  param.InitDouble("p", 3, 2, 8, 0.1);
  EXPECT_TRUE(std::isnan(param.Constrain(kNaN)));
  // Set turns NaN into the minimum, 2, and returns what it stored.
  EXPECT_EQ(param.Set(kNaN), 2.0);
  EXPECT_EQ(param.Value(), 2.0);
  // NaN normalises to 0 and denormalises to the minimum.
  EXPECT_EQ(param.ToNormalized(kNaN), 0.0);
  EXPECT_EQ(param.FromNormalized(kNaN), 2.0);
  param.Set(5);
  // SetNormalized(NaN) also lands on the minimum, replacing the 5 set just before.
  EXPECT_EQ(param.SetNormalized(kNaN), 2.0);
  EXPECT_EQ(param.Value(), 2.0);
}

TEST(IParam, NormalisedValuesOutsideTheUnitRangeAreClamped) {
  IParam linear;
  linear.InitDouble("p", 0, -4, 4, 0.1);
  IParam curved;
  curved.InitDouble("p", 0, 0, 10, 0.1, "", 0, "", IParam::ShapePowCurve(1.5));
  for (const IParam* param : {&linear, &curved}) {
    // Both shapes clamp inputs below 0 and above 1, including −infinity, to the range's ends.
    EXPECT_EQ(param->FromNormalized(-0.5), param->GetMin());
    EXPECT_EQ(param->FromNormalized(-std::numeric_limits<double>::infinity()), param->GetMin());
    EXPECT_EQ(param->FromNormalized(1.5), param->GetMax());
    EXPECT_EQ(param->ToNormalized(-100), 0.0);
    EXPECT_EQ(param->ToNormalized(100), 1.0);
  }
}

TEST(IParam, ShapesMapBothWays) {
  IParam linear;
  linear.InitDouble("p", 0, -4, 4, 0.1);
  // Linear over −4..4: (2 + 4) / 8 = 0.75, and 0.25 gives −4 + 0.25 × 8 = −2.
  EXPECT_EQ(linear.ToNormalized(2), 0.75);
  EXPECT_EQ(linear.FromNormalized(0.25), -2.0);

  IParam curved;
  curved.InitDouble("p", 0, 1, 5, 0.1, "", 0, "", IParam::ShapePowCurve(2));
  // A power curve of 2 over 1..5 maps 2 to 0.5 and back, consistent with 1 + 4 × 0.5² = 2.
  EXPECT_EQ(curved.ToNormalized(2), 0.5);
  EXPECT_EQ(curved.FromNormalized(0.5), 2.0);
  EXPECT_EQ(curved.SetNormalized(0.5), 2.0);
  // GetNormalized reads the stored 2.0 back as 0.5.
  EXPECT_EQ(curved.GetNormalized(), 0.5);
}

TEST(IParam, DisplayOfNumbers) {
  IParam whole;
  whole.InitDouble("p", 0, -10, 10, 1);
  IParam tenths;
  tenths.InitDouble("p", 0, -10, 10, 0.1);
  struct Case {
    const IParam* param;
    double value;
    const char* text;
  };
  // Numbers round half away from zero to the step's precision, so 2.5 shows "3" and −2.5 shows
  // "−3". Negative zero and −0.4 show no sign. Large values print as digits, not in exponent form.
  for (const Case& c : {Case{&whole, 2.5, "3"}, Case{&whole, -2.5, "-3"}, Case{&whole, 2.4, "2"},
                        Case{&whole, -0.4, "0"}, Case{&whole, -0.0, "0"}, Case{&whole, 1e12, "1000000000000"},
                        Case{&tenths, -0.0, "0.0"}, Case{&tenths, 0.06, "0.1"}, Case{&tenths, -3.5, "-3.5"},
                        Case{&tenths, 1e40, "1000000000000000030378602842700"}}) {
    EXPECT_EQ(c.param->GetDisplay(c.value), c.text) << c.value;
  }
}

TEST(IParam, AnEmptyDisplayTextFallsBackToTheNumber) {
  IParam param;
  param.InitInt("p", 0, 0, 3);
  param.SetDisplayText(1, "");
  param.SetDisplayText(1, "one");
  // The empty first entry for 1 decides, and an empty text falls back to the number even though
  // "one" follows.
  EXPECT_EQ(param.GetDisplay(1), "1");
}

TEST(IParam, LabelFollowsUnlessTheWholePartNamesADisplayText) {
  IParam param;
  param.InitDouble("p", 0, 0, 4, 0.1, "Hz");
  param.SetDisplayText(2, "two");
  param.SetDisplayText(3, "");
  EXPECT_EQ(param.GetDisplayWithLabel(1.5), "1.5 Hz");
  EXPECT_EQ(param.GetDisplayWithLabel(2), "two");
  // 2.5 shows its number, yet its whole part names "two", so no label.
  EXPECT_EQ(param.GetDisplayWithLabel(2.5), "2.5");
  // 3 has only an empty display text, so it shows as a number with its label.
  EXPECT_EQ(param.GetDisplayWithLabel(3), "3.0 Hz");
  param.Set(2.7);
  // The whole part of 2.7 names "two", so the label is dropped.
  EXPECT_STREQ(param.GetLabel(), "");
  param.Set(1);
  EXPECT_STREQ(param.GetLabel(), "Hz");
}

// Run under ThreadSanitizer: writers and readers share a value without any lock.
TEST(IParam, ConcurrentSetsAndReadsSeeOnlyWholeValues) {
  IParam param;
  // The range is wide enough that neither written value is clamped.
  param.InitDouble("p", 0, -1e300, 1e300, 0.1);
  constexpr double a = 0.1234567890123;
  constexpr double b = -9.87654321e200;
  std::atomic<bool> torn{false};
  std::vector<std::thread> threads;
  for (const double v : {a, b}) {
    threads.emplace_back([&param, v] {
      for (int i = 0; i < 20000; ++i)
        param.Set(v);
    });
  }
  threads.emplace_back([&] {
    for (int i = 0; i < 20000; ++i) {
      const double v = param.Value();
      // Any value other than the initial 0 and the two written ones would mix two writes.
      if (v != 0.0 && v != a && v != b)
        torn = true;
    }
  });
  for (std::thread& t : threads)
    t.join();
  EXPECT_FALSE(torn);
  // Whichever writer finished last decides the final value.
  EXPECT_TRUE(param.Value() == a || param.Value() == b);
}

} // namespace
