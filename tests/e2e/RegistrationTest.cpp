// Registration of the built module, as the host's collection recorded it.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "TestPaths.h"
#include "platform/aax/AAX.h"
#include "tools/orvel-host/Host.h"
#include "tools/orvel-host/HostError.h"
#include "tools/orvel-host/Reports.h"

namespace orvel::host {
namespace {

// Turns a component's recorded declaration calls into one JSON array, so a mismatch prints as a
// readable diff of calls.
Json Declarations(const ComponentRecord& component) {
  Json calls = Json::array();
  for (const RecordedCall& call : component.declarations)
    calls.push_back(RecordedCallJson(call));
  return calls;
}

// A four-byte private-data field with no options. The component declares these for fields it does
// not otherwise use.
Json Placeholder(int field) {
  return {{"call", "component.AddPrivateData"}, {"field", field}, {"size", 4}, {"options", 0}};
}

// Every component declares the same record: placeholders, the transport node, the audio
// fields, the private data and the state-number port, then its properties and its procedure.
Json ExpectedDeclarations() {
  // Fields 6, 4 and 5 come first, in that order, before the transport node in field 7.
  Json calls = Json::array({Placeholder(6), Placeholder(4), Placeholder(5)});
  calls.push_back({{"call", "component.AddMIDINode"},
                   {"field", 7},
                   {"nodeType", 3},
                   {"name", "Transport"},
                   {"mask", 0xFFFF}});
  // Fields 8 to 22 inclusive, fifteen placeholders.
  for (int field = 8; field <= 22; ++field)
    calls.push_back(Placeholder(field));
  calls.push_back({{"call", "component.AddAudioIn"}, {"field", 0}});
  calls.push_back({{"call", "component.AddAudioOut"}, {"field", 1}});
  calls.push_back({{"call", "component.AddAudioBufferLength"}, {"field", 2}});
  calls.push_back({{"call", "component.AddClock"}, {"field", 3}});
  // Field 24 is a placeholder, declared before the eight-byte private data of field 23. Then comes
  // the data-in port of field 25, which RenderInfoTest reads as the state number.
  calls.push_back(Placeholder(24));
  calls.push_back({{"call", "component.AddPrivateData"}, {"field", 23}, {"size", 8}, {"options", 0}});
  calls.push_back({{"call", "component.AddDataInPort"}, {"field", 25}, {"packetSize", 8}, {"type", 1}});
  calls.push_back({{"call", "component.NewPropertyMap"}});
  calls.push_back({{"call", "component.AddProcessProc_Native"},
                   {"proc", "non-null"},
                   {"map", 0},
                   {"instanceInitProc", "null"},
                   {"backgroundProc", "null"},
                   {"selectorOut", "null"}});
  // Altogether 3 + 1 + 15 + 4 + 1 + 1 + 1 + 1 + 1 = 28 calls.
  return calls;
}

// Ten properties in declaration order. The stem format goes into two of them, and the two
// four-character codes differ per component. Taking `const char (&)[5]` fixes each code at four
// characters plus the terminator.
std::vector<Property> ExpectedProperties(int32_t stemFormat, const char (&typeCode)[5],
                                         const char (&secondTypeCode)[5]) {
  return {{56, 0},
          {51, stemFormat},
          {52, stemFormat},
          {60, 1},
          {300, 1},
          {306, 1},
          {11, static_cast<int32_t>(AAX_FourCC("Mrwq"))},
          {12, static_cast<int32_t>(AAX_FourCC("ORV1"))},
          {13, static_cast<int32_t>(AAX_FourCC(typeCode))},
          {14, static_cast<int32_t>(AAX_FourCC(secondTypeCode))}};
}

// `host` is declared before `registration`, so it is built first. Registering in the initialiser
// runs the module's registration once per test, and `registration` refers into the host's own
// record.
class ModuleRegistration : public ::testing::Test {
protected:
  Host host{ORVEL_MODULE_PATH, nullptr};
  // `Register()` is called with no planned failures, so every test in this fixture sees a complete
  // registration.
  const RegistrationRecord& registration = host.Register();
};

TEST_F(ModuleRegistration, SucceedsAndHandsBackTheHostsDefinition) {
  EXPECT_EQ(registration.result, ACF_OK);
  EXPECT_TRUE(registration.definitionHandedOut);
  EXPECT_TRUE(host.Services().Traces().empty());
  EXPECT_TRUE(host.Services().Assertions().empty());
  // The module keeps nothing of the host's but the definition it handed back, and the services of
  // the host that started it.
  EXPECT_EQ(host.Collection().References(), 0);
  EXPECT_EQ(host.Services().References(), 1);
  EXPECT_EQ(host.Collection().Definition().References(), 1);
}

TEST_F(ModuleRegistration, DescribesOneEffectInOrder) {
  ASSERT_EQ(registration.effects.size(), 1u);
  const EffectRecord& effect = registration.effects.front();
  EXPECT_EQ(effect.effectId, "com.MorrowQuill.aax.Orvel");
  EXPECT_EQ(effect.names, std::vector<std::string>{"Orvel"});
  EXPECT_EQ(effect.categories, std::vector<uint32_t>{1});
  ASSERT_EQ(effect.procedures.size(), 2u);
  EXPECT_EQ(effect.procedures[0].id, kAAX_ProcPtrID_Create_EffectParameters);
  EXPECT_EQ(effect.procedures[1].id, kAAX_ProcPtrID_Create_EffectGUI);
  EXPECT_EQ(registration.manufacturer, "Morrow Quill");
  EXPECT_EQ(registration.packageNames, std::vector<std::string>{"Orvel"});
  EXPECT_EQ(registration.packageVersion, 0x00010000u);

  // The whole registration in one sequence: the effect's calls around each component's.
  std::vector<std::string> calls;
  // Component and property-map calls are dropped, which leaves the effect and collection calls in
  // call order. A failed call gets " failed" appended, so any failure shows in the sequence.
  for (const RecordedCall& call : registration.calls)
    if (call.object != "component" && call.object != "map")
      calls.push_back(call.Name() + (call.result == AAX_SUCCESS ? "" : " failed"));
  EXPECT_EQ(calls, (std::vector<std::string>{
                       "collection.NewDescriptor", "effect.AddName", "collection.AddPackageName",
                       "effect.AddCategory", "effect.NewComponentDescriptor", "effect.AddComponent",
                       "effect.NewComponentDescriptor", "effect.AddComponent", "effect.AddProcPtr",
                       "effect.AddProcPtr", "collection.AddEffect", "collection.SetManufacturerName",
                       "collection.SetPackageVersion", "collection.QueryInterface"}));
  // 14 effect and collection calls, plus two components of 28 declarations and 10 properties each:
  // 14 + 2 × 38 = 90 recorded calls in all.
  EXPECT_EQ(registration.calls.size(), calls.size() + 2 * (ExpectedDeclarations().size() + 10))
      << "besides those, each component's declarations and ten properties";
}

TEST_F(ModuleRegistration, DeclaresTheMonoThenTheStereoComponent) {
  const EffectRecord& effect = *registration.MainEffect();
  ASSERT_EQ(effect.components.size(), 2u);
  struct Expected {
    int channels;
    int32_t stemFormat;
    const char (&typeCode)[5];
    const char (&secondTypeCode)[5];
  };
  // Component 0 is mono and component 1 stereo, and each has its own stem format and pair of type
  // codes.
  const Expected expected[] = {{1, 0x00000001, "IEF1", "IEA1"}, {2, 0x00010002, "IEF2", "IEA2"}};
  for (size_t i = 0; i < 2; ++i) {
    SCOPED_TRACE("component " + std::to_string(i));
    const ComponentRecord& component = effect.components[i];
    EXPECT_TRUE(component.added);
    EXPECT_NE(component.processProc, nullptr);
    EXPECT_EQ(component.InputChannels(), expected[i].channels);
    EXPECT_EQ(component.OutputChannels(), expected[i].channels);
    EXPECT_EQ(Declarations(component), ExpectedDeclarations());
    EXPECT_EQ(component.properties,
              ExpectedProperties(expected[i].stemFormat, expected[i].typeCode, expected[i].secondTypeCode));
  }
  // Both components render through the same callback.
  EXPECT_EQ(effect.components[0].processProc, effect.components[1].processProc);
}

TEST_F(ModuleRegistration, ReportsTheSdkVersionAndStaysLoadableWithoutInstances) {
  uint64_t version = 0;
  // A nonzero SDK version, and CanUnloadNow returning ACF_OK after registration, when no instance
  // exists.
  EXPECT_EQ(host.LoadedModule().GetSDKVersion(&version), ACF_OK);
  EXPECT_NE(version, 0u);
  EXPECT_EQ(host.LoadedModule().CanUnloadNow(), ACF_OK);
}

} // namespace
} // namespace orvel::host

