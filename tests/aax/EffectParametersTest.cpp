/*
 * Exercises the effect-parameter base through TestEffect, with InstanceServices standing in for
 * the host: it offers controller, automation and transport services, counts the references the
 * effect holds and logs every call it receives. Initialize takes the offered services and
 * registers the four parameters "", "1", "6" and "10" in that order, and Uninitialize or
 * destruction gives them back. The fixture initialises and then clears the log, so each test sees
 * only its own host calls. The expectations follow a value from a host update or a request through
 * the change count, the posted values, the display text and the coefficient packets.
 */
#include <cmath>
#include <limits>
#include <string>
#include <utility>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "TestEffect.h"
#include "tools/orvel-host/host-side/InstanceServices.h"

namespace {

using orvel::host::Call;
using orvel::host::InstanceServices;
using orvel_test::TestEffect;
using testing::ElementsAre;
using testing::IsEmpty;
using Update = std::pair<std::string, double>;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Starts at -1 so that a call that fails without writing shows up as a mismatch.
int32_t Changes(const AAX_CEffectParameters& effect) {
  int32_t changes = -1;
  EXPECT_EQ(effect.GetNumberOfChanges(&changes), AAX_SUCCESS);
  return changes;
}

double Normalized(const AAX_CEffectParameters& effect, AAX_CParamID id) {
  double normalized = -1.0;
  EXPECT_EQ(effect.GetParameterNormalizedValue(id, &normalized), AAX_SUCCESS) << id;
  return normalized;
}

std::string ValueString(const AAX_CEffectParameters& effect, AAX_CParamID id, int32_t maxLength = 32) {
  AAX_CString text;
  EXPECT_EQ(effect.GetParameterValueString(id, &text, maxLength), AAX_SUCCESS) << id;
  return text.Str();
}

// The preset text shows whether the query wrote anything; an empty result means no master bypass
// identifier.
std::string MasterBypassID(const AAX_CEffectParameters& effect) {
  AAX_CString id("not asked");
  EXPECT_EQ(effect.GetMasterBypassParameter(&id), AAX_SUCCESS);
  return id.Str();
}

class EffectParameters : public testing::Test {
protected:
  // Clearing the log keeps the registration calls out of each test's expectations; a failed ASSERT
  // stops the test before any of them run.
  void SetUp() override {
    ASSERT_EQ(mEffect.Initialize(mHost.Unknown()), AAX_SUCCESS);
    mHost.Log().Clear();
  }
  InstanceServices mHost;
  TestEffect mEffect;
};

TEST(EffectParametersLifetime, InitializeTakesTheHostsServicesThenSetsUp) {
  InstanceServices host;
  TestEffect effect;
  ASSERT_EQ(effect.Initialize(host.Unknown()), AAX_SUCCESS);
  EXPECT_EQ(effect.mSetUps, 1);
  EXPECT_TRUE(effect.mSawController);
  EXPECT_TRUE(effect.mSawAutomation);
  EXPECT_TRUE(effect.mSawTransport);
  // One reference per offered service: controller, automation and transport.
  EXPECT_EQ(host.References(), 3);

  int32_t count = 0;
  EXPECT_EQ(effect.GetNumberOfParameters(&count), AAX_SUCCESS);
  ASSERT_EQ(count, 4);
  const char* const ids[] = {"", "1", "6", "10"};
  for (int32_t index = 0; index < count; ++index) {
    AAX_CString id;
    EXPECT_EQ(effect.GetParameterIDFromIndex(index, &id), AAX_SUCCESS);
    EXPECT_EQ(id.Str(), ids[index]);
  }
  AAX_CString id;
  // Index 4 is one past the last parameter and -1 is below the first; both are refused.
  EXPECT_EQ(effect.GetParameterIDFromIndex(4, &id), AAX_ERROR_INVALID_PARAMETER_ID);
  EXPECT_EQ(effect.GetParameterIDFromIndex(-1, &id), AAX_ERROR_INVALID_PARAMETER_ID);
  EXPECT_THAT(host.Log().Lines(),
              ElementsAre(Call("automation.RegisterParameter", ""), Call("automation.RegisterParameter", "1"),
                          Call("automation.RegisterParameter", "6"),
                          Call("automation.RegisterParameter", "10")));
}

TEST(EffectParametersLifetime, UninitializeDeletesTheParametersAndReleasesTheHost) {
  InstanceServices host;
  TestEffect effect;
  ASSERT_EQ(effect.Initialize(host.Unknown()), AAX_SUCCESS);
  host.Log().Clear();

  // Unregistering walks the parameters in registration order and all three references are given
  // back; afterwards the count is 0 and an update for a former identifier is refused.
  EXPECT_EQ(effect.Uninitialize(), AAX_SUCCESS);
  EXPECT_EQ(host.References(), 0);
  EXPECT_THAT(host.Log().Lines(), ElementsAre(Call("automation.UnregisterParameter", ""),
                                              Call("automation.UnregisterParameter", "1"),
                                              Call("automation.UnregisterParameter", "6"),
                                              Call("automation.UnregisterParameter", "10")));
  int32_t count = -1;
  effect.GetNumberOfParameters(&count);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(effect.OnHostParamUpdate("6", 0.5, AAX_eUpdateSource_Unspecified),
            AAX_ERROR_INVALID_PARAMETER_ID);
}

TEST(EffectParametersLifetime, DestructionReleasesTheHost) {
  InstanceServices host;
  {
    TestEffect effect;
    ASSERT_EQ(effect.Initialize(host.Unknown()), AAX_SUCCESS);
  }
  EXPECT_EQ(host.References(), 0);
  // The destructor uninitialises, so the last logged call is the unregistering of the last
  // parameter.
  EXPECT_EQ(host.Log().Lines().back(), (Call("automation.UnregisterParameter", "10")));
}

TEST(EffectParametersLifetime, RepeatedInitializeStartsAfresh) {
  InstanceServices host;
  TestEffect effect;
  ASSERT_EQ(effect.Initialize(host.Unknown()), AAX_SUCCESS);
  effect.OnHostParamUpdate("6", 1.0, AAX_eUpdateSource_Unspecified);
  // The second Initialize must release the first call's references, keeping the count at 3, and
  // rebuild the parameters, so "6" is back at its default 0.5 after being set to 1.0.
  ASSERT_EQ(effect.Initialize(host.Unknown()), AAX_SUCCESS);
  EXPECT_EQ(effect.mSetUps, 2);
  EXPECT_EQ(host.References(), 3);
  int32_t count = 0;
  effect.GetNumberOfParameters(&count);
  EXPECT_EQ(count, 4);
  EXPECT_EQ(Normalized(effect, "6"), 0.5);
}

TEST(EffectParametersLifetime, EachHostServiceMayBeMissing) {
  const orvel::host::InstanceSetup offers[] = {
      {.offersController = false},
      {.offersAutomation = false},
      {.offersTransport = false},
      {.offersController = false, .offersAutomation = false, .offersTransport = false}};
  for (const orvel::host::InstanceSetup& offer : offers) {
    InstanceServices host(offer);
    TestEffect effect;
    ASSERT_EQ(effect.Initialize(host.Unknown()), AAX_SUCCESS);
    EXPECT_EQ(effect.mSawController, offer.offersController);
    EXPECT_EQ(effect.mSawAutomation, offer.offersAutomation);
    EXPECT_EQ(effect.mSawTransport, offer.offersTransport);
    // The booleans add up to the number of offered services, 2 or 0 in these offers.
    EXPECT_EQ(host.References(), offer.offersController + offer.offersAutomation + offer.offersTransport);
    effect.Uninitialize();
    EXPECT_EQ(host.References(), 0);
  }
}

TEST(EffectParametersLifetime, WithoutAutomationARequestIsAppliedAtOnce) {
  InstanceServices host({.offersAutomation = false});
  TestEffect effect;
  ASSERT_EQ(effect.Initialize(host.Unknown()), AAX_SUCCESS);
  // With no automation service to ask, the request takes effect at once and nothing is logged.
  EXPECT_EQ(effect.SetParameterNormalizedValue("6", 1.0), AAX_SUCCESS);
  EXPECT_EQ(ValueString(effect, "6"), "12.00dB");
  EXPECT_THAT(host.Log().Lines(), IsEmpty());
  // A request is no host update: it counts nothing.
  EXPECT_EQ(Changes(effect), 0);
}

TEST(EffectParametersLifetime, InitializeNeedsTheHostsUnknown) {
  TestEffect effect;
  // A null unknown is refused before set-up runs, so mSetUps stays 0.
  EXPECT_EQ(effect.Initialize(nullptr), AAX_ERROR_NULL_OBJECT);
  EXPECT_EQ(effect.mSetUps, 0);
}

TEST(EffectParametersLifetime, AFailedSetUpEndsInitializeWithItsResult) {
  InstanceServices host;
  TestEffect effect;
  effect.mSetUpResult = AAX_ERROR_INVALID_ARGUMENT;
  // Set-up ran once and its error is returned as it stands.
  EXPECT_EQ(effect.Initialize(host.Unknown()), AAX_ERROR_INVALID_ARGUMENT);
  EXPECT_EQ(effect.mSetUps, 1);
}

TEST(EffectParametersLifetime, MasterBypassQueryNamesOnlyARegisteredMasterBypassID) {
  InstanceServices host;
  TestEffect plain;
  // Before Initialize the query also succeeds and reports an empty identifier.
  EXPECT_EQ(MasterBypassID(plain), "");
  ASSERT_EQ(plain.Initialize(host.Unknown()), AAX_SUCCESS);
  EXPECT_EQ(MasterBypassID(plain), "");

  TestEffect named;
  named.mWithMasterBypassID = true;
  ASSERT_EQ(named.Initialize(host.Unknown()), AAX_SUCCESS);
  EXPECT_EQ(MasterBypassID(named), "MasterBypassID");
}

TEST_F(EffectParameters, UnknownIdentifiersAreRefusedEverywhere) {
  // The null identifier and "MasterBypassID", which the fixture's effect does not register, must
  // be refused just like identifiers that never existed.
  for (const AAX_CParamID id : {"12", "0", "abc", "MasterBypassID", static_cast<const char*>(nullptr)}) {
    const std::string name = id ? id : "(null)";
    AAX_CString text;
    AAX_CBoolean flag = 0;
    int32_t steps = 0;
    AAX_EParameterType type = AAX_eParameterType_Discrete;
    double normalized = 0.0;
    EXPECT_EQ(mEffect.GetParameterName(id, &text), AAX_ERROR_INVALID_PARAMETER_ID) << name;
    EXPECT_EQ(mEffect.GetParameterIsAutomatable(id, &flag), AAX_ERROR_INVALID_PARAMETER_ID) << name;
    EXPECT_EQ(mEffect.GetParameterNumberOfSteps(id, &steps), AAX_ERROR_INVALID_PARAMETER_ID) << name;
    EXPECT_EQ(mEffect.GetParameterType(id, &type), AAX_ERROR_INVALID_PARAMETER_ID) << name;
    EXPECT_EQ(mEffect.GetParameterValueString(id, &text, 8), AAX_ERROR_INVALID_PARAMETER_ID) << name;
    EXPECT_EQ(mEffect.GetParameterStringFromValue(id, 0.5, &text, 8), AAX_ERROR_INVALID_PARAMETER_ID) << name;
    EXPECT_EQ(mEffect.GetParameterValueFromString(id, &normalized, AAX_CString("1")),
              AAX_ERROR_INVALID_PARAMETER_ID)
        << name;
    EXPECT_EQ(mEffect.GetParameterNormalizedValue(id, &normalized), AAX_ERROR_INVALID_PARAMETER_ID) << name;
    EXPECT_EQ(mEffect.GetParameterDefaultNormalizedValue(id, &normalized), AAX_ERROR_INVALID_PARAMETER_ID)
        << name;
    EXPECT_EQ(mEffect.SetParameterNormalizedValue(id, 0.5), AAX_ERROR_INVALID_PARAMETER_ID) << name;
    EXPECT_EQ(mEffect.OnHostParamUpdate(id, 0.5, AAX_eUpdateSource_Unspecified),
              AAX_ERROR_INVALID_PARAMETER_ID)
        << name;
    EXPECT_EQ(mEffect.UpdateParameterNormalizedRelative(id, 0.1), AAX_ERROR_INVALID_PARAMETER_ID) << name;
  }
  // Refusals count no change and reach no host service; the five recorded updates are one per
  // identifier, from OnHostParamUpdate.
  EXPECT_EQ(Changes(mEffect), 0);
  EXPECT_THAT(mHost.Log().Lines(), IsEmpty());
  // The relative update gave up before reaching the update.
  EXPECT_EQ(mEffect.Updates().size(), 5u);
}

TEST_F(EffectParameters, HostUpdateSetsTheValueAndCountsEveryChange) {
  // "Output" maps 0 to 1 onto -12 to +12 dB, so 0.5 shows "0.00dB" and 1.0 shows "12.00dB".
  EXPECT_EQ(mEffect.OnHostParamUpdate("6", 0.5, AAX_eUpdateSource_Parameter), AAX_SUCCESS);
  EXPECT_EQ(ValueString(mEffect, "6"), "0.00dB");
  EXPECT_EQ(mEffect.OnHostParamUpdate("6", 1.0, AAX_eUpdateSource_Parameter), AAX_SUCCESS);
  EXPECT_EQ(mEffect.OnHostParamUpdate("6", 1.0, AAX_eUpdateSource_Parameter), AAX_SUCCESS);
  EXPECT_EQ(ValueString(mEffect, "6"), "12.00dB");
  // Every host update counts, even the two that leave the value unchanged: three calls give 3.
  EXPECT_EQ(Changes(mEffect), 3);
  // 0.5 is the value "Output" already held; the repeat of 1.0 changes nothing either.
  EXPECT_THAT(mHost.Log().Lines(), ElementsAre(Call("automation.PostCurrentValue", "6", 1.0)));

  mEffect.OnHostParamUpdate("1", 0.5, AAX_eUpdateSource_Unspecified);
  // At 0.5 "Low Boost" shows 3.54 rather than 5.00, the middle of its 0 to 10 range, because of
  // its curve.
  EXPECT_EQ(ValueString(mEffect, "1"), "3.54");
  mEffect.OnHostParamUpdate("10", 0.49, AAX_eUpdateSource_Unspecified);
  // The two-step bypass rounds: 0.49 reads as 0 and 0.5 as 1.
  EXPECT_EQ(ValueString(mEffect, "10"), "0");
  mEffect.OnHostParamUpdate("10", 0.5, AAX_eUpdateSource_Unspecified);
  EXPECT_EQ(ValueString(mEffect, "10"), "1");
  mEffect.OnHostParamUpdate("", 1.0, AAX_eUpdateSource_Unspecified);
  EXPECT_TRUE(mEffect.mMasterBypass->GetValue());
  EXPECT_EQ(ValueString(mEffect, ""), "on");
  // Three updates of "6" and four of the other parameters make 7.
  EXPECT_EQ(Changes(mEffect), 7);
}

TEST_F(EffectParameters, NormalisedValuesOutsideTheRangeAreLimited) {
  // Below 0 the power curve of "Low Boost" has no value.
  EXPECT_EQ(mEffect.OnHostParamUpdate("1", -0.5, AAX_eUpdateSource_Unspecified), AAX_SUCCESS);
  // Both out-of-range updates succeed, landing on the range ends 0.0 and 1.0, shown as "0.00" and
  // "10.00".
  EXPECT_EQ(Normalized(mEffect, "1"), 0.0);
  EXPECT_EQ(ValueString(mEffect, "1"), "0.00");
  EXPECT_EQ(mEffect.OnHostParamUpdate("1", 7.0, AAX_eUpdateSource_Unspecified), AAX_SUCCESS);
  EXPECT_EQ(Normalized(mEffect, "1"), 1.0);
  EXPECT_EQ(ValueString(mEffect, "1"), "10.00");
  EXPECT_EQ(mEffect.OnHostParamUpdate("10", -std::numeric_limits<double>::infinity(),
                                      AAX_eUpdateSource_Unspecified),
            AAX_SUCCESS);
  // Negative infinity is limited too, taking bypass from its default 1.0 to 0, which is why 0.0 is
  // posted below.
  EXPECT_EQ(ValueString(mEffect, "10"), "0");

  // A request beyond the range is limited before it is sent: the host is asked for 1.0.
  EXPECT_EQ(mEffect.SetParameterNormalizedValue("6", 1.7), AAX_SUCCESS);
  AAX_CString text;
  // Formatting a given normalised value limits it the same way, so -3.0 gives the bottom of the
  // range.
  EXPECT_EQ(mEffect.GetParameterStringFromValue("6", -3.0, &text, 32), AAX_SUCCESS);
  EXPECT_EQ(text.Str(), "-12.00dB");
  EXPECT_THAT(mHost.Log().Lines(), ElementsAre(Call("automation.PostCurrentValue", "1", 1.0),
                                               Call("automation.PostCurrentValue", "10", 0.0),
                                               Call("automation.PostSetValueRequest", "6", 1.0)));
}

TEST_F(EffectParameters, NaNIsRefusedAndChangesNothing) {
  mEffect.OnHostParamUpdate("6", 0.75, AAX_eUpdateSource_Unspecified);
  mHost.Log().Clear();
  const int32_t before = Changes(mEffect);

  // Each entry point that takes a normalised value refuses NaN with an invalid-argument error
  // instead of limiting it.
  EXPECT_EQ(mEffect.OnHostParamUpdate("6", kNaN, AAX_eUpdateSource_Unspecified), AAX_ERROR_INVALID_ARGUMENT);
  EXPECT_EQ(mEffect.SetParameterNormalizedValue("6", kNaN), AAX_ERROR_INVALID_ARGUMENT);
  EXPECT_EQ(mEffect.UpdateParameterNormalizedRelative("6", kNaN), AAX_ERROR_INVALID_ARGUMENT);
  AAX_CString text;
  EXPECT_EQ(mEffect.GetParameterStringFromValue("6", kNaN, &text, 32), AAX_ERROR_INVALID_ARGUMENT);

  // The refusals leave the 0.75 set above, count nothing and log nothing.
  EXPECT_EQ(Normalized(mEffect, "6"), 0.75);
  EXPECT_EQ(Changes(mEffect), before);
  EXPECT_THAT(mHost.Log().Lines(), IsEmpty());
}

TEST_F(EffectParameters, RelativeUpdateIsLimitedAndReachesTheOverriddenUpdate) {
  mEffect.OnHostParamUpdate("6", 0.9, AAX_eUpdateSource_Unspecified);
  // Relative steps add to the current normalised value and are limited: 0.9 + 0.3 becomes 1.0,
  // then 1.0 - 2.0 becomes 0.0, then 0.0 + 0.25 gives 0.25.
  EXPECT_EQ(mEffect.UpdateParameterNormalizedRelative("6", 0.3), AAX_SUCCESS);
  EXPECT_EQ(ValueString(mEffect, "6"), "12.00dB");
  EXPECT_EQ(mEffect.UpdateParameterNormalizedRelative("6", -2.0), AAX_SUCCESS);
  EXPECT_EQ(ValueString(mEffect, "6"), "-12.00dB");
  EXPECT_EQ(mEffect.UpdateParameterNormalizedRelative("6", 0.25), AAX_SUCCESS);
  // The first entry is the direct update; each relative step reaches the overridden update with
  // its value already limited.
  EXPECT_THAT(mEffect.Updates(),
              ElementsAre(Update{"6", 0.9}, Update{"6", 1.0}, Update{"6", 0.0}, Update{"6", 0.25}));
  // One direct update and three relative ones make 4 changes.
  EXPECT_EQ(Changes(mEffect), 4);
}

TEST_F(EffectParameters, SetNormalizedValueAsksTheHost) {
  EXPECT_EQ(mEffect.SetParameterNormalizedValue("6", 0.25), AAX_SUCCESS);
  EXPECT_THAT(mHost.Log().Lines(), ElementsAre(Call("automation.PostSetValueRequest", "6", 0.25)));
  // The value changes only when the host grants the request.
  EXPECT_EQ(Normalized(mEffect, "6"), 0.5);
  mEffect.OnHostParamUpdate("6", 0.25, AAX_eUpdateSource_Unspecified);
  EXPECT_EQ(Normalized(mEffect, "6"), 0.25);
  // -12 + 0.25 * 24 = -6, hence "-6.00dB".
  EXPECT_EQ(ValueString(mEffect, "6"), "-6.00dB");
}

TEST_F(EffectParameters, QueriesAnswerFromTheHostParameter) {
  mEffect.OnHostParamUpdate("6", 1.0, AAX_eUpdateSource_Unspecified);
  // The limit follows the display rules: "12.00dB" fits in 7, a limit of 6 drops the unit, and 3
  // leaves "12" without its dangling point.
  EXPECT_EQ(ValueString(mEffect, "6", 7), "12.00dB");
  EXPECT_EQ(ValueString(mEffect, "6", 6), "12.00");
  EXPECT_EQ(ValueString(mEffect, "6", 3), "12");

  AAX_CString text;
  EXPECT_EQ(mEffect.GetParameterStringFromValue("10", 0.5, &text, 8), AAX_SUCCESS);
  EXPECT_EQ(text.Str(), "1");
  EXPECT_EQ(mEffect.GetParameterName("10", &text), AAX_SUCCESS);
  EXPECT_EQ(text.Str(), "Bypass");

  double normalized = -1.0;
  EXPECT_EQ(mEffect.GetParameterValueFromString("6", &normalized, AAX_CString("3.5dB")), AAX_SUCCESS);
  // The display parses the text, unit allowed, and the result is normalised over the 24 dB range:
  // (3.5 + 12) / 24.
  EXPECT_EQ(normalized, (3.5 + 12.0) / 24.0);
  EXPECT_EQ(mEffect.GetParameterValueFromString("6", &normalized, AAX_CString("loud")),
            AAX_ERROR_INVALID_STRING_CONVERSION);
  EXPECT_EQ(mEffect.GetParameterDefaultNormalizedValue("6", &normalized), AAX_SUCCESS);
  EXPECT_EQ(normalized, 0.5);
  EXPECT_EQ(mEffect.GetParameterDefaultNormalizedValue("10", &normalized), AAX_SUCCESS);
  EXPECT_EQ(normalized, 1.0);

  // Preset to 2, a value neither answer has, so the written 1 and 0 are both visible.
  AAX_CBoolean automatable = 2;
  EXPECT_EQ(mEffect.GetParameterIsAutomatable("6", &automatable), AAX_SUCCESS);
  EXPECT_EQ(automatable, 1);
  EXPECT_EQ(mEffect.GetParameterIsAutomatable("10", &automatable), AAX_SUCCESS);
  EXPECT_EQ(automatable, 0);
  int32_t steps = 0;
  EXPECT_EQ(mEffect.GetParameterNumberOfSteps("10", &steps), AAX_SUCCESS);
  // Bypass reports two steps and the discrete type, and it is not automatable.
  EXPECT_EQ(steps, 2);
  AAX_EParameterType type = AAX_eParameterType_Continuous;
  EXPECT_EQ(mEffect.GetParameterType("10", &type), AAX_SUCCESS);
  EXPECT_EQ(type, AAX_eParameterType_Discrete);

  // A null output is refused with a null-object error even for a known identifier.
  EXPECT_EQ(mEffect.GetParameterValueString("6", nullptr, 8), AAX_ERROR_NULL_OBJECT);
  EXPECT_EQ(mEffect.GetParameterNormalizedValue("6", nullptr), AAX_ERROR_NULL_OBJECT);
  EXPECT_EQ(mEffect.GetNumberOfChanges(nullptr), AAX_ERROR_NULL_OBJECT);
}

TEST_F(EffectParameters, ChunkAndFieldDefaultsAreNeutral) {
  // Each output starts from a value the call must overwrite, so a zeroed output on refusal is
  // visible.
  int32_t chunks = 0;
  EXPECT_EQ(mEffect.GetNumberOfChunks(&chunks), AAX_SUCCESS);
  EXPECT_EQ(chunks, 1);
  AAX_CTypeID chunkID = 1;
  // One chunk is reported while index 0 yields no chunk identifier, and size, write and restore
  // all refuse "ORV1" as an unknown chunk.
  EXPECT_EQ(mEffect.ChunkIdAtIndex(0, &chunkID), AAX_ERROR_INVALID_CHUNK_INDEX);
  EXPECT_EQ(chunkID, 0u);
  uint32_t size = 1;
  EXPECT_EQ(mEffect.ChunkByteSize(AAX_FourCC("ORV1"), &size), AAX_ERROR_INVALID_CHUNK_ID);
  EXPECT_EQ(size, 0u);
  HostChunkRecord record{};
  EXPECT_EQ(mEffect.WriteChunk(AAX_FourCC("ORV1"), &record), AAX_ERROR_INVALID_CHUNK_ID);
  EXPECT_EQ(mEffect.RestoreChunk(AAX_FourCC("ORV1"), &record), AAX_ERROR_INVALID_CHUNK_ID);
  AAX_CBoolean equal = 0;
  // A zeroed record is reported equal to the current state.
  EXPECT_EQ(mEffect.CompareChunkWithState(&record, &equal), AAX_SUCCESS);
  EXPECT_EQ(equal, 1);
  // Generating coefficients with no packet registered succeeds and counts no change.
  EXPECT_EQ(mEffect.GenerateCoefficients(), AAX_SUCCESS);
  EXPECT_EQ(Changes(mEffect), 0);
}

} // namespace

