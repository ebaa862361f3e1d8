/*
 * Tests how one component of the plug-in is described to the host, driving DescribeComponent with
 * setup records built from channel I/O strings and comparing its call log with ExpectedCalls.h.
 * The fixture puts a RecordingHost in place as the host services for each test, and the effect
 * descriptor writes into the same log, so one ordered list holds every call and trace.
 * Parameterised suites vary one field of a mono record and check only the property lines and
 * assertion notes. Other suites make chosen calls fail and check that description stops right at
 * the failing call.
 */
#include "host/ComponentDescription.h"

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ExpectedCalls.h"
#include "platform/aax/AAX_Exception.h"
#include "platform/aax/AAX_HostServices.h"

namespace {

// Stem formats given to the setup record and expected back in the logged properties and aux stems.
constexpr int32_t kMono = 0x00000001;
constexpr int32_t kStereo = 0x00010002;
// Note of the assertion raised when exactly one of the two hybrid stem formats is set.
constexpr const char* kHybridNote = "(AAX_eStemFormat_None != setupInfo.mHybridInputStemFormat) == "
                                    "(AAX_eStemFormat_None != setupInfo.mHybridOutputStemFormat)";

// A component described on a recording effect, with the host's services installed.
class ComponentDescription : public testing::Test {
protected:
  // Parses channelIO, keeps only the first parsed configuration, and fills a fresh record with the
  // type-code pair at index configuration. Both at() calls throw std::out_of_range when the string
  // yields no configuration or the index is past the tables.
  static PluginSetupInfo Filled(const char* channelIO, size_t configuration) {
    iplug::ChannelIOMaxima maxima;
    const auto configs = iplug::ParseChannelIOStr(channelIO, maxima);
    PluginSetupInfo setupInfo;
    InitSetupInfo(setupInfo);
    FillSetupInfo(configs.at(0), kTypeCodes.at(configuration), kSecondTypeCodes.at(configuration), setupInfo);
    return setupInfo;
  }
  static PluginSetupInfo Mono() { return Filled("1-1", 0); }

  // Notes of every assertion the host services received, in the order they arrived.
  std::vector<std::string> AssertionNotes() const {
    std::vector<std::string> notes;
    for (const orvel::host::AssertionReport& report : host.Services().Assertions())
      notes.push_back(report.note);
    return notes;
  }

