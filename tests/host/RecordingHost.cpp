/*
 * Recording versions of the host's descriptor, collection and services interfaces. Each method
 * turns its arguments into one text line and hands it to CallLog::Record, which appends it and
 * then answers with success or with a failure set up for that method. The collection, effects and
 * components create their child recorders on the same log and own them through unique_ptr vectors,
 * so the pointers they return stay valid while the parent lives. Pointer arguments are logged by
 * identity, such as "render", "map", "component#i" or "effect", or only as null or non-null, so
 * logs can be compared as plain text.
 */
#include "RecordingHost.h"

#include "platform/iplug/AAXProcedures.h"
#include "plugin/Factory.h"

// Integers of every width are widened to int64_t and written in decimal.
std::string CallArg(int64_t value) {
  return std::to_string(value);
}
// A null text shows as null instead of being read.
std::string CallArg(const char* text) {
  return text ? text : "null";
}
std::string CallArg(const std::string& text) {
  return text;
}

namespace {
const char* PointerArg(const void* pointer) {
  return pointer ? "non-null" : "null";
}
} // namespace

// The line is appended before any thrower runs, so a call that throws still shows in the log.
// Lookups use the bare method name and not the full line, so a failure hits every call of that
// method whatever its arguments.
AAX_Result CallLog::Record(const std::string& name, const std::string& call) {
  mCalls.push_back(call);
  if (const auto thrower = mThrowers.find(name); thrower != mThrowers.end())
    thrower->second();
  const auto failure = mFailures.find(name);
  return failure == mFailures.end() ? AAX_SUCCESS : failure->second;
}

// Matching the name plus "(" keeps a method from also picking up others whose names begin with it.
std::vector<std::string> CallLog::CallsOf(const std::string& name) const {
  std::vector<std::string> calls;
  for (const std::string& call : mCalls)
    if (call.compare(0, name.size() + 1, name + "(") == 0)
      calls.push_back(call);
  return calls;
}

const std::vector<std::string> kComponentMethods{
    "component.AddAudioIn",       "component.AddAudioOut",          "component.AddAudioBufferLength",
    "component.AddClock",         "component.AddSideChainIn",       "component.AddDataInPort",
    "component.AddAuxOutputStem", "component.AddPrivateData",       "component.AddMeters",
    "component.AddMIDINode",      "component.AddProcessProc_Native"};

AAX_Result RecordingPropertyMap::AddProperty(AAX_EProperty property, AAX_CPropertyValue value) {
  return mLog.Record("map.AddProperty", Call("map.AddProperty", property, value));
}

AAX_Result RecordingComponent::AddAudioIn(AAX_CFieldIndex field) {
  return mLog.Record("component.AddAudioIn", Call("component.AddAudioIn", field));
}
AAX_Result RecordingComponent::AddAudioOut(AAX_CFieldIndex field) {
  return mLog.Record("component.AddAudioOut", Call("component.AddAudioOut", field));
}
AAX_Result RecordingComponent::AddAudioBufferLength(AAX_CFieldIndex field) {
  return mLog.Record("component.AddAudioBufferLength", Call("component.AddAudioBufferLength", field));
}
AAX_Result RecordingComponent::AddClock(AAX_CFieldIndex field) {
  return mLog.Record("component.AddClock", Call("component.AddClock", field));
}
AAX_Result RecordingComponent::AddSideChainIn(AAX_CFieldIndex field) {
  return mLog.Record("component.AddSideChainIn", Call("component.AddSideChainIn", field));
}
AAX_Result RecordingComponent::AddDataInPort(AAX_CFieldIndex field, uint32_t packetSize,
                                             AAX_EDataInPortType type) {
  return mLog.Record("component.AddDataInPort", Call("component.AddDataInPort", field, packetSize, type));
}
AAX_Result RecordingComponent::AddAuxOutputStem(AAX_CFieldIndex field, int32_t stemFormat, const char* name) {
  return mLog.Record("component.AddAuxOutputStem",
                     Call("component.AddAuxOutputStem", field, stemFormat, name));
}
AAX_Result RecordingComponent::AddPrivateData(AAX_CFieldIndex field, int32_t sizeInBytes, uint32_t options) {
  return mLog.Record("component.AddPrivateData",
                     Call("component.AddPrivateData", field, sizeInBytes, options));
}
AAX_Result RecordingComponent::AddMeters(AAX_CFieldIndex field, const AAX_CTypeID* meterIDs,
                                         uint32_t meterCount) {
  // IDs are separated by single spaces with none in front. A count of zero logs "[]" and never
  // reads meterIDs.
  std::string ids;
  for (uint32_t i = 0; i < meterCount; ++i)
    ids += (i ? " " : "") + CallArg(meterIDs[i]);
  return mLog.Record("component.AddMeters", Call("component.AddMeters", field, "[" + ids + "]", meterCount));
}
AAX_Result RecordingComponent::AddMIDINode(AAX_CFieldIndex field, AAX_EMIDINodeType nodeType,
                                           const char* nodeName, uint32_t channelMask) {
  return mLog.Record("component.AddMIDINode",
                     Call("component.AddMIDINode", field, nodeType, nodeName, channelMask));
}
AAX_IPropertyMap* RecordingComponent::NewPropertyMap() {
  // The request is logged even when it then answers null, so tests can see where a missing map
  // stopped description.
  mLog.Record("component.NewPropertyMap", Call("component.NewPropertyMap"));
  if (mLog.AnswersNull("component.NewPropertyMap"))
    return nullptr;
  // The component owns the map, so the pointer handed out lives as long as the component.
  return mMaps.emplace_back(std::make_unique<RecordingPropertyMap>(mLog)).get();
}
AAX_Result RecordingComponent::AddProcessProc_Native(AAX_CProcessProc processProc,
                                                     AAX_IPropertyMap* properties, void* instanceInitProc,
                                                     void* backgroundProc, void* selectorOut) {
  const char* proc = processProc == &iplug::AAX_RenderAudio ? "render" : "other";
  // "map" means the most recent map this component made. An earlier map, a foreign one or null
  // logs as "other".
  const char* map = !mMaps.empty() && properties == mMaps.back().get() ? "map" : "other";
  return mLog.Record("component.AddProcessProc_Native",
                     Call("component.AddProcessProc_Native", proc, map, PointerArg(instanceInitProc),
                          PointerArg(backgroundProc), PointerArg(selectorOut)));
}

