/*
 * Tests AAX_CParameter together with its taper and display delegates. The default and every set
 * value pass through the taper. A change of value is posted to the automation delegate. Requests
 * go to that delegate instead of changing the value, and NaN input is ignored. Text is converted
 * both ways through taper and display, and the InstanceServices log records each delegate call.
 */
#include <cmath>
#include <limits>
#include <memory>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/aax/AAX_CBinaryDisplayDelegate.h"
#include "platform/aax/AAX_CBinaryTaperDelegate.h"
#include "platform/aax/AAX_CLinearTaperDelegate.h"
#include "platform/aax/AAX_CNumberDisplayDelegate.h"
#include "platform/aax/AAX_CParameter.h"
#include "platform/aax/AAX_CUnitDisplayDelegateDecorator.h"
#include "platform/aax/AAX_HostServices.h"
#include "platform/iplug/AAX_CIPlugTaperDelegate.h"
#include "platform/iplug/IParam.h"
#include "tools/orvel-host/host-side/InstanceServices.h"
#include "tools/orvel-host/host-side/RegistrationHost.h"

namespace {

using orvel::host::Call;
using orvel::host::InstanceServices;
using testing::ElementsAre;
using testing::IsEmpty;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Builds an integer parameter over 0..3, so its values sit at normalized 0, 1/3, 2/3 and 1. It
// shows whole numbers with an empty unit.
std::unique_ptr<AAX_CParameter<int>> MakeSelector(const char* id, int defaultValue) {
  return std::make_unique<AAX_CParameter<int>>(
      id, "Low Frequency", defaultValue, AAX_CLinearTaperDelegate<int, 1>(0, 3),
      AAX_CUnitDisplayDelegateDecorator<int>(AAX_CNumberDisplayDelegate<int, 0, 0>(), ""), true);
}

std::unique_ptr<AAX_CParameter<bool>> MakeMasterBypass() {
  return std::make_unique<AAX_CParameter<bool>>("", "Master Bypass", false, AAX_CBinaryTaperDelegate<bool>(),
                                                AAX_CBinaryDisplayDelegate<bool>("bypass", "on"), true);
}

// Reads the display text of the current value as a std::string, so it can be compared with literal
// text.
std::string ValueString(const AAX_IParameter& parameter) {
  AAX_CString text;
  parameter.GetValueString(&text);
  return text.Str();
}

TEST(Parameter, DefaultIsTakenThroughTheTaper) {
  // The default 9 lies above the taper's maximum of 3, so the parameter starts at 3 with a
  // normalized default of 1.0. A default of 2 gives 2/3.
  const auto beyondRange = MakeSelector("7", 9);
  EXPECT_EQ(beyondRange->GetValue(), 3);
  EXPECT_EQ(beyondRange->GetNormalizedDefaultValue(), 1.0);
  EXPECT_EQ(MakeSelector("7", 2)->GetNormalizedValue(), 2.0 / 3.0);

  iplug::IParam lowBoost;
  lowBoost.InitDouble("Low Boost", 0.0, 0.0, 10.0, 0.1, "", 0, "", iplug::IParam::ShapePowCurve(1.5));
  // The default 12.0 lies beyond the IParam range 0..10 and comes out as 10.0. A parameter whose
  // steps were never set reports 128 steps and the continuous type.
  const AAX_CParameter<double> host("1", "Low Boost", 12.0, iplug::AAX_CIPlugTaperDelegate<double>(lowBoost),
                                    AAX_CNumberDisplayDelegate<double, 2, 0>(), true);
  EXPECT_EQ(host.GetValue(), 10.0);
  EXPECT_EQ(host.GetNormalizedDefaultValue(), 1.0);
  EXPECT_EQ(host.GetNumberOfSteps(), 128);
  EXPECT_EQ(host.GetType(), AAX_eParameterType_Continuous);
  EXPECT_STREQ(host.Identifier(), "1");
  EXPECT_STREQ(host.Name(), "Low Boost");
  EXPECT_TRUE(host.Automatable());
}

TEST(Parameter, MasterBypassFollowsItsBinaryTaperAndDisplay) {
  const auto bypass = MakeMasterBypass();
  bypass->UpdateNormalizedValue(0.0);
  EXPECT_FALSE(bypass->GetValue());
  EXPECT_EQ(ValueString(*bypass), "bypass");
  // The binary taper makes any normalized value above zero true, so 0.001 already reads "on".
  bypass->UpdateNormalizedValue(0.001);
  EXPECT_TRUE(bypass->GetValue());
  EXPECT_EQ(ValueString(*bypass), "on");

  double normalized = -1.0;
  EXPECT_TRUE(bypass->GetNormalizedValueFromString(AAX_CString("bypass"), &normalized));
  EXPECT_EQ(normalized, 0.0);
  normalized = -1.0;
  // Only the display delegate's own words parse. "off" fails and leaves the output untouched.
  EXPECT_FALSE(bypass->GetNormalizedValueFromString(AAX_CString("off"), &normalized));
  EXPECT_EQ(normalized, -1.0);
}

TEST(Parameter, UpdateReportsOnlyAChangedValue) {
  InstanceServices host;
  const auto selector = MakeSelector("7", 0);
  selector->SetAutomationDelegate(&host.Automation());
  host.Log().Clear();

  selector->UpdateNormalizedValue(0.5);  // 2
  selector->UpdateNormalizedValue(0.55); // still 2
  selector->UpdateNormalizedValue(1.5);  // limited to 1: 3
  selector->UpdateNormalizedValue(-2.0); // limited to 0: 0
  // Only updates that change the integer value are posted. Each carries the normalized value after
  // it is limited to 0..1: 0.5 is posted as given rather than 2/3, 0.55 still rounds to 2 and
  // posts nothing, and 1.5 is posted as 1.0.
  EXPECT_THAT(host.Log().Lines(), ElementsAre(Call("automation.PostCurrentValue", "7", 0.5),
                                              Call("automation.PostCurrentValue", "7", 1.0),
                                              Call("automation.PostCurrentValue", "7", 0.0)));
  EXPECT_EQ(selector->GetValue(), 0);
}

TEST(Parameter, NaNChangesNothing) {
  InstanceServices host;
  const auto selector = MakeSelector("7", 2);
  selector->SetAutomationDelegate(&host.Automation());
  host.Log().Clear();

  // NaN leaves the value at 2. The text conversion returns false and keeps the old text, and
  // nothing is posted.
  selector->UpdateNormalizedValue(kNaN);
  selector->SetNormalizedValue(kNaN);
  AAX_CString text("unchanged");
  EXPECT_FALSE(selector->GetStringFromNormalizedValue(kNaN, 8, &text));
  EXPECT_EQ(text.Str(), "unchanged");
  EXPECT_EQ(selector->GetValue(), 2);
  EXPECT_THAT(host.Log().Lines(), IsEmpty());
}

TEST(Parameter, RequestGoesToTheAutomationDelegateAndWaitsForTheHost) {
  InstanceServices host;
  const auto selector = MakeSelector("7", 0);
  selector->SetAutomationDelegate(&host.Automation());
  host.Log().Clear();

  // With a delegate attached, Touch, SetNormalizedValue and Release become requests. 4.0 is
  // limited to 1.0 before it is sent, and the value stays 0 because the host never answered with
  // an update.
  selector->Touch();
  selector->SetNormalizedValue(1.0);
  selector->SetNormalizedValue(4.0);
  selector->Release();
  EXPECT_THAT(host.Log().Lines(), ElementsAre(Call("automation.PostTouchRequest", "7"),
                                              Call("automation.PostSetValueRequest", "7", 1.0),
                                              Call("automation.PostSetValueRequest", "7", 1.0),
                                              Call("automation.PostReleaseRequest", "7")));
  EXPECT_EQ(selector->GetValue(), 0);
}

TEST(Parameter, WithoutAutomationDelegateARequestUpdatesAtOnce) {
  // Without a delegate, the same steps apply 1.0 at once, which gives the maximum of 3.
  const auto selector = MakeSelector("7", 0);
  selector->Touch();
  selector->SetNormalizedValue(1.0);
  selector->Release();
  EXPECT_EQ(selector->GetValue(), 3);
}

TEST(Parameter, AttachingRegistersAndDetachingOrDestroyingUnregisters) {
  InstanceServices first;
  InstanceServices second;
  auto selector = MakeSelector("7", 0);
  selector->SetAutomationDelegate(&first.Automation());
  // Moving to a second delegate unregisters the parameter from the first. Destroying it
  // unregisters it from the second.
  selector->SetAutomationDelegate(&second.Automation());
  selector.reset();
  EXPECT_THAT(first.Log().Lines(), ElementsAre(Call("automation.RegisterParameter", "7"),
                                               Call("automation.UnregisterParameter", "7")));
  EXPECT_THAT(second.Log().Lines(), ElementsAre(Call("automation.RegisterParameter", "7"),
                                                Call("automation.UnregisterParameter", "7")));
}

TEST(Parameter, StepCountBelowOneIsRefusedAndReported) {
  orvel::host::RegistrationHost host;
  // Installs the RegistrationHost as host services for this scope, so the parameter's failed
  // checks are recorded as reports with their notes.
  const AAX_CHostServices::Scope installed(&host);
  const auto bypass = MakeMasterBypass();
  bypass->SetNumberOfSteps(0);
  bypass->SetNumberOfSteps(-3);
  // Both refused counts leave the default of 128 steps, and each adds one report.
  EXPECT_EQ(bypass->GetNumberOfSteps(), 128);
  std::vector<std::string> notes;
  for (const orvel::host::AssertionReport& report : host.Services().Assertions())
    notes.push_back(report.note);
  EXPECT_THAT(notes, ElementsAre("0 < numSteps", "0 < numSteps"));
  bypass->SetNumberOfSteps(2);
  bypass->SetType(AAX_eParameterType_Discrete);
  EXPECT_EQ(bypass->GetNumberOfSteps(), 2);
  EXPECT_EQ(bypass->GetType(), AAX_eParameterType_Discrete);
}

TEST(Parameter, TextsBothWaysGoThroughTaperAndDisplay) {
  iplug::IParam output;
  output.InitDouble("Output", 0.0, -12.0, 12.0, 0.1, "dB");
  const AAX_CParameter<double> host(
      "6", "Output", 0.0, iplug::AAX_CIPlugTaperDelegate<double>(output),
      AAX_CUnitDisplayDelegateDecorator<double>(AAX_CNumberDisplayDelegate<double, 2, 0>(), "dB"), true);
  EXPECT_EQ(ValueString(host), "0.00dB");

  AAX_CString text;
  // With room for 3 characters the text comes out as "12". With 32 it is the full "-12.00dB",
  // because -0.5 is limited to 0, the minimum.
  EXPECT_TRUE(host.GetStringFromNormalizedValue(1.0, 3, &text));
  EXPECT_EQ(text.Str(), "12");
  EXPECT_TRUE(host.GetStringFromNormalizedValue(-0.5, 32, &text));
  EXPECT_EQ(text.Str(), "-12.00dB");

  double normalized = -1.0;
  EXPECT_TRUE(host.GetNormalizedValueFromString(AAX_CString("3.5dB"), &normalized));
  // "3.5dB" parses with its unit and gives 15.5/24 = 0.6458..., its linear place in -12..12. "99"
  // lies beyond the range and gives 1.0.
  EXPECT_EQ(normalized, (3.5 + 12.0) / 24.0);
  EXPECT_TRUE(host.GetNormalizedValueFromString(AAX_CString("99"), &normalized));
  EXPECT_EQ(normalized, 1.0);
  normalized = -1.0;
  EXPECT_FALSE(host.GetNormalizedValueFromString(AAX_CString("loud"), &normalized));
  EXPECT_EQ(normalized, -1.0);
}

} // namespace
