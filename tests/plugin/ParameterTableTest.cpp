/*
 * Tests the table that defines every plugin parameter. The fixture hands the initialiser a
 * callback that records each index it asks for and returns that slot of a local array. The tests
 * can therefore see both the order of initialisation and each finished parameter. They then check
 * each definition, the constraining of values, conversion to and from normalized values, and the
 * display texts.
 */
#include "plugin/ParameterTable.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

using iplug::IParam;

namespace {

class ParameterTableTest : public ::testing::Test {
protected:
  ParameterTableTest() {
    // The callback runs once per index and returns the parameter to fill; recording the index here
    // captures the order the initialiser used.
    InitialiseParameters([this](int index) {
      order.push_back(index);
      return &params[static_cast<std::size_t>(index)];
    });
  }

  IParam& Param(ParamIndex index) { return params[static_cast<std::size_t>(index)]; }

  std::array<IParam, kParamCount> params;
  std::vector<int> order;
};

// Joins each display text as "value:text " with the value cast to int, so an empty string means
// the parameter has no display texts.
std::string DisplayTextsOf(const IParam& param) {
  std::string texts;
  for (int i = 0; i < param.NDisplayTexts(); ++i) {
    double value = 0;
    const char* text = param.GetDisplayTextAtIdx(i, &value);
    texts += std::to_string(static_cast<int>(value)) + ":" + text + " ";
  }
  return texts;
}

TEST_F(ParameterTableTest, InitialisesEachParameterOnceInTheConstructorsOrder) {
  // Bypass and Oversampling come first, then the rest in a mixed order, and each index appears
  // exactly once.
  EXPECT_EQ(order, (std::vector<int>{9, 10, 0, 1, 6, 2, 3, 4, 7, 8, 5}));
}

TEST_F(ParameterTableTest, EveryParameterHasItsDefinitionAndStartsAtItsDefault) {
  struct Expected {
    ParamIndex index;
    const char* name;
    IParam::EParamType kind;
    double value, min, max, step;
    const char* label;
    const char* texts;
  };
  // The integer parameters are the selectors and Bypass, each with step 1. Bypass alone among them
  // has no display texts, and only Output carries a unit label.
  const Expected table[] = {
      {kLowBoost, "Low Boost", IParam::kTypeDouble, 0, 0, 10, 0.1, "", ""},
      {kLowAtten, "Low Atten", IParam::kTypeDouble, 0, 0, 10, 0.1, "", ""},
      {kHighBoost, "High Boost", IParam::kTypeDouble, 0, 0, 10, 0.1, "", ""},
      {kHighAtten, "High Atten", IParam::kTypeDouble, 0, 0, 10, 0.1, "", ""},
      {kHighBandwidth, "High Bandwidth", IParam::kTypeDouble, 10, 0, 10, 0.1, "", ""},
      {kOutput, "Output", IParam::kTypeDouble, 0, -12, 12, 0.1, "dB", ""},
      {kLowFrequency, "Low Frequency", IParam::kTypeInt, 0, 0, 3, 1, "", "0:20Hz 1:30Hz 2:60Hz 3:100Hz "},
      {kHighFrequency, "High Freqency", IParam::kTypeInt, 0, 0, 6, 1, "",
       "0:3kHz 1:4kHz 2:5kHz 3:8kHz 4:10kHz 5:12kHz 6:16kHz "},
      {kHighAttenFrequency, "High Atten Freqency", IParam::kTypeInt, 2, 0, 2, 1, "",
       "0:5kHz 1:10kHz 2:20kHz "},
      {kBypass, "Bypass", IParam::kTypeInt, 1, 0, 1, 1, "", ""},
      {kOversampling, "Oversampling", IParam::kTypeInt, 0, 0, 1, 1, "",
       "0:Oversampling Off 1:Oversampling On "},
  };
  for (const Expected& e : table) {
    const IParam& param = Param(e.index);
    SCOPED_TRACE(e.name);
    const bool isInt = e.kind == IParam::kTypeInt;
    EXPECT_STREQ(param.GetName(), e.name);
    EXPECT_EQ(param.Type(), e.kind);
    EXPECT_EQ(param.Value(), e.value);
    EXPECT_EQ(param.GetDefault(), e.value);
    EXPECT_EQ(param.GetMin(), e.min);
    EXPECT_EQ(param.GetMax(), e.max);
    EXPECT_EQ(param.GetStep(), e.step);
    EXPECT_STREQ(param.GetRawLabel(), e.label);
    EXPECT_STREQ(param.GetGroup(), "");
    // Every parameter shares unit 21 and an empty group. The stepped flag and precision 0 go with
    // the integer kind, and precision 1 with doubles.
    EXPECT_EQ(param.Unit(), 21);
    EXPECT_EQ(param.Flags(), isInt ? IParam::kFlagStepped : 0);
    EXPECT_EQ(param.GetDisplayPrecision(), isInt ? 0 : 1);
    EXPECT_EQ(DisplayTextsOf(param), e.texts);
    // Low Boost alone uses a power curve, with exponent 1.5.
    const bool curved = e.index == kLowBoost;
    EXPECT_EQ(dynamic_cast<const IParam::ShapePowCurve*>(&param.GetShape()) != nullptr, curved);
  }
  EXPECT_EQ(dynamic_cast<const IParam::ShapePowCurve&>(Param(kLowBoost).GetShape()).mExponent, 1.5);
}

TEST_F(ParameterTableTest, ConstrainSnapsSelectorsAndClampsEveryValue) {
  struct Case {
    ParamIndex index;
    double in, out;
  };
  // Selectors round to the nearest position, with 2.5 going up to 3, and clamp to 0 to 3. Output
  // clamps to ±12, and Low Boost keeps 0.123 because its 0.1 step is not applied.
  for (const Case& c : {Case{kLowFrequency, 2.5, 3}, Case{kLowFrequency, 1.4, 1}, Case{kLowFrequency, -1, 0},
                        Case{kLowFrequency, 7, 3}, Case{kOutput, 12.04, 12}, Case{kOutput, -12.5, -12},
                        Case{kLowBoost, 0.123, 0.123}}) {
    EXPECT_EQ(Param(c.index).Constrain(c.in), c.out) << Param(c.index).GetName() << " " << c.in;
  }
}

TEST_F(ParameterTableTest, NormalisedValues) {
  struct Case {
    ParamIndex index;
    double value, normalised;
  };
  // Low Boost 5 normalizes through its curve to 0.5^(1/1.5) ≈ 0.630. Output 0 is the middle of -12
  // to 12, and Low Frequency 1 is a third of 0 to 3.
  for (const Case& c : {Case{kLowBoost, 5, 0.6299605249474366}, Case{kLowBoost, 0, 0}, Case{kLowBoost, 10, 1},
                        Case{kOutput, 0, 0.5}, Case{kOutput, -12, 0}, Case{kHighAttenFrequency, 2, 1},
                        Case{kLowFrequency, 1, 1.0 / 3}}) {
    EXPECT_EQ(Param(c.index).ToNormalized(c.value), c.normalised)
        << Param(c.index).GetName() << " " << c.value;
  }
  // Inverse on the curve: 10 x 0.5^1.5 = 3.5355.
  EXPECT_EQ(Param(kLowBoost).FromNormalized(0.5), 3.5355339059327378);
  EXPECT_EQ(Param(kOutput).FromNormalized(0.75), 6.0);
  // A selector's value from a normalised one lands on a whole position.
  EXPECT_EQ(Param(kHighFrequency).FromNormalized(0.55), 3.0);
  // Bypass rounds its normalized value, so 0.5 goes up to 1.
  EXPECT_EQ(Param(kBypass).FromNormalized(0.49), 0.0);
  EXPECT_EQ(Param(kBypass).FromNormalized(0.5), 1.0);
}

TEST_F(ParameterTableTest, DisplayTexts) {
  struct Case {
    ParamIndex index;
    double value;
    const char* text;
    const char* withLabel;
  };
  // Selectors show their texts, while Bypass, having none, shows its number. Doubles show one
  // decimal, so 3.5355 shows as 3.5, and -0.0 shows without a sign. The label is joined after a
  // space.
  for (const Case& c :
       {Case{kLowFrequency, 2, "60Hz", "60Hz"}, Case{kHighAttenFrequency, 2, "20kHz", "20kHz"},
        Case{kOversampling, 1, "Oversampling On", "Oversampling On"}, Case{kBypass, 1, "1", "1"},
        Case{kOutput, -3.5, "-3.5", "-3.5 dB"}, Case{kOutput, -0.0, "0.0", "0.0 dB"},
        Case{kLowBoost, 3.5, "3.5", "3.5"}, Case{kLowBoost, 3.5355339059327378, "3.5", "3.5"}}) {
    const IParam& param = Param(c.index);
    EXPECT_EQ(param.GetDisplay(c.value), c.text) << param.GetName() << " " << c.value;
    EXPECT_EQ(param.GetDisplayWithLabel(c.value), c.withLabel) << param.GetName() << " " << c.value;
  }
  // Without an argument the current value is shown, here the default position 2.
  EXPECT_EQ(Param(kHighAttenFrequency).GetDisplay(), "20kHz");
  EXPECT_STREQ(Param(kOutput).GetLabel(), "dB");
  EXPECT_STREQ(Param(kLowFrequency).GetLabel(), "");
}

} // namespace