  // Declared before the scope so the host is built first and destroyed last, outliving its
  // installation as the services.
  RecordingHost host;
  const AAX_CHostServices::Scope services{&host};
  // Built on the host's log, so the effect's calls go into the same list as those of the recording
  // descriptors.
  orvel::host::HostEffectDescriptor effect{host.Log()};
};

// The two components must log exactly the two expected sequences back to back. The AddComponent
// numbers 0 and 1 follow the order in which the descriptors were made.
TEST_F(ComponentDescription, MonoAndStereoDeclareThePluginsFieldsAndProperties) {
  EXPECT_EQ(DescribeComponent(&effect, Mono()), AAX_SUCCESS);
  EXPECT_EQ(DescribeComponent(&effect, Filled("2-2", 1)), AAX_SUCCESS);
  EXPECT_EQ(host.Log().Lines(),
            Joined({PluginComponentCalls(0, kMono, AAX_FourCC("IEF1"), AAX_FourCC("IEA1")),
                    PluginComponentCalls(1, kStereo, AAX_FourCC("IEF2"), AAX_FourCC("IEA2"))}));
  EXPECT_TRUE(host.Services().Assertions().empty());
}

// One variation of the mono record: change edits it, properties is the full expected list of
// map.AddProperty lines, and notes lists the expected assertion notes.
struct PropertyCase {
  const char* name;
  std::function<void(PluginSetupInfo&)> change;
  std::vector<std::string> properties;
  std::vector<std::string> notes;
};

// Lets gtest print a case by its name rather than by its raw bytes.
void PrintTo(const PropertyCase& c, std::ostream* os) {
  *os << c.name;
}

class ComponentProperties : public ComponentDescription, public testing::WithParamInterface<PropertyCase> {};

TEST_P(ComponentProperties, FollowTheSetupRecord) {
  PluginSetupInfo setupInfo = Mono();
  GetParam().change(setupInfo);
  // The result is not checked; these cases look only at the properties declared and the assertions
  // raised.
  DescribeComponent(&effect, setupInfo);
  EXPECT_EQ(host.Log().LinesOf("map.AddProperty"), GetParam().properties);
  EXPECT_EQ(AssertionNotes(), GetParam().notes);
}

// Builds on the mono property list, which ends with property 14. Dropping it covers a missing
// second type code, before goes ahead of property 56 and after goes past property 14. For
// Property304 this gives the ten mono properties followed by 304.
std::vector<std::string> MonoPropertiesWith(std::vector<std::string> before, std::vector<std::string> after,
                                            bool withSecondTypeCode = true) {
  std::vector<std::string> properties = PluginProperties(kMono, AAX_FourCC("IEF1"), AAX_FourCC("IEA1"));
  if (!withSecondTypeCode)
    properties.pop_back();
  properties.insert(properties.begin(), before.begin(), before.end());
  properties.insert(properties.end(), after.begin(), after.end());
  return properties;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ComponentProperties,
    testing::Values(
        PropertyCase{"NoSecondTypeCode",
                     [](PluginSetupInfo& s) { s.mSecondTypeCode = kNoTypeCode; },
                     MonoPropertiesWith({}, {}, false),
                     {}},
        PropertyCase{"Property304",
                     [](PluginSetupInfo& s) { s.mOmitProperty304 = false; },
                     MonoPropertiesWith({}, {Call("map.AddProperty", 304, 0)}),
                     {}},
        PropertyCase{"OnlyHybridInput",
                     [](PluginSetupInfo& s) { s.mHybridInputStemFormat = kStereo; },
                     MonoPropertiesWith({}, {}),
                     {kHybridNote}},
        PropertyCase{"OnlyHybridOutput",
                     [](PluginSetupInfo& s) { s.mHybridOutputStemFormat = kStereo; },
                     MonoPropertiesWith({}, {}),
                     {kHybridNote}},
        PropertyCase{
            "AllConditionalProperties",
            [](PluginSetupInfo& s) {
              // Turning every optional property on shows their order. 151, then 91 carrying the
              // input hybrid format, 90 carrying the output one, and 116 for the side chain all
              // come ahead of the fixed list, and 304 comes after it.
              s.mDeclareProperty151 = true;
              s.mHybridInputStemFormat = kStereo;
              s.mHybridOutputStemFormat = 0x00050005;
              s.mSideChainOn = true;
              s.mOmitProperty304 = false;
            },
            MonoPropertiesWith({Call("map.AddProperty", 151, 1), Call("map.AddProperty", 91, kStereo),
                                Call("map.AddProperty", 90, 0x00050005), Call("map.AddProperty", 116, 1)},
                               {Call("map.AddProperty", 304, 0)}),
            {}},
        PropertyCase{"NoTransportNoBypassFlag",
                     [](PluginSetupInfo& s) {
                       // With the transport off, the expected list has no property 306. Property
                       // 56 carries the record's value, and property 60 carries 0 because its flag
                       // is off.
                       s.mTransportOn = false;
                       s.mProperty60Flag = false;
                       s.mProperty56Value = 7;
                     },
                     {Call("map.AddProperty", 56, 7), Call("map.AddProperty", 51, kMono),
                      Call("map.AddProperty", 52, kMono), Call("map.AddProperty", 60, 0),
                      Call("map.AddProperty", 300, 1), Call("map.AddProperty", 11, AAX_FourCC("Mrwq")),
                      Call("map.AddProperty", 12, AAX_FourCC("ORV1")),
                      Call("map.AddProperty", 13, AAX_FourCC("IEF1")),
                      Call("map.AddProperty", 14, AAX_FourCC("IEA1"))},
                     {}}),
    [](const testing::TestParamInfo<PropertyCase>& test) { return test.param.name; });

// Input and output MIDI take fields 4 and 5, global MIDI takes 6, and the two extra input nodes
// take 8 and 9. With the transport off, field 7 becomes 4-byte private data instead of a MIDI
// node. The meters take field 24 and the side chain takes 26.
TEST_F(ComponentDescription, SwitchedOnNodesMetersSideChainAndStemsAreDeclaredInTheirPlaces) {
  const AAX_CTypeID meters[] = {AAX_FourCC("mtrA"), AAX_FourCC("mtrB")};
  PluginSetupInfo setupInfo = Filled("2-2.1.6", 1);
  setupInfo.mGlobalMIDIOn = true;
  setupInfo.mInputMIDIOn = true;
  setupInfo.mOutputMIDIOn = true;
  setupInfo.mTransportOn = false;
  setupInfo.mNumAdditionalInputMIDINodes = 2;
  setupInfo.mMeterList = meters;
  setupInfo.mMeterCount = 2;
  setupInfo.mSideChainOn = true;
  // The two aux output stems are not set here, so they come from the parsed "2-2.1.6" string.
  DescribeComponent(&effect, setupInfo);

  std::vector<std::string> expected{Call("effect.NewComponentDescriptor"),
                                    Call("component.AddMIDINode", 6, 2, "GlobalMIDI", 0xFFFF),
                                    Call("component.AddMIDINode", 4, 0, "Orvel Midi", 1),
                                    Call("component.AddMIDINode", 5, 1, "Orvel Midi", 1),
                                    Call("component.AddPrivateData", 7, 4, 0),
                                    Call("component.AddMIDINode", 8, 0, "Orvel Midi", 1),
                                    Call("component.AddMIDINode", 9, 0, "Orvel Midi", 1)};
  // Fields 10 to 22 are still padded with private data after the extra MIDI nodes fill 8 and 9.
  for (int field = 10; field <= 22; ++field)
    expected.push_back(Call("component.AddPrivateData", field, 4, 0));
  for (const std::string& call :
       {Call("component.AddAudioIn", 0), Call("component.AddAudioOut", 1),
        Call("component.AddAudioBufferLength", 2), Call("component.AddClock", 3),
        Call("component.AddMeters", 24,
             "[" + std::to_string(meters[0]) + " " + std::to_string(meters[1]) + "]", 2),
        Call("component.AddSideChainIn", 26), Call("component.AddAuxOutputStem", 0, kMono, "Output 2"),
        Call("component.AddAuxOutputStem", 0, 0x00060006, "Output 3"),
        Call("component.AddPrivateData", 23, 8, 0), Call("component.AddDataInPort", 25, 8, 1),
        Call("component.NewPropertyMap")})
    expected.push_back(call);
  const std::vector<std::string>& calls = host.Log().Lines();
  // Only the leading calls are compared, because the property list and the process procedure that
  // follow are covered elsewhere. The final call is still checked so a component is known to be
  // added.
  ASSERT_GE(calls.size(), expected.size());
  EXPECT_EQ(std::vector<std::string>(calls.begin(), calls.begin() + static_cast<long>(expected.size())),
            expected);
  EXPECT_EQ(calls.back(), Call("effect.AddComponent", 0));
}

// Each count is one past its limit. Each should raise its own assertion, be cut to the limit, and
// still let the component be added.
TEST_F(ComponentDescription, CountsAboveTheRecordsLimitsAreReportedAndClamped) {
  PluginSetupInfo setupInfo = Mono();
  setupInfo.mNumAdditionalInputMIDINodes = kMaxAdditionalMIDINodes + 1;
  setupInfo.mNumAuxOutputStems = kMaxAuxOutputStems + 1;
  DescribeComponent(&effect, setupInfo);
  EXPECT_EQ(AssertionNotes(),
            (std::vector<std::string>{"setupInfo.mNumAdditionalInputMIDINodes <= kMaxAdditionalMIDINodes",
                                      "setupInfo.mNumAuxOutputStems <= kMaxAuxOutputStems"}));
  for (const orvel::host::AssertionReport& report : host.Services().Assertions()) {
    // The reports must point into the describing source file, at a real line, with flags 1.
    EXPECT_NE(report.file.find("ComponentDescription.cpp"), std::string::npos) << report.file;
    EXPECT_GT(report.line, 0);
    EXPECT_EQ(report.flags, 1);
  }
  // The one extra node is the transport node that the mono record declares on its own.
  EXPECT_EQ(host.Log().LinesOf("component.AddMIDINode").size(), 1u + kMaxAdditionalMIDINodes);
  EXPECT_EQ(host.Log().LinesOf("component.AddAuxOutputStem").size(), size_t{kMaxAuxOutputStems});
  EXPECT_EQ(host.Log().Lines().back(), Call("effect.AddComponent", 0));
}

// arrange sets up failures or null answers on the log. code is the result the thrown error must
// carry, and lastCall is the call logged just before the trace of the throw.
struct FailureCase {
  const char* name;
  std::function<void(orvel::host::CallLog&)> arrange;
  AAX_Result code;
  std::string lastCall;
};

void PrintTo(const FailureCase& c, std::ostream* os) {
  *os << c.name;
}

class ComponentFailure : public ComponentDescription, public testing::WithParamInterface<FailureCase> {};

TEST_P(ComponentFailure, RaisesAtTheFailingCallAndDeclaresNothingFurther) {
  const FailureCase& c = GetParam();
  c.arrange(host.Log());
  try {
    DescribeComponent(&effect, Mono());
    // Reached only if DescribeComponent returns normally; FAIL() then ends the test.
    FAIL() << "no exception";
  } catch (const AAX::Exception::ResultError& error) {
    EXPECT_EQ(error.Result(), c.code);
  }
  ASSERT_GE(host.Log().Lines().size(), 2u);
  const std::vector<std::string>& calls = host.Log().Lines();
  // The failing call is always followed directly by one trace line. That trace must be the last
  // entry, which proves nothing was declared after the failure.
  EXPECT_EQ(calls[calls.size() - 2], c.lastCall);
  // rfind with position 0 only tests whether the line starts with this prefix.
  EXPECT_EQ(calls.back().rfind("services.Trace(134217728, AAX_CheckedResult - throwing ", 0), 0u)
      << calls.back();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ComponentFailure,
    testing::Values(FailureCase{"EveryComponentCall",
                                [](orvel::host::CallLog& log) {
                                  // Every component method fails, so the first component call,
                                  // private data at field 6, is the one that raises.
                                  for (const std::string& method : kComponentMethods)
                                    log.Fail(method, AAX_ERROR_INVALID_ARGUMENT);
                                },
                                AAX_ERROR_INVALID_ARGUMENT, Call("component.AddPrivateData", 6, 4, 0)},
                    FailureCase{
                        "NoComponentDescriptor",
                        [](orvel::host::CallLog& log) { log.AnswerNull("effect.NewComponentDescriptor"); },
                        AAX_ERROR_NULL_OBJECT, Call("effect.NewComponentDescriptor")},
                    FailureCase{"NoPropertyMap",
                                [](orvel::host::CallLog& log) { log.AnswerNull("component.NewPropertyMap"); },
                                AAX_ERROR_NULL_OBJECT, Call("component.NewPropertyMap")},
                    FailureCase{"TheTransportNode",
                                [](orvel::host::CallLog& log) { log.Fail("component.AddMIDINode", -1); }, -1,
                                Call("component.AddMIDINode", 7, 3, "Transport", 0xFFFF)},
                    FailureCase{"AProperty",
                                [](orvel::host::CallLog& log) {
                                  // Property 56 is the first property declared, so the map fails
                                  // on it.
                                  log.Fail("map.AddProperty", AAX_ERROR_INVALID_ARGUMENT);
                                },
                                AAX_ERROR_INVALID_ARGUMENT, Call("map.AddProperty", 56, 0)},
                    FailureCase{"AddingTheComponent",
                                [](orvel::host::CallLog& log) { log.Fail("effect.AddComponent", -20001); },
                                -20001, Call("effect.AddComponent", 0)}),
    [](const testing::TestParamInfo<FailureCase>& test) { return test.param.name; });

TEST_F(ComponentDescription, TheRaisedCodeIsTracedByNameAndNumber) {
  // The first failing call raises, so exactly one trace is expected, naming the code both as a
  // constant and as a number.
  for (const std::string& method : kComponentMethods)
    host.Log().Fail(method, AAX_ERROR_INVALID_ARGUMENT);
  EXPECT_THROW(DescribeComponent(&effect, Mono()), AAX::Exception::ResultError);
  EXPECT_EQ(
      host.Log().LinesOf("services.Trace"),
      (std::vector<std::string>{Call("services.Trace", kAAX_Trace_Priority_Critical,
                                     "AAX_CheckedResult - throwing AAX_ERROR_INVALID_ARGUMENT (-20013)")}));
}

} // namespace
