// The host parameters of an initialised instance, as a host sees them.
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "tests/e2e/ModuleFixture.h"

namespace orvel::host {
namespace {

using testing::LoadedInstance;

// One row of the table below; `steps`, `discrete`, the texts and `isSwitch` are compared field by
// field with the HostParameter at the same index.
struct ExpectedParameter {
  const char* id;
  const char* name;
  const char* type;
  int32_t steps;
  bool discrete;
  double normalized;
  const char* text;
  const char* minText;
  const char* maxText;
  const char* unit;
  bool isSwitch;
};

// Rows are in the host's index order: the master bypass, with an empty id, comes first, then ids
// "1" to "11". `normalized` and `text` are the default in both forms. Every row but the master
// bypass has 128 steps and is not discrete. The "Freqency" spellings must match the names the
// module reports, so they are kept as they are.
const ExpectedParameter kExpected[] = {
    {"", "Master Bypass", "bool", 2, true, 0.0, "bypass", "bypass", "on", "", true},
    {"1", "Low Boost", "double", 128, false, 0.0, "0.00", "0.00", "10.00", "", false},
    {"2", "Low Atten", "double", 128, false, 0.0, "0.00", "0.00", "10.00", "", false},
    {"3", "High Boost", "double", 128, false, 0.0, "0.00", "0.00", "10.00", "", false},
    {"4", "High Atten", "double", 128, false, 0.0, "0.00", "0.00", "10.00", "", false},
    {"5", "High Bandwidth", "double", 128, false, 1.0, "10.00", "0.00", "10.00", "", false},
    {"6", "Output", "double", 128, false, 0.5, "0.00dB", "-12.00dB", "12.00dB", "dB", false},
    {"7", "Low Frequency", "int", 128, false, 0.0, "0", "0", "3", "", false},
    {"8", "High Freqency", "int", 128, false, 0.0, "0", "0", "6", "", false},
    {"9", "High Atten Freqency", "int", 128, false, 1.0, "2", "0", "2", "", false},
    {"10", "Bypass", "int", 128, false, 1.0, "1", "0", "1", "", true},
    {"11", "Oversampling", "int", 128, false, 0.0, "0", "0", "1", "", true},
};

TEST(ModuleParameters, AreTheMasterBypassThenElevenInIndexOrder) {
  LoadedInstance loaded(2);
  const std::vector<HostParameter>& parameters = loaded.Parameters();
  // ASSERT rather than EXPECT, so the loop below never indexes past either array when the counts
  // differ.
  ASSERT_EQ(parameters.size(), std::size(kExpected));
  for (size_t i = 0; i < parameters.size(); ++i) {
    // Labels any failure with the parameter's name, so a mismatch does not need its index worked
    // out.
    SCOPED_TRACE(kExpected[i].name);
    EXPECT_EQ(parameters[i].id, kExpected[i].id);
    EXPECT_EQ(parameters[i].name, kExpected[i].name);
    EXPECT_EQ(parameters[i].type, kExpected[i].type);
    EXPECT_EQ(parameters[i].steps, kExpected[i].steps);
    EXPECT_EQ(parameters[i].discrete, kExpected[i].discrete);
    // Every parameter is automatable, so this has no column in the table.
    EXPECT_TRUE(parameters[i].automatable);
    // Only index 0 carries the master-bypass flag.
    EXPECT_EQ(parameters[i].masterBypass, i == 0);
    EXPECT_EQ(parameters[i].defaultNormalized, kExpected[i].normalized);
    EXPECT_EQ(parameters[i].defaultText, kExpected[i].text);
    EXPECT_EQ(parameters[i].minText, kExpected[i].minText);
    EXPECT_EQ(parameters[i].maxText, kExpected[i].maxText);
    EXPECT_EQ(parameters[i].unit, kExpected[i].unit);
    // Every parameter but the master bypass has a numeric range. Only Output's range is checked
    // below, because its texts carry a unit.
    EXPECT_EQ(parameters[i].minNumber.has_value(), i != 0);
    EXPECT_EQ(parameters[i].IsSwitch(), kExpected[i].isSwitch);
  }
  // Index 6 is Output. Its numeric range of -12 to 12 spans 24 dB, which gives the normalized
  // values in the typed-text cases.
  EXPECT_EQ(parameters[6].minNumber, -12.0);
  EXPECT_EQ(parameters[6].maxNumber, 12.0);
}

// The ids the host's automation registered must equal the parameter ids in the same order, which
// ties automation slots to parameter indices.
TEST(ModuleParameters, AreAnnouncedToTheHostsAutomationInTheSameOrder) {
  LoadedInstance loaded(1);
  std::vector<std::string> ids;
  for (const HostParameter& parameter : loaded.Parameters())
    ids.push_back(parameter.id);
  EXPECT_EQ(loaded.GetInstance().Automation().RegisteredIds(), ids);
}

// Typed texts go through each parameter's own display and taper, as `params` shows them.
TEST(ModuleParameters, TakeTypedTextsThroughTheirDisplays) {
  // Cases run in sequence on one instance, so each Set is read back right after it is made. Output
  // maps (dB + 12) / 24: "3.5dB" gives 15.5 / 24, and "-6" gives 6 / 24 = 0.25. Spaces and unit
  // case are ignored. Linear 0–10 parameters give value / 10. Integer ones give value / max, so 4
  // of 6 is 4/6. Switches read on/off in any case. Low Boost has a taper: 5 of 10 gives
  // 0.5^(1/1.5). Names match in any case.
  LoadedInstance loaded(2);
  struct Case {
    const char* name;
    const char* text;
    double normalized;
    const char* shown;
  };
  const Case cases[] = {
      {"Output", "3.5dB", 15.5 / 24.0, "3.50dB"},
      {"Output", " 3.5 DB ", 15.5 / 24.0, "3.50dB"},
      {"Output", "-6", 0.25, "-6.00dB"},
      {"Output", "-12", 0.0, "-12.00dB"},
      {"Low Atten", "2.5", 0.25, "2.50"},
      {"High Freqency", "4", 4.0 / 6.0, "4"},
      {"Bypass", "0", 0.0, "0"},
      {"Bypass", "ON", 1.0, "1"},
      {"Oversampling", "on", 1.0, "1"},
      {"Oversampling", "off", 0.0, "0"},
      {"Master Bypass", "on", 1.0, "on"},
      {"Master Bypass", "off", 0.0, "bypass"},
      {"low boost", "5", std::pow(0.5, 1.0 / 1.5), "5.00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " = " + c.text);
    loaded.Set(c.name, c.text);
    const HostParameter& parameter = FindParameter(loaded.Parameters(), c.name);
    // DOUBLE_EQ allows a few ULPs, because expected values such as 15.5 / 24 and the pow taper are
    // computed here apart from the module's own arithmetic.
    EXPECT_DOUBLE_EQ(CurrentNormalized(loaded.Effect(), parameter), c.normalized);
    EXPECT_EQ(CurrentText(loaded.Effect(), parameter), c.shown);
  }
  // None of these texts is out of range, so none may add a warning.
  EXPECT_EQ(loaded.Warnings(), "");
}

// Each out-of-range number is clamped to the nearest limit and shown with that limit's display:
// "50" of 0–10 shows "10.00", and "-40dB" shows "-12.00dB". Each adds one warning line.
TEST(ModuleParameters, LimitANumberOutsideTheRangeWithAWarning) {
  LoadedInstance loaded(1);
  struct Case {
    const char* name;
    const char* text;
    const char* shown;
  };
  const Case cases[] = {
      {"Low Boost", "50", "10.00"}, {"Output", "-40dB", "-12.00dB"}, {"Low Frequency", "7", "3"},
      {"Bypass", "2", "1"},         {"High Atten", "1e9", "10.00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " = " + c.text);
    // Warnings accumulate across cases, so only the text added by this Set is examined.
    const size_t before = loaded.Warnings().size();
    loaded.Set(c.name, c.text);
    EXPECT_EQ(CurrentText(loaded.Effect(), FindParameter(loaded.Parameters(), c.name)), c.shown);
    const std::string warning = loaded.Warnings().substr(before);
    // rfind from position 0 is a prefix test: the new warning must start with the host's tag, then
    // name=text, then "is outside".
    EXPECT_EQ(warning.rfind("orvel-host: warning: " + std::string(c.name) + "=" + c.text + " is outside ", 0),
              0u)
        << warning;
    EXPECT_NE(warning.find("limited to " + std::string(c.shown) + "\n"), std::string::npos) << warning;
  }
}

// An unknown name and texts a display cannot read are refused with a UsageError, not clamped. NaN
// and infinity are refused even for numeric parameters. A unit other than the parameter's own, a
// fractional switch value and an empty text are refused too.
TEST(ModuleParameters, RefuseUnknownNamesAndTextsTheirDisplaysDoNotRead) {
  LoadedInstance loaded(1);
  EXPECT_THROW(FindParameter(loaded.Parameters(), "Treble"), UsageError);
  const std::pair<const char*, const char*> refused[] = {
      {"Output", "loud"},         {"Output", "3 Hz"},       {"Output", "nan"},
      {"Low Boost", "inf"},       {"Low Boost", "3dB"},     {"Oversampling", "yes"},
      {"Master Bypass", "maybe"}, {"Master Bypass", "1.5"}, {"Low Frequency", ""},
  };
  for (const auto& [name, text] : refused) {
    SCOPED_TRACE(std::string(name) + " = " + text);
    try {
      loaded.Set(name, text);
      // Reached only if Set accepted the text.
      ADD_FAILURE() << "taken";
    } catch (const UsageError& error) {
      // The message must say what was refused and, after ": give ", what the parameter does take.
      EXPECT_NE(std::string(error.what()).find("does not take"), std::string::npos) << error.what();
      EXPECT_NE(std::string(error.what()).find(": give "), std::string::npos) << error.what();
    }
  }
}

} // namespace
} // namespace orvel::host
