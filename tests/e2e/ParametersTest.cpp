// The host parameters of an initialised instance, as a host sees them.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/e2e/ModuleFixture.h"
#include "tools/orvel-host/host-side/HostString.h"

namespace orvel::host {
namespace {

using testing::LoadedInstance;

struct ExpectedParameter {
  const char* id;
  const char* name;
  const char* type;
  int32_t steps;
  bool discrete;
  double normalized;
  const char* text;
};

const ExpectedParameter kExpected[] = {
    {"", "Master Bypass", "bool", 2, true, 0.0, "bypass"},
    {"1", "Low Boost", "double", 128, false, 0.0, "0.00"},
    {"2", "Low Atten", "double", 128, false, 0.0, "0.00"},
    {"3", "High Boost", "double", 128, false, 0.0, "0.00"},
    {"4", "High Atten", "double", 128, false, 0.0, "0.00"},
    {"5", "High Bandwidth", "double", 128, false, 1.0, "10.00"},
    {"6", "Output", "double", 128, false, 0.5, "0.00dB"},
    {"7", "Low Frequency", "int", 128, false, 0.0, "0"},
    {"8", "High Freqency", "int", 128, false, 0.0, "0"},
    {"9", "High Atten Freqency", "int", 128, false, 1.0, "2"},
    {"10", "Bypass", "int", 128, false, 1.0, "1"},
    {"11", "Oversampling", "int", 128, false, 0.0, "0"},
};

TEST(ModuleParameters, AreTheMasterBypassThenElevenInIndexOrder) {
  LoadedInstance loaded(2);
  const std::vector<HostParameter>& parameters = loaded.Parameters();
  ASSERT_EQ(parameters.size(), std::size(kExpected));
  for (size_t i = 0; i < parameters.size(); ++i) {
    SCOPED_TRACE(kExpected[i].name);
    EXPECT_EQ(parameters[i].id, kExpected[i].id);
    EXPECT_EQ(parameters[i].name, kExpected[i].name);
    EXPECT_EQ(parameters[i].type, kExpected[i].type);
    EXPECT_EQ(parameters[i].steps, kExpected[i].steps);
    EXPECT_EQ(parameters[i].discrete, kExpected[i].discrete);
    EXPECT_TRUE(parameters[i].automatable);
    EXPECT_EQ(parameters[i].masterBypass, i == 0);
    EXPECT_EQ(parameters[i].defaultNormalized, kExpected[i].normalized);
    EXPECT_EQ(parameters[i].defaultText, kExpected[i].text);
  }
}

TEST(ModuleParameters, AreAnnouncedToTheHostsAutomationInTheSameOrder) {
  LoadedInstance loaded(1);
  std::vector<std::string> ids;
  for (const HostParameter& parameter : loaded.Parameters())
    ids.push_back(parameter.id);
  EXPECT_EQ(loaded.GetInstance().Automation().RegisteredIds(), ids);
}

// Typed texts go through each parameter's own display and taper.
TEST(ModuleParameters, TakeTypedTextsThroughTheirDisplays) {
  LoadedInstance loaded(2);
  struct Case {
    const char* name;
    const char* text;
    double normalized;
    const char* shown;
  };
  const Case cases[] = {
      {"Output", "3.5dB", 15.5 / 24.0, "3.50dB"},
      {"Output", "-12", 0.0, "-12.00dB"},
      {"Low Atten", "2.5", 0.25, "2.50"},
      {"High Freqency", "4", 4.0 / 6.0, "4"},
      {"Bypass", "0", 0.0, "0"},
      {"Master Bypass", "on", 1.0, "on"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " = " + c.text);
    loaded.Set(c.name, c.text);
    const HostParameter& parameter = FindParameter(loaded.Parameters(), c.name);
    double normalized = -1.0;
    ASSERT_EQ(loaded.Effect().GetParameterNormalizedValue(parameter.id.c_str(), &normalized), AAX_SUCCESS);
    EXPECT_DOUBLE_EQ(normalized, c.normalized);
    HostString shown;
    ASSERT_EQ(loaded.Effect().GetParameterValueString(parameter.id.c_str(), &shown, 64), AAX_SUCCESS);
    EXPECT_EQ(shown.Text(), c.shown);
  }
}

TEST(ModuleParameters, RefuseUnknownNamesAndTextsTheirDisplaysDoNotRead) {
  LoadedInstance loaded(1);
  EXPECT_THROW(FindParameter(loaded.Parameters(), "Treble"), HostError);
  for (const char* name : {"Output", "Low Boost", "Oversampling", "Master Bypass"}) {
    SCOPED_TRACE(name);
    EXPECT_THROW(loaded.Set(name, "loud"), HostError);
  }
}

} // namespace
} // namespace orvel::host
