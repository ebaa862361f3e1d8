/*
 * Implements the host's registration objects. Each call from the module is built into a
 * RecordedCall and checked against the host's own rules: the field is in range, pointers are
 * non-null, there is one process procedure, and a component or effect was made here and not added
 * twice. The call then goes to CallLog::Record, which may put a planned answer in place of the
 * host's. Kept state changes only when the answered result is AAX_SUCCESS, so a planned failure
 * leaves the record as if the host had refused the call. The collection owns its effect
 * descriptors, each effect owns its components, and each component owns its property maps, all
 * sharing one log. The module gets raw pointers into unique_ptr vectors, and later calls find them
 * again by position.
 */
#include "tools/orvel-host/host-side/Collection.h"

#include <algorithm>
#include <string>

#include "platform/aax/AAX_RenderInfo.h"

namespace orvel::host {

namespace {

// Render-info packets travel in one 8-byte slot each.
constexpr uint32_t kLargestPacket = 8;

// A valid field is one from 0 up to, but not including, kAAXRenderInfoFieldCount, so a negative
// index is refused too.
bool IsField(AAX_CFieldIndex field) {
  return field >= 0 && field < kAAXRenderInfoFieldCount;
}

// Builds a component call with the field check already applied. A caller may add its own checks
// afterwards, each one overwriting the result, and must then pass the call to Declare so the log
// can still replace the answer.
RecordedCall ComponentCall(const char* method, AAX_CFieldIndex field,
                           std::vector<std::pair<std::string, CallArgument>> arguments = {}) {
  RecordedCall call{"component", method, field, std::move(arguments)};
  if (!IsField(field))
    call.result = AAX_ERROR_INVALID_ARGUMENT;
  return call;
}

// Returns the object's position among the owned pointers, or -1 when it is null or another owner
// made it. The position is what the log shows: the second component made by a descriptor logs as
// 1.
template <class Owned, class Object>
int64_t IndexOf(const std::vector<std::unique_ptr<Owned>>& owned, const Object* object) {
  const auto found = std::find_if(owned.begin(), owned.end(),
                                  [&](const auto& candidate) { return candidate.get() == object; });
  return found == owned.end() || !object ? -1 : found - owned.begin();
}

// Gives the label the log shows for an iid; any interface other than these three logs as "other".
const char* InterfaceName(const acfIID& iid) {
  if (iid == IID_IACFPluginDefinition)
    return "plugin-definition";
  if (iid == IID_AAX_ICollection)
    return "collection";
  if (iid == IID_IACFUnknown)
    return "unknown";
  return "other";
}

} // namespace

// Has no checks of its own. The property is kept only when the log answers AAX_SUCCESS, and the
// kept list is what AddProcessProc_Native copies into the component record.
AAX_Result HostPropertyMap::AddProperty(AAX_EProperty property, AAX_CPropertyValue value) {
  const RecordedCall call =
      mLog.Record({"map",
                   "AddProperty",
                   std::nullopt,
                   {{"property", ToCallArgument(property)}, {"value", ToCallArgument(value)}}});
  if (call.result == AAX_SUCCESS)
    mProperties.emplace_back(static_cast<int32_t>(property), value);
  return call.result;
}

// Every component call passes through here, so its answered form is kept in the component's
// declarations in call order, failures included. The return value is that answer, which may be a
// planned one rather than the host's verdict.
AAX_Result HostComponentDescriptor::Declare(RecordedCall call) {
  mRecord.declarations.push_back(mLog.Record(std::move(call)));
  return mRecord.declarations.back().result;
}

AAX_Result HostComponentDescriptor::AddAudioIn(AAX_CFieldIndex field) {
  return Declare(ComponentCall("AddAudioIn", field));
}

AAX_Result HostComponentDescriptor::AddAudioOut(AAX_CFieldIndex field) {
  return Declare(ComponentCall("AddAudioOut", field));
}

AAX_Result HostComponentDescriptor::AddAudioBufferLength(AAX_CFieldIndex field) {
  return Declare(ComponentCall("AddAudioBufferLength", field));
}

AAX_Result HostComponentDescriptor::AddClock(AAX_CFieldIndex field) {
  return Declare(ComponentCall("AddClock", field));
}

AAX_Result HostComponentDescriptor::AddSideChainIn(AAX_CFieldIndex field) {
  return Declare(ComponentCall("AddSideChainIn", field));
}

AAX_Result HostComponentDescriptor::AddDataInPort(AAX_CFieldIndex field, uint32_t packetSize,
                                                  AAX_EDataInPortType type) {
  RecordedCall call = ComponentCall(
      "AddDataInPort", field, {{"packetSize", ToCallArgument(packetSize)}, {"type", ToCallArgument(type)}});
  // Only packet sizes from 1 to kLargestPacket bytes pass. For example 8 passes, while 0 or 9 is
  // refused even when the field is valid.
  if (packetSize == 0 || packetSize > kLargestPacket)
    call.result = AAX_ERROR_INVALID_ARGUMENT;
  return Declare(std::move(call));
}

AAX_Result HostComponentDescriptor::AddAuxOutputStem(AAX_CFieldIndex field, int32_t stemFormat,
                                                     const char* name) {
  return Declare(ComponentCall("AddAuxOutputStem", field,
                               {{"stemFormat", ToCallArgument(stemFormat)}, {"name", ToCallArgument(name)}}));
}

AAX_Result HostComponentDescriptor::AddPrivateData(AAX_CFieldIndex field, int32_t sizeInBytes,
                                                   uint32_t options) {
  RecordedCall call = ComponentCall(
      "AddPrivateData", field, {{"size", ToCallArgument(sizeInBytes)}, {"options", ToCallArgument(options)}});
  // A zero or negative size is refused even with a valid field.
  if (sizeInBytes <= 0)
    call.result = AAX_ERROR_INVALID_ARGUMENT;
  return Declare(std::move(call));
}

AAX_Result HostComponentDescriptor::AddMeters(AAX_CFieldIndex field, const AAX_CTypeID* meterIDs,
                                              uint32_t meterCount) {
  std::vector<int64_t> ids;
  // IDs are copied only when the array is non-null, so a null array logs an empty list next to its
  // count.
  if (meterIDs)
    for (uint32_t i = 0; i < meterCount; ++i)
      ids.push_back(int64_t{meterIDs[i]});
  RecordedCall call = ComponentCall("AddMeters", field,
                                    {{"meterIds", std::move(ids)}, {"count", ToCallArgument(meterCount)}});
  // A null array with a non-zero count is refused as a null object, and this replaces an
  // invalid-field result. A null array with count 0 is an empty declaration and only the field
  // check applies.
  if (!meterIDs && meterCount > 0)
    call.result = AAX_ERROR_NULL_OBJECT;
  return Declare(std::move(call));
}

AAX_Result HostComponentDescriptor::AddMIDINode(AAX_CFieldIndex field, AAX_EMIDINodeType nodeType,
                                                const char* nodeName, uint32_t channelMask) {
  return Declare(ComponentCall("AddMIDINode", field,
                               {{"nodeType", ToCallArgument(nodeType)},
                                {"name", ToCallArgument(nodeName)},
                                {"mask", ToCallArgument(channelMask)}}));
}

// Logged as a declaration. The map is created only after a successful answer and lives as long as
// this component, so the module's raw pointer stays usable.
AAX_IPropertyMap* HostComponentDescriptor::NewPropertyMap() {
  if (Declare({"component", "NewPropertyMap", std::nullopt, {}}) != AAX_SUCCESS)
    return nullptr;
  return mPropertyMaps.emplace_back(std::make_unique<HostPropertyMap>(mLog)).get();
}

AAX_Result HostComponentDescriptor::AddProcessProc_Native(AAX_CProcessProc processProc,
                                                          AAX_IPropertyMap* properties,
                                                          void* instanceInitProc, void* backgroundProc,
                                                          void* selectorOut) {
  // The map is logged by its index, which is -1 for null or for a map from another component.
  const int64_t map = IndexOf(mPropertyMaps, properties);
  RecordedCall call{"component",
                    "AddProcessProc_Native",
                    std::nullopt,
                    {{"proc", mLog.PointerName(reinterpret_cast<const void*>(processProc))},
                     {"map", map},
                     {"instanceInitProc", mLog.PointerName(instanceInitProc)},
                     {"backgroundProc", mLog.PointerName(backgroundProc)},
                     {"selectorOut", mLog.PointerName(selectorOut)}}};
  // A null procedure is checked first. A second procedure after one was kept, or a map this
  // component did not create, is refused.
  if (!processProc)
    call.result = AAX_ERROR_NULL_OBJECT;
  else if (mRecord.processProc || (properties && map < 0))
    call.result = AAX_ERROR_INVALID_ARGUMENT;
  if (Declare(std::move(call)) != AAX_SUCCESS)
    return mRecord.declarations.back().result;
  mRecord.processProc = processProc;
  // The properties are copied at this moment, so properties the module adds to the map later never
  // reach the record.
  if (properties)
    mRecord.properties = mPropertyMaps[static_cast<size_t>(map)]->Properties();
  return AAX_SUCCESS;
}

// The component is created only after the log answers success, so a planned failure makes this
// return null.
AAX_IComponentDescriptor* HostEffectDescriptor::NewComponentDescriptor() {
  if (mLog.Record({"effect", "NewComponentDescriptor", std::nullopt, {}}).result != AAX_SUCCESS)
    return nullptr;
  return mComponents.emplace_back(std::make_unique<HostComponentDescriptor>(mLog)).get();
}

AAX_Result HostEffectDescriptor::AddComponent(AAX_IComponentDescriptor* component) {
  // A null, foreign or already-added component is refused. Only a successful answer marks it
  // added, so the module can retry after a planned failure.
  const int64_t index = IndexOf(mComponents, component);
  RecordedCall call{"effect", "AddComponent", std::nullopt, {{"component", index}}};
  if (!component)
    call.result = AAX_ERROR_NULL_OBJECT;
  else if (index < 0 || mComponents[static_cast<size_t>(index)]->Record().added)
    call.result = AAX_ERROR_INVALID_ARGUMENT;
  call = mLog.Record(std::move(call));
  if (call.result == AAX_SUCCESS)
    mComponents[static_cast<size_t>(index)]->MarkAdded();
  return call.result;
}

AAX_Result HostEffectDescriptor::AddName(const char* name) {
  RecordedCall call{"effect", "AddName", std::nullopt, {{"name", ToCallArgument(name)}}};
  // The null check comes before logging; ToCallArgument shows a null name as "null".
  if (!name)
    call.result = AAX_ERROR_NULL_OBJECT;
  call = mLog.Record(std::move(call));
  if (call.result == AAX_SUCCESS)
    mRecord.names.emplace_back(name);
  return call.result;
}

AAX_Result HostEffectDescriptor::AddCategory(uint32_t category) {
  // Any category value is accepted and kept when the log answers success.
  const RecordedCall call =
      mLog.Record({"effect", "AddCategory", std::nullopt, {{"category", ToCallArgument(category)}}});
  if (call.result == AAX_SUCCESS)
    mRecord.categories.push_back(category);
  return call.result;
}

AAX_Result HostEffectDescriptor::AddProcPtr(AAX_CCreateObjectProc proc, AAX_EProcPtrID procID) {
  RecordedCall call{
      "effect",
      "AddProcPtr",
      std::nullopt,
      {{"proc", mLog.PointerName(reinterpret_cast<const void*>(proc))}, {"procId", ToCallArgument(procID)}}};
  // A proc ID is kept once: a second registration is refused when the record already holds a
  // procedure for that ID.
  if (!proc)
    call.result = AAX_ERROR_NULL_OBJECT;
  else if (mRecord.Procedure(procID))
    call.result = AAX_ERROR_INVALID_ARGUMENT;
  call = mLog.Record(std::move(call));
  if (call.result == AAX_SUCCESS)
    mRecord.procedures.push_back({procID, proc});
  return call.result;
}

// Returns a copy with each component's current record appended in creation order. Components never
// added to the effect are included, and their added flag tells them apart.
EffectRecord HostEffectDescriptor::Record() const {
  EffectRecord record = mRecord;
  for (const auto& component : mComponents)
    record.components.push_back(component->Record());
  return record;
}

// Answers only its own two interfaces and writes nothing to the log.
acfResult HostPluginDefinition::QueryInterface(const acfIID& iid, void** out) {
  if (out && (iid == IID_IACFPluginDefinition || iid == IID_IACFUnknown))
    return HandOut(this, out);
  return NoInterface(out);
}

acfResult HostCollection::QueryInterface(const acfIID& iid, void** out) {
  // A null out is refused before logging, so it leaves no trace. Otherwise the request is logged
  // first, and a planned failure refuses even a known interface.
  if (!out)
    return ACF_E_POINTER;
  if (mLog.Record({"collection", "QueryInterface", std::nullopt, {{"iid", InterfaceName(iid)}}}).result !=
      AAX_SUCCESS)
    return NoInterface(out);
  if (iid == IID_AAX_ICollection)
    return HandOut(static_cast<AAX_ICollection*>(this), out);
  if (iid == IID_IACFUnknown)
    return HandOut(static_cast<IACFUnknown*>(this), out);
  // Hands out the definition object rather than this one, so its references are counted apart from
  // the collection's.
  if (iid == IID_IACFPluginDefinition)
    return HandOut(static_cast<IACFUnknown*>(&mDefinition), out);
  return NoInterface(out);
}

AAX_IEffectDescriptor* HostCollection::NewDescriptor() {
  if (mLog.Record({"collection", "NewDescriptor", std::nullopt, {}}).result != AAX_SUCCESS)
    return nullptr;
  return mEffects.emplace_back(std::make_unique<HostEffectDescriptor>(mLog)).get();
}

AAX_Result HostCollection::AddEffect(const char* effectID, AAX_IEffectDescriptor* effect) {
  const int64_t index = IndexOf(mEffects, effect);
  RecordedCall call{
      "collection", "AddEffect", std::nullopt, {{"effectId", ToCallArgument(effectID)}, {"effect", index}}};
  // A null ID or effect is refused, as is an empty ID, a descriptor from another collection or one
  // that already has an ID. So each effect joins at most once.
  if (!effectID || !effect)
    call.result = AAX_ERROR_NULL_OBJECT;
  else if (*effectID == '\0' || index < 0 || mEffects[static_cast<size_t>(index)]->HasEffectId())
    call.result = AAX_ERROR_INVALID_ARGUMENT;
  call = mLog.Record(std::move(call));
  if (call.result == AAX_SUCCESS)
    mEffects[static_cast<size_t>(index)]->SetEffectId(effectID);
  return call.result;
}

AAX_Result HostCollection::SetManufacturerName(const char* name) {
  const RecordedCall call =
      mLog.Record({"collection", "SetManufacturerName", std::nullopt, {{"name", ToCallArgument(name)}}});
  // A null name logs as "null" and, after a successful answer, is kept as an empty string.
  if (call.result == AAX_SUCCESS)
    mManufacturer = name ? name : "";
  return call.result;
}

AAX_Result HostCollection::AddPackageName(const char* name) {
  const RecordedCall call =
      mLog.Record({"collection", "AddPackageName", std::nullopt, {{"name", ToCallArgument(name)}}});
  if (call.result == AAX_SUCCESS)
    mPackageNames.emplace_back(name ? name : "");
  return call.result;
}

AAX_Result HostCollection::SetPackageVersion(uint32_t version) {
  const RecordedCall call =
      mLog.Record({"collection", "SetPackageVersion", std::nullopt, {{"version", ToCallArgument(version)}}});
  if (call.result == AAX_SUCCESS)
    mPackageVersion = version;
  return call.result;
}

RegistrationRecord HostCollection::Record() const {
  RegistrationRecord record;
  // The calls are the whole shared log, not only the calls made on the registration objects.
  record.calls = mLog.Calls();
  for (const auto& effect : mEffects)
    record.effects.push_back(effect->Record());
  record.manufacturer = mManufacturer;
  record.packageNames = mPackageNames;
  record.packageVersion = mPackageVersion;
  return record;
}

} // namespace orvel::host