namespace orvel::host {
namespace {

// The host's planned failures reach the module through its exports as a real host's would.
TEST(ModuleRegistrationFailures, AFailingNameIsAssertedTracedAndReturned) {
  Host host(ORVEL_MODULE_PATH, nullptr);
  // The failure is planned before Register, so the module's first effect.AddName call returns this
  // error.
  host.Registration().Log().Fail("effect.AddName", AAX_ERROR_INVALID_PARAMETER_ID);
  const RegistrationRecord& registration = host.Register();
  EXPECT_EQ(registration.result, AAX_ERROR_INVALID_PARAMETER_ID);
  EXPECT_FALSE(registration.definitionHandedOut);
  ASSERT_EQ(registration.effects.size(), 1u);
  // The effect was described but never added to the collection, so it has no recorded id. The
  // components declared before the failure stay recorded.
  EXPECT_FALSE(registration.effects.front().effectId) << "the effect is not added";
  EXPECT_EQ(registration.effects.front().components.size(), 2u) << "both components are still declared";
  // The failure produces three assertions in the host's services, and a trace whose last message
  // quotes the error's name and code.
  EXPECT_EQ(host.Services().Assertions().size(), 3u);
  ASSERT_FALSE(host.Services().Traces().empty());
  EXPECT_EQ(host.Services().Traces().back().message,
            "AAXRegisterPlugin exception caught: AAX_ERROR_INVALID_PARAMETER_ID (-20001)");
  // Without a successful registration there is no effect to hand out, so asking for it throws.
  EXPECT_THROW(host.RegisteredEffect(), HostError);
}

TEST(ModuleRegistrationFailures, TheSecondComponentsFailingCallEndsTheDescription) {
  Host host(ORVEL_MODULE_PATH, nullptr);
  // With the trailing 2, only the second component's AddAudioIn fails, so the first component
  // completes, as the checks below show.
  host.Registration().Log().Fail("component.AddAudioIn", AAX_ERROR_INVALID_ARGUMENT, 2);
  const RegistrationRecord& registration = host.Register();
  EXPECT_EQ(registration.result, AAX_ERROR_INVALID_ARGUMENT);
  ASSERT_EQ(registration.effects.size(), 1u);
  const EffectRecord& effect = registration.effects.front();
  ASSERT_EQ(effect.components.size(), 2u);
  EXPECT_TRUE(effect.components[0].added);
  EXPECT_FALSE(effect.components[1].added);
  // The failing call is still recorded as the last declaration of the second component.
  EXPECT_EQ(effect.components[1].declarations.back().Text(), Call("component.AddAudioIn", 0));
  // The failure stops registration: no procedures are added, and the manufacturer name is never
  // set.
  EXPECT_TRUE(effect.procedures.empty()) << "nothing is declared after the failure";
  EXPECT_FALSE(registration.manufacturer);
}

} // namespace
} // namespace orvel::host
