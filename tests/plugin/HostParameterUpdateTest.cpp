/*
 * Drives a fully set-up instance through the host's parameter-update entry point and checks the
 * effect on the plugin parameter, the signal-path settings, the change counter and the host's
 * recorded automation. Each identifier string selects one plugin index. The normalized value is
 * turned into a plain value by that parameter's own shape and then clamped to its range. The empty
 * identifier is the master bypass, which has no plugin parameter. Accepted updates add one change
 * whether or not the value moved, and rejected ones add none.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <thread>
#include <vector>

#include "platform/iplug/Timer.h"
#include "plugin/OrvelInstance.h"

namespace {

// One host update: the identifier and normalized value sent, and the plugin index and plain value
// it must produce.
struct UpdateCase {
  const char* id;
  double normalized;
  ParamIndex index;
  double value;
};

TEST(HostParameterUpdate, EachIdentifierSetsItsParameterThroughItsShape) {
  // Worked cases: Low Boost's curve gives 10 x 0.5^1.5 = 3.5355. Bypass rounds 0.49 down to 0 and
  // 0.5 up to 1. Low Frequency 1.0 lands on its top position, 3. Output 1.7 is clamped to 12 and
  // Low Boost -0.2 to 0.
  const UpdateCase cases[] = {
      {"6", 0.5, kOutput, 0.0},       {"1", 0.5, kLowBoost, 3.5355339059327378},
      {"10", 0.49, kBypass, 0.0},     {"10", 0.5, kBypass, 1.0},
      {"7", 1.0, kLowFrequency, 3.0}, {"6", 1.7, kOutput, 12.0},
      {"1", -0.2, kLowBoost, 0.0},
  };
  for (const UpdateCase& c : cases) {
    // A fresh instance per case, so no earlier case can leave a value behind.
    OrvelInstance instance;
    const int32_t before = instance.Changes();
    EXPECT_EQ(instance.effect->OnHostParamUpdate(c.id, c.normalized, AAX_eUpdateSource_Parameter),
              AAX_SUCCESS);
    EXPECT_EQ(instance.plug->GetParam(c.index)->Value(), c.value) << c.id << " at " << c.normalized;
    EXPECT_EQ(instance.Changes(), before + 1);
  }
}

TEST(HostParameterUpdate, ReachesTheSignalPathAndLeavesOtherParametersAlone) {
  OrvelInstance instance;
  // Output at 1.0 is +12 dB, a gain of 10^(12/20) ≈ 3.981. Oversampling at 1.0 sets factor 2 and
  // raises the engaged latency from 16 to 80.
  instance.effect->OnHostParamUpdate("6", 1.0, AAX_eUpdateSource_Parameter);
  instance.effect->OnHostParamUpdate("11", 1.0, AAX_eUpdateSource_Parameter);
  const SignalPathSettings s = instance.plug->GetSignalPath().Settings();
  EXPECT_NEAR(s.outputGain, 3.98107170553, 1e-11);
  EXPECT_EQ(s.oversamplingFactor, 2);
  EXPECT_EQ(s.latencyWhenEngaged, 80);
  // Q and engaged keep their default-derived values, showing the two updates touched nothing else.
  EXPECT_EQ(s.bandwidthQ, 0.4);
  EXPECT_EQ(s.engaged, 1);
}

TEST(HostParameterUpdate, TheMasterBypassHasNoPluginParameter) {
  OrvelInstance instance;
  const int32_t before = instance.Changes();
  // The empty identifier is accepted and counted as a change even though it reaches no plugin
  // parameter.
  EXPECT_EQ(instance.effect->OnHostParamUpdate("", 1.0, AAX_eUpdateSource_Parameter), AAX_SUCCESS);
  EXPECT_EQ(instance.Normalized(""), 1.0);
  EXPECT_EQ(instance.ValueText(""), "on");
  EXPECT_EQ(instance.Changes(), before + 1);
  for (int i = 0; i < kParamCount; ++i)
    EXPECT_EQ(instance.plug->GetParam(i)->Value(), instance.plug->GetParam(i)->GetDefault());
}

TEST(HostParameterUpdate, UnknownIdentifiersAndNaNChangeNothing) {
  OrvelInstance instance;
  const int32_t before = instance.Changes();
  // Identifiers outside 1 to 11 and non-numeric ones are all rejected as unknown, and so is a null
  // pointer below.
  for (const char* id : {"12", "0", "abc", "-1"})
    EXPECT_EQ(instance.effect->OnHostParamUpdate(id, 0.5, AAX_eUpdateSource_Parameter),
              AAX_ERROR_INVALID_PARAMETER_ID)
        << id;
  EXPECT_EQ(instance.effect->OnHostParamUpdate(nullptr, 0.5, AAX_eUpdateSource_Parameter),
            AAX_ERROR_INVALID_PARAMETER_ID);
  // A NaN value for a known identifier is refused with a different error, and Output keeps its
  // 0.0.
  EXPECT_EQ(instance.effect->OnHostParamUpdate("6", std::numeric_limits<double>::quiet_NaN(),
                                               AAX_eUpdateSource_Parameter),
            AAX_ERROR_INVALID_ARGUMENT);
  EXPECT_EQ(instance.plug->GetParam(kOutput)->Value(), 0.0);
  EXPECT_EQ(instance.Changes(), before);
}

TEST(HostParameterUpdate, BeforeTheSetUpNoIdentifierIsKnown) {
  // Without Initialize no identifier is registered yet, so even a valid one is refused.
  OrvelInstance instance(false);
  EXPECT_EQ(instance.effect->OnHostParamUpdate("1", 0.5, AAX_eUpdateSource_Parameter),
            AAX_ERROR_INVALID_PARAMETER_ID);
}

TEST(HostParameterUpdate, EveryUpdateCountsEvenWithTheValueAlreadyHeld) {
  OrvelInstance instance;
  const int32_t before = instance.Changes();
  // The same value twice: both calls count as changes, but the host parameter posts its current
  // value only once.
  instance.effect->OnHostParamUpdate("3", 0.4, AAX_eUpdateSource_Parameter);
  instance.effect->OnHostParamUpdate("3", 0.4, AAX_eUpdateSource_Parameter);
  EXPECT_EQ(instance.Changes(), before + 2);
  EXPECT_EQ(instance.host.Log().CallsOf("automation.PostCurrentValue").size(), 1u)
      << "the host parameter reports a new value only once";
}

TEST(HostParameterUpdate, RelativeUpdateIsLimitedToOne) {
  OrvelInstance instance;
  // High Bandwidth is linear over 0 to 10, so 0.9 is 9.0. A relative step of 0.3 would reach 1.2,
  // is clamped to 1.0, and gives the value 10.
  instance.effect->OnHostParamUpdate("5", 0.9, AAX_eUpdateSource_Parameter);
  EXPECT_EQ(instance.effect->UpdateParameterNormalizedRelative("5", 0.3), AAX_SUCCESS);
  EXPECT_EQ(instance.plug->GetParam(kHighBandwidth)->Value(), 10.0);
  EXPECT_EQ(instance.effect->UpdateParameterNormalizedRelative("99", 0.3), AAX_ERROR_INVALID_PARAMETER_ID);
}

TEST(HostParameterUpdate, EditorGesturesReachTheHostByIdentifier) {
  OrvelInstance instance;
  // Begin, send and end from the editor must come out as a touch, a set-value request and a
  // release, each carrying identifier 6 rather than the index.
  instance.plug->BeginInformHostOfParamChangeFromUI(kOutput);
  instance.plug->SendParameterValueFromUI(kOutput, 0.75);
  instance.plug->EndInformHostOfParamChangeFromUI(kOutput);
  EXPECT_EQ(instance.IdsOf("PostTouchRequest"), std::vector<std::string>{"6"});
  EXPECT_EQ(instance.host.Log().LinesOf("automation.PostSetValueRequest"),
            std::vector<std::string>{orvel::host::Call("automation.PostSetValueRequest", "6", 0.75)});
  EXPECT_EQ(instance.IdsOf("PostReleaseRequest"), std::vector<std::string>{"6"});
  // The helper grants automation requests, so 0.75 comes back as 6 dB: three quarters of the way
  // from -12 to 12.
  EXPECT_DOUBLE_EQ(instance.plug->GetParam(kOutput)->Value(), 6.0);
  EXPECT_EQ(instance.Normalized("6"), 0.75) << "the host granted the request";
}

// Two host threads automate while the audio thread renders.
TEST(HostParameterUpdate, ConcurrentUpdatesAndRenderingAreRaceFree) {
  OrvelInstance instance;
  // Keeps rendering until the test returns, so every update below races the audio thread.
  const BackgroundRendering audio(*instance.plug);
  auto automate = [&](const char* first, const char* second) {
    for (int i = 0; i < 2000; ++i) {
      instance.effect->OnHostParamUpdate(first, (i % 11) / 10.0, AAX_eUpdateSource_Parameter);
      instance.effect->OnHostParamUpdate(second, (i % 7) / 6.0, AAX_eUpdateSource_Parameter);
    }
  };
  {
    // The inner scope joins both jthreads at its closing brace, so all updates have finished
    // before the count is read.
    std::jthread a(automate, "1", "6");
    std::jthread b(automate, "6", "11");
  }
  // Two threads x 2000 rounds x 2 updates = 8000. The count must match exactly, with no lost
  // increments, starting from a fresh instance's zero.
  EXPECT_EQ(instance.Changes(), 8000);
}

} // namespace
