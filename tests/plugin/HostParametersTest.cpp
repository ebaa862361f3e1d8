/*
 * Checks how the host sees the plugin's parameters after set-up. The master bypass is registered
 * first with an empty identifier, then one parameter per plugin index with identifiers 1 to 11.
 * For each, the test checks the name, step count, type, automatability, normalized default and
 * value text. Further tests cover shortening Output's text to a length limit, parsing typed text
 * back into normalized values, and the sample rate taken from the host. The last one checks that
 * registration survives repeated Initialize and Uninitialize calls.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "plugin/OrvelInstance.h"

namespace {

// The host-side description expected for one registered parameter; shown is its value text at the
// default.
struct HostParameterRow {
  const char* id;
  const char* name;
  int32_t steps;
  AAX_EParameterType type;
  double normalizedDefault;
  const char* shown;
};

TEST(HostParameters, TheSetUpRegistersTheMasterBypassThenOneParameterPerIndex) {
  // Every plugin parameter, selectors included, reports 128 continuous steps; only the master
  // bypass is a two-step discrete one. Normalized defaults follow from the ranges: Output's 0 in
  // -12 to 12 is 0.5, while High Bandwidth at 10 of 10 and the two selectors at their top
  // positions are 1.0. Texts have two decimals, and selectors show their position number rather
  // than a display text.
  const HostParameterRow expected[] = {
      {"", "Master Bypass", 2, AAX_eParameterType_Discrete, 0.0, "bypass"},
      {"1", "Low Boost", 128, AAX_eParameterType_Continuous, 0.0, "0.00"},
      {"2", "Low Atten", 128, AAX_eParameterType_Continuous, 0.0, "0.00"},
      {"3", "High Boost", 128, AAX_eParameterType_Continuous, 0.0, "0.00"},
      {"4", "High Atten", 128, AAX_eParameterType_Continuous, 0.0, "0.00"},
      {"5", "High Bandwidth", 128, AAX_eParameterType_Continuous, 1.0, "10.00"},
      {"6", "Output", 128, AAX_eParameterType_Continuous, 0.5, "0.00dB"},
      {"7", "Low Frequency", 128, AAX_eParameterType_Continuous, 0.0, "0"},
      {"8", "High Freqency", 128, AAX_eParameterType_Continuous, 0.0, "0"},
      {"9", "High Atten Freqency", 128, AAX_eParameterType_Continuous, 1.0, "2"},
      {"10", "Bypass", 128, AAX_eParameterType_Continuous, 1.0, "1"},
      {"11", "Oversampling", 128, AAX_eParameterType_Continuous, 0.0, "0"},
  };
  OrvelInstance instance;
  int32_t count = 0;
  ASSERT_EQ(instance.effect->GetNumberOfParameters(&count), AAX_SUCCESS);
  ASSERT_EQ(count, 12);
  for (int32_t i = 0; i < count; ++i) {
    // Row i must describe host index i, so the table's order is the registration order.
    const HostParameterRow& row = expected[i];
    AAX_CString id, name;
    ASSERT_EQ(instance.effect->GetParameterIDFromIndex(i, &id), AAX_SUCCESS);
    EXPECT_EQ(id.Str(), row.id);
    instance.effect->GetParameterName(row.id, &name);
    EXPECT_EQ(name.Str(), row.name);
    int32_t steps = 0;
    AAX_EParameterType type{};
    AAX_CBoolean automatable = 0;
    double normalizedDefault = -1.0;
    instance.effect->GetParameterNumberOfSteps(row.id, &steps);
    instance.effect->GetParameterType(row.id, &type);
    instance.effect->GetParameterIsAutomatable(row.id, &automatable);
    instance.effect->GetParameterDefaultNormalizedValue(row.id, &normalizedDefault);
    EXPECT_EQ(steps, row.steps) << row.name;
    EXPECT_EQ(type, row.type) << row.name;
    EXPECT_TRUE(automatable) << row.name;
    EXPECT_EQ(normalizedDefault, row.normalizedDefault) << row.name;
    EXPECT_EQ(instance.ValueText(row.id), row.shown) << row.name;
  }
  EXPECT_EQ(instance.IdsOf("RegisterParameter"),
            (std::vector<std::string>{"", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11"}));
  // Seeded with a non-empty text so the check proves the call wrote the empty master bypass
  // identifier.
  AAX_CString bypassID("unset");
  instance.effect->GetMasterBypassParameter(&bypassID);
  EXPECT_EQ(bypassID.Str(), "");
  EXPECT_EQ(instance.plug->GetHostName(), "ProTools");
}

TEST(HostParameters, OutputShowsItsUnitOnlyWhereTheLimitLeavesRoom) {
  OrvelInstance instance;
  ASSERT_EQ(instance.effect->OnHostParamUpdate("6", 1.0, AAX_eUpdateSource_Parameter), AAX_SUCCESS);
  // Seven characters still fit "12.00dB". At six the unit is dropped first, and below that
  // decimals are cut, down to "12" at three.
  const std::pair<int32_t, const char*> cases[] = {
      {255, "12.00dB"}, {7, "12.00dB"}, {6, "12.00"}, {4, "12.0"}, {3, "12"}};
  for (const auto& [limit, shown] : cases)
    EXPECT_EQ(instance.ValueText("6", limit), shown) << limit;
  instance.effect->OnHostParamUpdate("6", 0.0, AAX_eUpdateSource_Parameter);
  // At 0.0 the text is eight characters, well within the default limit of 255.
  EXPECT_EQ(instance.ValueText("6"), "-12.00dB");
}

TEST(HostParameters, TypedTextsGoThroughTheParametersOwnDisplayAndTaper) {
  OrvelInstance instance;
  double normalized = -1.0;
  // Text with its unit is parsed through Output's own display and taper, so feeding the result
  // back gives 3.5 to double precision.
  ASSERT_EQ(instance.effect->GetParameterValueFromString("6", &normalized, AAX_CString("3.5dB")),
            AAX_SUCCESS);
  instance.effect->OnHostParamUpdate("6", normalized, AAX_eUpdateSource_Parameter);
  EXPECT_DOUBLE_EQ(instance.plug->GetParam(kOutput)->Value(), 3.5);

  ASSERT_EQ(instance.effect->GetParameterValueFromString("", &normalized, AAX_CString("on")), AAX_SUCCESS);
  EXPECT_EQ(normalized, 1.0);
  // Text that reads as no value is refused for a continuous, a decibel and a selector parameter
  // alike.
  for (const char* id : {"1", "6", "7"})
    EXPECT_NE(instance.effect->GetParameterValueFromString(id, &normalized, AAX_CString("loud")), AAX_SUCCESS)
        << id;
}

TEST(HostParameters, SampleRateComesFromTheHostsSinglePrecisionValue) {
  OrvelInstance instance(false);
  // The host reports a float, and the plugin widens it to double rather than rounding it to a
  // whole rate.
  instance.host.Controller().SetSampleRate(44100.7f);
  instance.Initialize();
  EXPECT_EQ(instance.plug->GetSampleRate(), static_cast<double>(44100.7f));
}

TEST(HostParameters, AHostThatCannotTellTheRateLeavesTheOneHeld) {
  // A failing call, a zero rate and a NaN rate are each ignored, leaving the 48000 default.
  for (const auto& [result, rate] : {std::pair{AAX_ERROR_NULL_OBJECT, 44100.0f}, std::pair{AAX_SUCCESS, 0.0f},
                                     std::pair{AAX_SUCCESS, std::numeric_limits<float>::quiet_NaN()}}) {
    OrvelInstance instance(false);
    if (result != AAX_SUCCESS)
      instance.host.Log().Fail("controller.GetSampleRate", result);
    instance.host.Controller().SetSampleRate(rate);
    instance.Initialize();
    EXPECT_EQ(instance.plug->GetSampleRate(), 48000.0);
  }
}

TEST(HostParameters, RepeatedInitialisesKeepExactlyOneIdentifierPerIndex) {
  OrvelInstance instance(false);
  // Before the first Initialize no identifier exists.
  EXPECT_EQ(instance.plug->ParamID(0), nullptr);
  // Even rounds initialise and then uninitialise; odd rounds only initialise, so Initialize also
  // runs twice in a row. The last round, 49, leaves the instance initialised.
  for (int round = 0; round < 50; ++round) {
    instance.Initialize();
    if (round % 2 == 0)
      instance.effect->Uninitialize();
  }
  int32_t count = -1;
  instance.effect->GetNumberOfParameters(&count);
  EXPECT_EQ(count, 12);
  for (int i = 0; i < kParamCount; ++i)
    EXPECT_EQ(std::string(instance.plug->ParamID(i)), std::to_string(i + 1));
  // Past the last index there is no identifier.
  EXPECT_EQ(instance.plug->ParamID(kParamCount), nullptr);
  instance.effect->Uninitialize();
  // Uninitialize empties the host's parameter list, but the plugin keeps the identifiers it built.
  instance.effect->GetNumberOfParameters(&count);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(std::string(instance.plug->ParamID(kParamCount - 1)), std::to_string(kParamCount));
}

} // namespace
