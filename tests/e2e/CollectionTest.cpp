// The host's collection and descriptors, driven through the interfaces as a module drives them.
#include <gtest/gtest.h>

#include "tools/orvel-host/Reports.h"
#include "tools/orvel-host/host-side/Collection.h"

namespace orvel::host {
namespace {

// An empty native process procedure; its only use is as a non-null address that the component
// records and the test compares against.
void Process(AAXRenderInfo* const[], const void*) {}
// Its address is registered as a procedure and named in the log. It is never called, so returning
// null is enough.
IACFUnknown* Create() {
  return nullptr;
}

// Each test gets a fresh log and collection, so every recorded sequence starts empty.
class HostCollectionRecording : public ::testing::Test {
protected:
  CallLog log;
  // Declared after log so that it is constructed after the log it records into. Swapping the two
  // members would hand the collection a log that is not yet constructed.
  HostCollection collection{log};
  // Calls go through this AAX_ICollection reference rather than the concrete type, so they take
  // the same virtual path as a module's calls.
  AAX_ICollection& module = collection; // the module's view
};

TEST_F(HostCollectionRecording, RecordsEveryObjectsCallsInOneSequence) {
  // Naming the address makes the log show "create" for AddProcPtr instead of the generic
  // "non-null".
  log.NamePointer(reinterpret_cast<const void*>(&Create), "create");
  AAX_IEffectDescriptor* effect = module.NewDescriptor();
  ASSERT_NE(effect, nullptr);
  EXPECT_EQ(effect->AddName("Orvel"), AAX_SUCCESS);
  EXPECT_EQ(module.AddPackageName("Orvel"), AAX_SUCCESS);
  EXPECT_EQ(effect->AddCategory(1), AAX_SUCCESS);
  AAX_IComponentDescriptor* component = effect->NewComponentDescriptor();
  EXPECT_EQ(component->AddAudioIn(0), AAX_SUCCESS);
  EXPECT_EQ(component->NewPropertyMap()->AddProperty(AAX_eProperty_InputStemFormat, 1), AAX_SUCCESS);
  EXPECT_EQ(effect->AddComponent(component), AAX_SUCCESS);
  EXPECT_EQ(effect->AddProcPtr(&Create, kAAX_ProcPtrID_Create_EffectParameters), AAX_SUCCESS);
  EXPECT_EQ(module.AddEffect("com.example.effect", effect), AAX_SUCCESS);
  EXPECT_EQ(module.SetManufacturerName("Maker"), AAX_SUCCESS);
  EXPECT_EQ(module.SetPackageVersion(0x00010203), AAX_SUCCESS);

  // Calls from the collection, the effect, the component and the property map interleave in one
  // log, in call order. Enum and integer arguments appear as numbers:
  // AAX_eProperty_InputStemFormat shows as 51, and the package version 0x00010203 as 1*65536 +
  // 2*256 + 3 = 66051.
  EXPECT_EQ(
      log.Lines(),
      (std::vector<std::string>{
          Call("collection.NewDescriptor"), Call("effect.AddName", "Orvel"),
          Call("collection.AddPackageName", "Orvel"), Call("effect.AddCategory", 1),
          Call("effect.NewComponentDescriptor"), Call("component.AddAudioIn", 0),
          Call("component.NewPropertyMap"), Call("map.AddProperty", 51, 1), Call("effect.AddComponent", 0),
          Call("effect.AddProcPtr", "create", 0), Call("collection.AddEffect", "com.example.effect", 0),
          Call("collection.SetManufacturerName", "Maker"), Call("collection.SetPackageVersion", 66051)}));
  // Record() builds the registration from the calls made so far, and its call list matches the log
  // one for one.
  const RegistrationRecord record = collection.Record();
  EXPECT_EQ(record.calls.size(), log.Calls().size());
  ASSERT_EQ(record.effects.size(), 1u);
  EXPECT_EQ(record.MainEffect()->effectId, "com.example.effect");
  // Procedure looks up a procedure by its identifier and gives null for one that was never added.
  EXPECT_EQ(record.MainEffect()->Procedure(kAAX_ProcPtrID_Create_EffectParameters), &Create);
  EXPECT_EQ(record.MainEffect()->Procedure(kAAX_ProcPtrID_Create_EffectGUI), nullptr);
  // added becomes true once AddComponent has accepted the component.
  EXPECT_TRUE(record.MainEffect()->components.front().added);
  EXPECT_EQ(record.manufacturer, "Maker");
  EXPECT_EQ(record.packageVersion, 0x00010203u);
}

TEST_F(HostCollectionRecording, RecordsComponentDeclarationsWithFieldsAndTheRegisteredProperties) {
  AAX_IEffectDescriptor* effect = module.NewDescriptor();
  AAX_IComponentDescriptor* component = effect->NewComponentDescriptor();
  // AAX_FourCC packs the four characters into one integer, so the two identifiers, which differ
  // only in their last letter, differ by one in the JSON below.
  const AAX_CTypeID meters[] = {AAX_FourCC("MtrA"), AAX_FourCC("MtrB")};
  EXPECT_EQ(component->AddPrivateData(6, 4, 0), AAX_SUCCESS);
  EXPECT_EQ(component->AddMIDINode(7, AAX_eMIDINodeType_Transport, "Transport", 0xFFFF), AAX_SUCCESS);
  EXPECT_EQ(component->AddAudioIn(0), AAX_SUCCESS);
  EXPECT_EQ(component->AddMeters(24, meters, 2), AAX_SUCCESS);
  EXPECT_EQ(component->AddDataInPort(25, 8, AAX_eDataInPortType_Buffered), AAX_SUCCESS);
  // Two maps are made, but only the second is handed to AddProcessProc_Native, so the CanBypass
  // property set on the first must not reach the record.
  AAX_IPropertyMap* unused = component->NewPropertyMap();
  AAX_IPropertyMap* properties = component->NewPropertyMap();
  unused->AddProperty(AAX_eProperty_CanBypass, 0);
  properties->AddProperty(AAX_eProperty_InputStemFormat, 0x00010002);
  properties->AddProperty(AAX_eProperty_OutputStemFormat, 0x00010002);
  EXPECT_EQ(component->AddProcessProc_Native(&Process, properties, nullptr, nullptr, nullptr), AAX_SUCCESS);

  // Copied out of a temporary record, so it stays valid after that temporary is gone.
  const ComponentRecord record = collection.Record().effects.front().components.front();
  Json calls = Json::array();
  for (const RecordedCall& call : record.declarations)
    calls.push_back(RecordedCallJson(call));
  // Declarations keep every component call in order, with its arguments as named fields. Calls
  // without arguments, such as NewPropertyMap, show only their name. Pointers show as null or
  // non-null, and map 1 is the second map this component made.
  EXPECT_EQ(calls, Json::parse(R"([
    {"call": "component.AddPrivateData", "field": 6, "size": 4, "options": 0},
    {"call": "component.AddMIDINode", "field": 7, "nodeType": 3, "name": "Transport", "mask": 65535},
    {"call": "component.AddAudioIn", "field": 0},
    {"call": "component.AddMeters", "field": 24, "meterIds": [1299477057, 1299477058], "count": 2},
    {"call": "component.AddDataInPort", "field": 25, "packetSize": 8, "type": 1},
    {"call": "component.NewPropertyMap"},
    {"call": "component.NewPropertyMap"},
    {"call": "component.AddProcessProc_Native", "proc": "non-null", "map": 1, "instanceInitProc": "null",
     "backgroundProc": "null", "selectorOut": "null"}
  ])"));
  // Only the properties of the map given to the process procedure are kept, with the input and
  // output stem formats recorded as 51 and 52.
  EXPECT_EQ(record.properties, (std::vector<Property>{{51, 0x00010002}, {52, 0x00010002}}));
  EXPECT_EQ(record.processProc, &Process);
  // The channel count is derived from the input stem format registered through that map.
  EXPECT_EQ(record.InputChannels(), 2);
  // The component was never passed to AddComponent, so it is declared but not added.
  EXPECT_FALSE(record.added);
}

TEST_F(HostCollectionRecording, RefusesWhatNoHostCouldHonour) {
  AAX_IEffectDescriptor* effect = module.NewDescriptor();
  AAX_IComponentDescriptor* component = effect->NewComponentDescriptor();
  // Made on their own with the same log, so neither belongs to this effect or component, which is
  // why the cases below refuse them.
  HostComponentDescriptor foreign(log);
  HostPropertyMap foreignMap(log);
  struct Case {
    const char* what;
    AAX_Result result;
    AAX_Result expected;
  };
  // The elements of a braced list are evaluated in written order, so each call runs here in
  // sequence and lands in the component's log before any result is compared. Accepted values
  // elsewhere show the limits: field 25 takes an 8-byte packet but not a 16-byte one, and field 27
  // is refused.
  const Case cases[] = {
      {"field below 0", component->AddAudioIn(-1), AAX_ERROR_INVALID_ARGUMENT},
      {"field past the record", component->AddClock(27), AAX_ERROR_INVALID_ARGUMENT},
      {"empty private data", component->AddPrivateData(23, 0, 0), AAX_ERROR_INVALID_ARGUMENT},
      {"packet wider than a slot", component->AddDataInPort(25, 16, AAX_eDataInPortType_Buffered),
       AAX_ERROR_INVALID_ARGUMENT},
      {"meters without identifiers", component->AddMeters(24, nullptr, 3), AAX_ERROR_NULL_OBJECT},
      {"no process procedure", component->AddProcessProc_Native(nullptr, nullptr, nullptr, nullptr, nullptr),
       AAX_ERROR_NULL_OBJECT},
      {"another component's map",
       component->AddProcessProc_Native(&Process, &foreignMap, nullptr, nullptr, nullptr),
       AAX_ERROR_INVALID_ARGUMENT},
      {"a component of another effect", effect->AddComponent(&foreign), AAX_ERROR_INVALID_ARGUMENT},
      {"no name", effect->AddName(nullptr), AAX_ERROR_NULL_OBJECT},
      {"no creation procedure", effect->AddProcPtr(nullptr, kAAX_ProcPtrID_Create_EffectGUI),
       AAX_ERROR_NULL_OBJECT},
      {"empty effect identifier", module.AddEffect("", effect), AAX_ERROR_INVALID_ARGUMENT},
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.result, c.expected) << c.what;

  // A component is accepted once, and adding the same one again is refused. Likewise, an effect
  // that is already added is refused under a second identifier.
  EXPECT_EQ(effect->AddComponent(component), AAX_SUCCESS);
  EXPECT_EQ(effect->AddComponent(component), AAX_ERROR_INVALID_ARGUMENT) << "added twice";
  EXPECT_EQ(module.AddEffect("com.example.effect", effect), AAX_SUCCESS);
  EXPECT_EQ(module.AddEffect("com.example.again", effect), AAX_ERROR_INVALID_ARGUMENT) << "added twice";

  // Refused calls are recorded too, with their result.
  const ComponentRecord record = collection.Record().effects.front().components.front();
  // The refused AddAudioIn(-1) was the component's first call, so it heads the declarations.
  // -20013 is its numeric result, the invalid-argument error that the case table expected.
  ASSERT_FALSE(record.declarations.empty());
  EXPECT_EQ(RecordedCallJson(record.declarations.front()),
            Json::parse(R"({"call": "component.AddAudioIn", "field": -1, "result": -20013})"));
  // The refused second AddEffect leaves the effect under its first identifier.
  EXPECT_EQ(collection.Record().MainEffect()->effectId, "com.example.effect");
}

// A planned failure replaces the host's answer; a creating call that fails answers null.
TEST_F(HostCollectionRecording, PlannedFailuresReplaceTheHostsAnswers) {
  // The count 2 fails only the second AddName made after this plan; the first and third calls
  // succeed.
  log.Fail("effect.AddName", AAX_ERROR_INVALID_ARGUMENT, 2);
  // AnswerNull makes the creating call return null and log AAX_ERROR_NULL_OBJECT as its result.
  log.AnswerNull("effect.NewComponentDescriptor");
  AAX_IEffectDescriptor* effect = module.NewDescriptor();
  EXPECT_EQ(effect->AddName("first"), AAX_SUCCESS);
  EXPECT_EQ(effect->AddName("second"), AAX_ERROR_INVALID_ARGUMENT);
  EXPECT_EQ(effect->AddName("third"), AAX_SUCCESS);
  EXPECT_EQ(effect->NewComponentDescriptor(), nullptr);

  EXPECT_EQ(collection.Record().effects.front().names, (std::vector<std::string>{"first", "third"}))
      << "a refused name is not kept";
  const std::vector<RecordedCall> calls = log.Calls();
  // The five calls are NewDescriptor, three AddName calls and NewComponentDescriptor, so index 2
  // is the second AddName and index 4 the null-answered creation.
  ASSERT_EQ(calls.size(), 5u);
  EXPECT_EQ(calls[2].result, AAX_ERROR_INVALID_ARGUMENT);
  EXPECT_EQ(calls[4].Text(), Call("effect.NewComponentDescriptor"));
  EXPECT_EQ(calls[4].result, AAX_ERROR_NULL_OBJECT);
}

TEST_F(HostCollectionRecording, AnswersItsInterfacesAndHandsOutTheDefinition) {
  void* out = nullptr;
  // A successful query hands out a reference, and the Release below gives that reference back.
  EXPECT_EQ(collection.QueryInterface(IID_AAX_ICollection, &out), ACF_OK);
  EXPECT_EQ(out, static_cast<AAX_ICollection*>(&collection));
  EXPECT_EQ(collection.References(), 1);
  collection.Release();

  // The plug-in definition is an object separate from the collection, answered under its own
  // interface ID.
  EXPECT_EQ(collection.QueryInterface(IID_IACFPluginDefinition, &out), ACF_OK);
  EXPECT_EQ(out, static_cast<IACFUnknown*>(&collection.Definition()));
  EXPECT_EQ(collection.Definition().References(), 1);

  // out is set to a non-null value first, to show that a refused query clears it.
  out = &collection;
  EXPECT_EQ(collection.QueryInterface(IID_AAX_IController, &out), ACF_E_NOINTERFACE);
  EXPECT_EQ(out, nullptr);
  // A null out pointer is refused without being logged: the log holds three queries, not four, and
  // the unknown interface appears as "other".
  EXPECT_EQ(collection.QueryInterface(IID_AAX_ICollection, nullptr), ACF_E_POINTER);
  EXPECT_EQ(log.LinesOf("collection.QueryInterface"),
            (std::vector<std::string>{Call("collection.QueryInterface", "collection"),
                                      Call("collection.QueryInterface", "plugin-definition"),
                                      Call("collection.QueryInterface", "other")}));
}

} // namespace
} // namespace orvel::host