namespace {

TEST_F(EffectParameters, CoefficientGenerationSendsThePacketsAnUpdateMadeStale) {
  // Packet 3 is tied to "6" and its generator returns 8 bytes; a newly registered packet is sent
  // at the next generation only.
  mEffect.PacketDispatcher().RegisterPacket("6", 3, [] { return std::vector<uint8_t>(8); });
  EXPECT_EQ(mEffect.GenerateCoefficients(), AAX_SUCCESS);
  EXPECT_EQ(mEffect.GenerateCoefficients(), AAX_SUCCESS);
  ASSERT_EQ(mHost.Log().LinesOf("controller.PostPacket").size(), 1u) << "a new packet is sent once";

  // An update of "1" does not make the packet of "6" stale.
  mEffect.OnHostParamUpdate("1", 0.5, AAX_eUpdateSource_Parameter);
  mEffect.GenerateCoefficients();
  EXPECT_EQ(mHost.Log().LinesOf("controller.PostPacket").size(), 1u) << "another parameter leaves it clean";
  // "6" already holds its default 0.5, yet the update still marks its packet stale, so a second
  // post follows, again carrying packet 3 with 8 bytes.
  mEffect.OnHostParamUpdate("6", 0.5, AAX_eUpdateSource_Parameter);
  mEffect.GenerateCoefficients();
  EXPECT_EQ(mHost.Log().LinesOf("controller.PostPacket"),
            (std::vector<std::string>(2, Call("controller.PostPacket", 3, 8))));
}

} // namespace