AAX_IComponentDescriptor* RecordingEffect::NewComponentDescriptor() {
  mLog.Record("effect.NewComponentDescriptor", Call("effect.NewComponentDescriptor"));
  if (mLog.AnswersNull("effect.NewComponentDescriptor"))
    return nullptr;
  // Components are numbered by creation order within this effect, and AddComponent matches against
  // that order.
  return mComponents.emplace_back(std::make_unique<RecordingComponent>(mLog)).get();
}
AAX_Result RecordingEffect::AddComponent(AAX_IComponentDescriptor* component) {
  // A pointer this effect did not create, null included, shows as "other".
  std::string which = "other";
  for (size_t i = 0; i < mComponents.size(); ++i)
    if (mComponents[i].get() == component)
      which = "component#" + std::to_string(i);
  return mLog.Record("effect.AddComponent", Call("effect.AddComponent", which));
}
AAX_Result RecordingEffect::AddName(const char* name) {
  return mLog.Record("effect.AddName", Call("effect.AddName", name));
}
AAX_Result RecordingEffect::AddCategory(uint32_t category) {
  return mLog.Record("effect.AddCategory", Call("effect.AddCategory", category));
}
AAX_Result RecordingEffect::AddProcPtr(AAX_CCreateObjectProc proc, AAX_EProcPtrID procID) {
  // Every procedure is kept, whatever its identity, even when it logs as "other".
  mProcedures.push_back(proc);
  const char* which = proc == &iplug::AAX_CreateEffectParametersProc<&iplug::CreatePluginInstance> ? "create-parameters"
                      : proc == &iplug::AAX_CreateEffectGUI      ? "create-gui"
                                                                 : "other";
  return mLog.Record("effect.AddProcPtr", Call("effect.AddProcPtr", which, procID));
}

// *out is cleared first, so every refusal leaves it null. An unknown IID is refused without being
// logged. A failure set on "collection.QueryInterface" makes the definition request fail too.
acfResult RecordingCollection::QueryInterface(const acfIID& iid, void** out) {
  *out = nullptr;
  if (!(iid == IID_IACFPluginDefinition))
    return ACF_E_NOINTERFACE;
  if (mLog.Record("collection.QueryInterface", Call("collection.QueryInterface", "plugin-definition")) != 0)
    return ACF_E_NOINTERFACE;
  // The reference is taken for the caller, who is expected to release it.
  mDefinition.AddRef();
  *out = &mDefinition;
  return ACF_OK;
}
AAX_IEffectDescriptor* RecordingCollection::NewDescriptor() {
  mLog.Record("collection.NewDescriptor", Call("collection.NewDescriptor"));
  if (mLog.AnswersNull("collection.NewDescriptor"))
    return nullptr;
  return mEffects.emplace_back(std::make_unique<RecordingEffect>(mLog)).get();
}
AAX_Result RecordingCollection::AddEffect(const char* effectID, AAX_IEffectDescriptor* effect) {
  // Only the latest effect this collection made logs as "effect".
  const char* which = effect == LatestEffect() ? "effect" : "other";
  return mLog.Record("collection.AddEffect", Call("collection.AddEffect", effectID, which));
}
AAX_Result RecordingCollection::SetManufacturerName(const char* name) {
  return mLog.Record("collection.SetManufacturerName", Call("collection.SetManufacturerName", name));
}
AAX_Result RecordingCollection::AddPackageName(const char* name) {
  return mLog.Record("collection.AddPackageName", Call("collection.AddPackageName", name));
}
AAX_Result RecordingCollection::SetPackageVersion(uint32_t version) {
  return mLog.Record("collection.SetPackageVersion", Call("collection.SetPackageVersion", version));
}

void RecordingHostServices::Trace(int32_t priority, const char* message) {
  // Trace returns nothing, so a failure set on it has no effect; only a thrower can change its
  // outcome.
  mLog.Record("services.Trace", Call("services.Trace", priority, message));
}
void RecordingHostServices::HandleAssertFailure(const char* file, int32_t line, const char* note,
                                                int32_t flags) {
  // The file and line are kept only in the report list, while the log line carries just the note
  // and flags. That is why tests read the reports for location checks.
  mReports.push_back({file, line, note, flags});
  mLog.Record("services.HandleAssertFailure", Call("services.HandleAssertFailure", note, flags));
}

// The collection and the services are offered only while their flags are on, and each is handed
// out with a new reference. Any other request leaves *out null.
acfResult RecordingHost::QueryInterface(const acfIID& iid, void** out) {
  *out = nullptr;
  if (iid == IID_AAX_ICollection && offersCollection) {
    collection.AddRef();
    *out = static_cast<AAX_ICollection*>(&collection);
    return ACF_OK;
  }
  if (iid == IID_AAX_IHostServices && offersServices) {
    services.AddRef();
    *out = static_cast<AAX_IHostServices*>(&services);
    return ACF_OK;
  }
  return ACF_E_NOINTERFACE;
}
