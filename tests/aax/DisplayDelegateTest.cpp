/*
 * Checks how the number, unit, list and two-text display delegates turn values into text and typed
 * text back into values. The Shown helpers call ValueToString with or without a length limit and
 * return only the text, ignoring the result flag, so each test compares plain strings. A shared
 * two-decimal display decorated with "dB" runs through the limit, parsing and failure tables
 * beside the bare number display, which shows where the decorator adds or withholds its unit.
 */
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/aax/AAX_CBinaryDisplayDelegate.h"
#include "platform/aax/AAX_CNumberDisplayDelegate.h"
#include "platform/aax/AAX_CStringDisplayDelegate.h"
#include "platform/aax/AAX_CUnitDisplayDelegateDecorator.h"

namespace {

template <typename T> std::string Shown(const AAX_IDisplayDelegate<T>& display, T value) {
  AAX_CString text;
  display.ValueToString(value, &text);
  return text.Str();
}

template <typename T> std::string Shown(const AAX_IDisplayDelegate<T>& display, T value, int32_t maxLength) {
  AAX_CString text;
  display.ValueToString(value, maxLength, &text);
  return text.Str();
}

// Shared by several tests: two decimals, then "dB" with no blank, so 12.0 shows as "12.00dB",
// seven characters.
const AAX_CUnitDisplayDelegateDecorator<double> kOutputDisplay(AAX_CNumberDisplayDelegate<double, 2, 0>(),
                                                               "dB");

TEST(NumberDisplayDelegate, PrintsFixedPointWithItsDecimals) {
  const AAX_CNumberDisplayDelegate<double, 2, 0> twoDecimals;
  EXPECT_EQ(Shown<double>(twoDecimals, 10.0), "10.00");
  EXPECT_EQ(Shown<double>(twoDecimals, -12.0), "-12.00");
  // The value is rounded to two decimals rather than cut, which is why it ends in 4.
  EXPECT_EQ(Shown<double>(twoDecimals, 3.5355339059327378), "3.54");
  EXPECT_EQ(Shown<int>(AAX_CNumberDisplayDelegate<int, 0, 0>(), 3), "3");
  EXPECT_EQ(Shown<int>(AAX_CNumberDisplayDelegate<int, 0, 0>(), -2), "-2");
}

struct LimitCase {
  double mValue;
  int32_t mLimit;
  const char* mNumber;   // the number display alone
  const char* mWithUnit; // with the "dB" decorator
};

TEST(NumberDisplayDelegate, LimitCutsAndDropsADanglingPoint) {
  const AAX_CNumberDisplayDelegate<double, 2, 0> number;
  // Worked cases: "12.00" cut to 4 is "12.0"; cut to 3 it is "12.", whose dangling point is
  // dropped to leave "12", as with "5." and "-12.". The unit follows only when the whole text
  // fits, so "12.00dB" needs a limit of 7 and "0.00dB" needs 6. A limit of zero or below gives
  // empty text.
  const LimitCase cases[] = {
      {12.0, 32, "12.00", "12.00dB"},
      {12.0, 7, "12.00", "12.00dB"},
      {12.0, 6, "12.00", "12.00"},
      {12.0, 5, "12.00", "12.00"},
      {12.0, 4, "12.0", "12.0"},
      {12.0, 3, "12", "12"},
      {12.0, 2, "12", "12"},
      {12.0, 1, "1", "1"},
      {12.0, 0, "", ""},
      {12.0, -4, "", ""},
      {5.0, 2, "5", "5"},
      {5.0, 4, "5.00", "5.00"},
      {-12.0, 4, "-12", "-12"},
      {0.0, 5, "0.00", "0.00"},
      {0.0, 6, "0.00", "0.00dB"},
  };
  // Every row checks both displays, and the streamed value and limit name a failing row.
  for (const LimitCase& c : cases) {
    EXPECT_EQ(Shown<double>(number, c.mValue, c.mLimit), c.mNumber) << c.mValue << " limit " << c.mLimit;
    EXPECT_EQ(Shown<double>(kOutputDisplay, c.mValue, c.mLimit), c.mWithUnit)
        << c.mValue << " limit " << c.mLimit;
  }
}

TEST(UnitDisplayDelegateDecorator, UnlimitedTextCarriesTheUnitWithoutABlank) {
  EXPECT_EQ(Shown<double>(kOutputDisplay, 12.0), "12.00dB");
  EXPECT_EQ(Shown<double>(kOutputDisplay, -12.0), "-12.00dB");
  // An empty unit adds nothing, so a limit of 1 still fits the single digit "2".
  const AAX_CUnitDisplayDelegateDecorator<int> noUnit(AAX_CNumberDisplayDelegate<int, 0, 0>(), "");
  EXPECT_EQ(Shown<int>(noUnit, 2), "2");
  EXPECT_EQ(Shown<int>(noUnit, 2, 1), "2");
}

TEST(UnitDisplayDelegateDecorator, NoUnitAfterAnInnerTextBeyondTheLimit) {
  // A list display ignores the limit, so its text may already be longer than the limit.
  const AAX_CStringDisplayDelegate<int> list(
      std::vector<AAX_CStringDisplayDelegate<int>::Entry>{{3, "100Hz"}});
  // The inner "100Hz" is five characters whatever the limit: at limit 3 the decorator keeps it and
  // adds no unit, while at limit 6 the "!" fits exactly.
  const AAX_CUnitDisplayDelegateDecorator<int> decorated(list, "!");
  EXPECT_EQ(Shown<int>(decorated, 3, 3), "100Hz");
  EXPECT_EQ(Shown<int>(decorated, 3, 6), "100Hz!");
  EXPECT_EQ(Shown<int>(decorated, 3), "100Hz!");
}

TEST(UnitDisplayDelegateDecorator, ClonesAreIndependentCopies) {
  std::unique_ptr<AAX_IDisplayDelegate<double>> copy;
  {
    const AAX_CUnitDisplayDelegateDecorator<double> original(AAX_CNumberDisplayDelegate<double, 2, 0>(),
                                                             "Hz");
    // The original is destroyed at the end of the block, so the clone's later "4.00Hz" shows that
    // it keeps its own inner display and unit.
    copy = original.Clone();
  }
  EXPECT_EQ(Shown<double>(*copy, 4.0), "4.00Hz");
}

TEST(UnitDisplayDelegateDecorator, TypedTextMayCarryTheUnit) {
  struct Case {
    const char* mText;
    double mValue;
  };
  // Accepted forms include a leading blank, a blank before the unit, a leading plus sign and the
  // exact text the display itself writes.
  const Case cases[] = {{"3.5dB", 3.5}, {"3.5", 3.5}, {" -7.25 dB", -7.25}, {"+2", 2.0}, {"12.00dB", 12.0}};
  for (const Case& c : cases) {
    double value = -99.0;
    EXPECT_TRUE(kOutputDisplay.StringToValue(AAX_CString(c.mText), &value)) << c.mText;
    EXPECT_EQ(value, c.mValue) << c.mText;
  }
  // The unit alone is read whole, and is no number.
  double value = -99.0;
  EXPECT_FALSE(kOutputDisplay.StringToValue(AAX_CString("dB"), &value));
  // A failed read leaves 0.0 in the output, not the preset -99.
  EXPECT_EQ(value, 0.0);
}

TEST(NumberDisplayDelegate, IntegerDisplayTruncatesTypedNumbers) {
  const AAX_CNumberDisplayDelegate<int, 0, 0> display;
  struct Case {
    const char* mText;
    int mValue;
  };
  // Fractions are cut toward zero (2.9 to 2, -2.9 to -2), exponents are read, and values beyond
  // int are limited to its largest and smallest values instead of being refused.
  const Case cases[] = {{"2", 2},      {"2.9", 2},           {"-2.9", -2},
                        {"1e3", 1000}, {"1e12", 2147483647}, {"-1e12", -2147483647 - 1}};
  for (const Case& c : cases) {
    int value = -99;
    EXPECT_TRUE(display.StringToValue(AAX_CString(c.mText), &value)) << c.mText;
    EXPECT_EQ(value, c.mValue) << c.mText;
  }
}

TEST(NumberDisplayDelegate, TextThatIsNoNumberFailsOnEveryNumberDisplay) {
  const AAX_CNumberDisplayDelegate<double, 2, 0> doubleNumber;
  const AAX_CNumberDisplayDelegate<int, 0, 0> intNumber;
  const AAX_CUnitDisplayDelegateDecorator<int> intWithUnit(intNumber, "");
  // Refused: words, infinity and NaN spellings, empty or blank text, trailing letters, a double
  // overflow as in "1e999", hex, doubled signs and a comma as the decimal point. Each of the four
  // displays must also zero its output.
  const char* const texts[] = {"abc", "Output", "inf",   "nan",  "infinity", "",
                               "  ",  "12abc",  "1e999", "0x10", "+-1",      "1,5"};
  for (const char* text : texts) {
    double d = -99.0;
    EXPECT_FALSE(doubleNumber.StringToValue(AAX_CString(text), &d)) << text;
    EXPECT_EQ(d, 0.0) << text;
    d = -99.0;
    EXPECT_FALSE(kOutputDisplay.StringToValue(AAX_CString(text), &d)) << text;
    EXPECT_EQ(d, 0.0) << text;
    int i = -99;
    EXPECT_FALSE(intNumber.StringToValue(AAX_CString(text), &i)) << text;
    EXPECT_EQ(i, 0) << text;
    i = -99;
    EXPECT_FALSE(intWithUnit.StringToValue(AAX_CString(text), &i)) << text;
    EXPECT_EQ(i, 0) << text;
  }
}

class StringDisplayDelegate : public testing::Test {
protected:
  // Value 1 has two entries: the first gives its text, and the second's text is not read back, as
  // the next tests expect.
  const AAX_CStringDisplayDelegate<int> mDisplay{std::vector<AAX_CStringDisplayDelegate<int>::Entry>{
      {0, "20Hz"}, {1, "30Hz"}, {2, "60Hz"}, {3, "100Hz"}, {1, "Duplicate"}}};
};

TEST_F(StringDisplayDelegate, ShowsTheEntryOfTheValueWithoutLimit) {
  EXPECT_EQ(Shown<int>(mDisplay, 2), "60Hz");
  EXPECT_EQ(Shown<int>(mDisplay, 3, 2), "100Hz");
  EXPECT_EQ(Shown<int>(mDisplay, 1), "30Hz"); // the first of two entries for 1
  AAX_CString text;
  // A value with no entry reports failure and writes this fixed text, which the limit of 4 does
  // not shorten.
  EXPECT_FALSE(mDisplay.ValueToString(7, 4, &text));
  EXPECT_EQ(text.Str(), "String Not Found");
}

TEST_F(StringDisplayDelegate, ReadsOnlyExactEntryTexts) {
  int value = -1;
  EXPECT_TRUE(mDisplay.StringToValue(AAX_CString("100Hz"), &value));
  EXPECT_EQ(value, 3);
  // Reading is case-sensitive and needs a whole entry text; each failure writes 0 to the output.
  for (const char* text : {"100hz", "100", "Duplicate", ""}) {
    value = -1;
    EXPECT_FALSE(mDisplay.StringToValue(AAX_CString(text), &value)) << text;
    EXPECT_EQ(value, 0) << text;
  }
}

TEST(BinaryDisplayDelegate, ShowsAndReadsItsTwoTexts) {
  const AAX_CBinaryDisplayDelegate<bool> display("bypass", "on");
  EXPECT_EQ(Shown<bool>(display, false), "bypass");
  EXPECT_EQ(Shown<bool>(display, true), "on");
  EXPECT_EQ(Shown<bool>(display, false, 2), "bypass");

  bool value = false;
  EXPECT_TRUE(display.StringToValue(AAX_CString("on"), &value));
  EXPECT_TRUE(value);
  EXPECT_TRUE(display.StringToValue(AAX_CString("bypass"), &value));
  EXPECT_FALSE(value);
  // Reading compares whole texts with case, so "On" and "1" fail, and a failed read writes false.
  for (const char* text : {"On", "off", "1", ""}) {
    value = true;
    EXPECT_FALSE(display.StringToValue(AAX_CString(text), &value)) << text;
    EXPECT_FALSE(value) << text;
  }
}

} // namespace
