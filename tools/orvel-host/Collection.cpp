/*
 * Implements the host's side of plug-in registration by validating each call, storing what it
 * declares and logging it. Every Add, Set and New call on the collection, an effect descriptor or
 * a component descriptor appends a RecordedCall, and property maps only store their properties.
 * The collection and its effect descriptors log into the collection's single mCalls list, so their
 * calls interleave in the order the module makes them. Component descriptors keep their
 * declarations in their own ComponentRecord. Objects appear in the log as their index in the
 * owning vector, with -1 for a pointer the host did not hand out.
 */
#include "tools/orvel-host/Collection.h"

#include <algorithm>
#include <string>

#include "platform/aax/AAX_RenderInfo.h"

namespace orvel::host {

namespace {

// Render-info packets travel in one 8-byte slot each.
constexpr uint32_t kLargestPacket = 8;

// Null strings become empty, so recorded arguments always hold text. Callers that must refuse null
// test the pointer themselves, as AddName and AddEffect do.
std::string TextOf(const char* text) { return text ? text : ""; }

// Valid field indices run from 0 through kAAXRenderInfoFieldCount - 1.
bool IsField(AAX_CFieldIndex field) { return field >= 0 && field < kAAXRenderInfoFieldCount; }

// Builds the record shared by every field-taking component call: the name, the field, empty
// arguments, and INVALID_ARGUMENT for an out-of-range field. Callers then add arguments and
// further checks, and a later failure can replace this result with its own code, as AddMeters does
// with NULL_OBJECT.
RecordedCall FieldCall(const char* name, AAX_CFieldIndex field) {
  RecordedCall call{name, field, {}};
  if (!IsField(field))
    call.result = AAX_ERROR_INVALID_ARGUMENT;
  return call;
}

} // namespace

// Stores each property without checking it and without logging a call. Duplicates are kept in call
// order, and the call always succeeds.
AAX_Result HostPropertyMap::AddProperty(AAX_EProperty property, AAX_CPropertyValue value) {
  mProperties.emplace_back(static_cast<int32_t>(property), value);
  return AAX_SUCCESS;
}

// Appends the call to this component's declarations whether it passed or failed, then returns the
// result the call carries. The module therefore sees exactly the outcome that was recorded.
AAX_Result HostComponentDescriptor::Declare(RecordedCall call) {
  const AAX_Result result = call.result;
  mRecord.declarations.push_back(std::move(call));
  return result;
}

AAX_Result HostComponentDescriptor::AddAudioIn(AAX_CFieldIndex field) {
  return Declare(FieldCall("AddAudioIn", field));
}

AAX_Result HostComponentDescriptor::AddAudioOut(AAX_CFieldIndex field) {
  return Declare(FieldCall("AddAudioOut", field));
}

AAX_Result HostComponentDescriptor::AddAudioBufferLength(AAX_CFieldIndex field) {
  return Declare(FieldCall("AddAudioBufferLength", field));
}

AAX_Result HostComponentDescriptor::AddClock(AAX_CFieldIndex field) {
  return Declare(FieldCall("AddClock", field));
}

AAX_Result HostComponentDescriptor::AddSideChainIn(AAX_CFieldIndex field) {
  return Declare(FieldCall("AddSideChainIn", field));
}

// Packet sizes must be 1 to kLargestPacket bytes. For example, 4 passes, while 0 or 12 are
// recorded with INVALID_ARGUMENT even when the field is valid. Both arguments are recorded either
// way.
AAX_Result HostComponentDescriptor::AddDataInPort(AAX_CFieldIndex field, uint32_t packetSize,
                                                  AAX_EDataInPortType type) {
  RecordedCall call = FieldCall("AddDataInPort", field);
  call.arguments = {{"packetSize", int64_t{packetSize}}, {"type", int64_t{type}}};
  if (packetSize == 0 || packetSize > kLargestPacket)
    call.result = AAX_ERROR_INVALID_ARGUMENT;
  return Declare(std::move(call));
}

AAX_Result HostComponentDescriptor::AddAuxOutputStem(AAX_CFieldIndex field, int32_t stemFormat,
                                                     const char* name) {
  RecordedCall call = FieldCall("AddAuxOutputStem", field);
  call.arguments = {{"stemFormat", int64_t{stemFormat}}, {"name", TextOf(name)}};
  return Declare(std::move(call));
}

// Only a positive size is accepted. The options value is recorded but not checked.
AAX_Result HostComponentDescriptor::AddPrivateData(AAX_CFieldIndex field, int32_t sizeInBytes,
                                                   uint32_t options) {
  RecordedCall call = FieldCall("AddPrivateData", field);
  call.arguments = {{"size", int64_t{sizeInBytes}}, {"options", int64_t{options}}};
  if (sizeInBytes <= 0)
    call.result = AAX_ERROR_INVALID_ARGUMENT;
  return Declare(std::move(call));
}

// Records meterCount IDs read from meterIDs. A null list with a nonzero count fails with
// NULL_OBJECT, overriding any field error. A null list with a count of 0 records an empty ID list
// and fails only if the field is out of range.
AAX_Result HostComponentDescriptor::AddMeters(AAX_CFieldIndex field, const AAX_CTypeID* meterIDs,
                                              uint32_t meterCount) {
  RecordedCall call = FieldCall("AddMeters", field);
  std::vector<int64_t> ids;
  if (meterIDs)
    for (uint32_t i = 0; i < meterCount; ++i)
      ids.push_back(int64_t{meterIDs[i]});
  else if (meterCount > 0)
    call.result = AAX_ERROR_NULL_OBJECT;
  call.arguments = {{"meterIds", std::move(ids)}};
  return Declare(std::move(call));
}

AAX_Result HostComponentDescriptor::AddMIDINode(AAX_CFieldIndex field, AAX_EMIDINodeType nodeType,
                                                const char* nodeName, uint32_t channelMask) {
  RecordedCall call = FieldCall("AddMIDINode", field);
  call.arguments = {
      {"nodeType", int64_t{nodeType}}, {"name", TextOf(nodeName)}, {"mask", int64_t{channelMask}}};
  return Declare(std::move(call));
}

// Each map is owned here and numbered by creation order, so the first map is 0. The NewPropertyMap
// log entry carries that number, which AddProcessProc_Native later records to name the map it was
// given.
AAX_IPropertyMap* HostComponentDescriptor::NewPropertyMap() {
  mPropertyMaps.push_back(std::make_unique<HostPropertyMap>());
  Declare({"NewPropertyMap", std::nullopt, {{"map", static_cast<int64_t>(mPropertyMaps.size() - 1)}}});
  return mPropertyMaps.back().get();
}

AAX_Result HostComponentDescriptor::AddProcessProc_Native(AAX_CProcessProc processProc,
                                                          AAX_IPropertyMap* properties,
                                                          void* instanceInitProc, void* backgroundProc,
                                                          void* selectorOut) {
  // Looks only among this component's own maps, so a map from another component records -1, just
  // as a null pointer does.
  const auto map = std::find_if(mPropertyMaps.begin(), mPropertyMaps.end(),
                                [&](const auto& owned) { return owned.get() == properties; });
  RecordedCall call{"AddProcessProc_Native", std::nullopt, {}};
  call.arguments = {{"map", map == mPropertyMaps.end() ? int64_t{-1} : map - mPropertyMaps.begin()},
                    {"instanceInitProc", int64_t{instanceInitProc != nullptr}},
                    {"backgroundProc", int64_t{backgroundProc != nullptr}},
                    {"selectorOut", int64_t{selectorOut != nullptr}}};
  // Checks run in order. A null process proc fails with NULL_OBJECT. A second proc on the same
  // component, or a non-null map this component did not create, then fails with INVALID_ARGUMENT.
  // A null properties pointer is allowed.
  if (!processProc)
    call.result = AAX_ERROR_NULL_OBJECT;
  else if (mRecord.processProc || (properties && map == mPropertyMaps.end()))
    call.result = AAX_ERROR_INVALID_ARGUMENT;
  // Only a successful call stores the proc and the map's properties, so a failed second call
  // leaves the first registration in place.
  if (call.result == AAX_SUCCESS) {
    mRecord.processProc = processProc;
    if (properties)
      mRecord.properties = (*map)->Properties();
  }
  return Declare(std::move(call));
}

// The component's creation is logged in the collection's shared list, not in the component's own
// declarations. The index logged is the component's position within this effect.
AAX_IComponentDescriptor* HostEffectDescriptor::NewComponentDescriptor() {
  mComponents.push_back(std::make_unique<HostComponentDescriptor>());
  mCollection.RecordCall(
      {"NewComponentDescriptor", std::nullopt, {{"component", static_cast<int64_t>(mComponents.size() - 1)}}});
  return mComponents.back().get();
}

// Accepts only a descriptor this effect created that has not yet been added. Adding the same
// component again fails with INVALID_ARGUMENT, and a descriptor from another effect records -1 and
// fails the same way.
AAX_Result HostEffectDescriptor::AddComponent(AAX_IComponentDescriptor* component) {
  const auto found = std::find_if(mComponents.begin(), mComponents.end(),
                                  [&](const auto& owned) { return owned.get() == component; });
  RecordedCall call{"AddComponent", std::nullopt,
                    {{"component", found == mComponents.end() ? int64_t{-1} : found - mComponents.begin()}}};
  if (!component)
    call.result = AAX_ERROR_NULL_OBJECT;
  else if (found == mComponents.end() || (*found)->Record().added)
    call.result = AAX_ERROR_INVALID_ARGUMENT;
  else
    (*found)->MarkAdded();
  const AAX_Result result = call.result;
  mCollection.RecordCall(std::move(call));
  return result;
}

// A null name fails and records an empty name argument. Accepted names accumulate in order,
// duplicates included.
AAX_Result HostEffectDescriptor::AddName(const char* name) {
  RecordedCall call{"AddName", std::nullopt, {{"name", TextOf(name)}}};
  if (!name)
    call.result = AAX_ERROR_NULL_OBJECT;
  else
    mRecord.names.emplace_back(name);
  const AAX_Result result = call.result;
  mCollection.RecordCall(std::move(call));
  return result;
}

// Always succeeds. Repeated categories are kept as separate entries.
AAX_Result HostEffectDescriptor::AddCategory(uint32_t category) {
  mRecord.categories.push_back(category);
  mCollection.RecordCall({"AddCategory", std::nullopt, {{"category", int64_t{category}}}});
  return AAX_SUCCESS;
}

// Each procedure ID may hold one proc. A second proc for an ID that Procedure already finds fails
// with INVALID_ARGUMENT and leaves the first in place.
AAX_Result HostEffectDescriptor::AddProcPtr(AAX_CCreateObjectProc proc, AAX_EProcPtrID procID) {
  RecordedCall call{"AddProcPtr", std::nullopt, {{"procId", int64_t{procID}}}};
  if (!proc)
    call.result = AAX_ERROR_NULL_OBJECT;
  else if (mRecord.Procedure(procID))
    call.result = AAX_ERROR_INVALID_ARGUMENT;
  else
    mRecord.procedures.push_back({procID, proc});
  const AAX_Result result = call.result;
  mCollection.RecordCall(std::move(call));
  return result;
}

// Starts from a copy of the stored names, categories, procedures and ID, then appends every
// component's record in creation order, whether or not it was added.
EffectRecord HostEffectDescriptor::Record() const {
  EffectRecord record = mRecord;
  for (const auto& component : mComponents)
    record.components.push_back(component->Record());
  return record;
}

// Only the definition and base-unknown IIDs are answered, both with this object. Any other IID, or
// a null out, goes to NoInterface.
acfResult HostPluginDefinition::QueryInterface(const acfIID& iid, void** out) {
  if (out && (iid == IID_IACFPluginDefinition || iid == IID_IACFUnknown))
    return HandOut(this, out);
  return NoInterface(out);
}

// A null out returns ACF_E_POINTER before any IID is compared. The definition IID hands out the
// embedded mDefinition, whose reference count is separate from the collection's.
acfResult HostCollection::QueryInterface(const acfIID& iid, void** out) {
  if (!out)
    return ACF_E_POINTER;
  if (iid == IID_AAX_ICollection)
    return HandOut(static_cast<AAX_ICollection*>(this), out);
  if (iid == IID_IACFUnknown)
    return HandOut(static_cast<IACFUnknown*>(this), out);
  if (iid == IID_IACFPluginDefinition)
    return HandOut(static_cast<IACFUnknown*>(&mDefinition), out);
  return NoInterface(out);
}

// Each effect descriptor holds a reference to this collection, so its calls join the same log. The
// effect's logged index is its creation position.
AAX_IEffectDescriptor* HostCollection::NewDescriptor() {
  mEffects.push_back(std::make_unique<HostEffectDescriptor>(*this));
  RecordCall({"NewDescriptor", std::nullopt, {{"effect", static_cast<int64_t>(mEffects.size() - 1)}}});
  return mEffects.back().get();
}

AAX_Result HostCollection::AddEffect(const char* effectID, AAX_IEffectDescriptor* effect) {
  const auto found = std::find_if(mEffects.begin(), mEffects.end(),
                                  [&](const auto& owned) { return owned.get() == effect; });
  RecordedCall call{"AddEffect", std::nullopt,
                    {{"effectId", TextOf(effectID)},
                     {"effect", found == mEffects.end() ? int64_t{-1} : found - mEffects.begin()}}};
  // Checks run in order. A null ID or a null effect fails with NULL_OBJECT. Next, an empty ID, an
  // effect this collection did not create, or an effect that already has an ID fails with
  // INVALID_ARGUMENT. Each descriptor can therefore receive an ID at most once.
  if (!effectID || !effect)
    call.result = AAX_ERROR_NULL_OBJECT;
  else if (*effectID == '\0' || found == mEffects.end() || (*found)->HasEffectId())
    call.result = AAX_ERROR_INVALID_ARGUMENT;
  else
    (*found)->SetEffectId(effectID);
  const AAX_Result result = call.result;
  RecordCall(std::move(call));
  return result;
}

AAX_Result HostCollection::SetManufacturerName(const char* name) {
  // A null name sets the manufacturer to an empty string rather than leaving it unset. Each call
  // replaces the previous value.
  mManufacturer = TextOf(name);
  RecordCall({"SetManufacturerName", std::nullopt, {{"name", TextOf(name)}}});
  return AAX_SUCCESS;
}

AAX_Result HostCollection::AddPackageName(const char* name) {
  // Names accumulate in call order, and a null name adds an empty entry.
  mPackageNames.push_back(TextOf(name));
  RecordCall({"AddPackageName", std::nullopt, {{"name", TextOf(name)}}});
  return AAX_SUCCESS;
}

AAX_Result HostCollection::SetPackageVersion(uint32_t version) {
  // Each call replaces the stored version, so the last one wins.
  mPackageVersion = version;
  RecordCall({"SetPackageVersion", std::nullopt, {{"version", int64_t{version}}}});
  return AAX_SUCCESS;
}

// Copies the call log and package metadata, then gathers each effect's record, which in turn
// carries its component records.
RegistrationRecord HostCollection::Record() const {
  RegistrationRecord record;
  record.calls = mCalls;
  for (const auto& effect : mEffects)
    record.effects.push_back(effect->Record());
  record.manufacturer = mManufacturer;
  record.packageNames = mPackageNames;
  record.packageVersion = mPackageVersion;
  return record;
}

} // namespace orvel::host
