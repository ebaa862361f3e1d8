#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/aax/AAX_ICollection.h"
#include "tools/orvel-host/host-side/CallLog.h"
#include "tools/orvel-host/host-side/HostUnknown.h"
#include "tools/orvel-host/host-side/RegistrationRecord.h"

namespace orvel::host {

// The host's side of registration: the collection and the descriptors it hands out write every
// call the module makes on them to one log, as "collection", "effect", "component" and "map",
// and keep what was declared. A call the host cannot honour (a field outside the render-info
// record, a component of another effect, a second process procedure...) is refused with a
// code; a planned failure in the log replaces the host's answer. Registration runs on the
// host's main thread.

class HostPropertyMap final : public AAX_IPropertyMap {
public:
  explicit HostPropertyMap(CallLog& log) : mLog(log) {}
  AAX_Result AddProperty(AAX_EProperty property, AAX_CPropertyValue value) override;
  const std::vector<Property>& Properties() const { return mProperties; }

private:
  CallLog& mLog;
  std::vector<Property> mProperties;
};

class HostComponentDescriptor final : public AAX_IComponentDescriptor {
public:
  explicit HostComponentDescriptor(CallLog& log) : mLog(log) {}

  AAX_Result AddAudioIn(AAX_CFieldIndex field) override;
  AAX_Result AddAudioOut(AAX_CFieldIndex field) override;
  AAX_Result AddAudioBufferLength(AAX_CFieldIndex field) override;
  AAX_Result AddClock(AAX_CFieldIndex field) override;
  AAX_Result AddSideChainIn(AAX_CFieldIndex field) override;
  AAX_Result AddDataInPort(AAX_CFieldIndex field, uint32_t packetSize, AAX_EDataInPortType type) override;
  AAX_Result AddAuxOutputStem(AAX_CFieldIndex field, int32_t stemFormat, const char* name) override;
  AAX_Result AddPrivateData(AAX_CFieldIndex field, int32_t sizeInBytes, uint32_t options) override;
  AAX_Result AddMeters(AAX_CFieldIndex field, const AAX_CTypeID* meterIDs, uint32_t meterCount) override;
  AAX_Result AddMIDINode(AAX_CFieldIndex field, AAX_EMIDINodeType nodeType, const char* nodeName,
                         uint32_t channelMask) override;
  AAX_IPropertyMap* NewPropertyMap() override;
  AAX_Result AddProcessProc_Native(AAX_CProcessProc processProc, AAX_IPropertyMap* properties,
                                   void* instanceInitProc, void* backgroundProc, void* selectorOut) override;

  void MarkAdded() { mRecord.added = true; }
  const ComponentRecord& Record() const { return mRecord; }

private:
  AAX_Result Declare(RecordedCall call);

  CallLog& mLog;
  ComponentRecord mRecord;
  std::vector<std::unique_ptr<HostPropertyMap>> mPropertyMaps;
};

class HostEffectDescriptor final : public AAX_IEffectDescriptor {
public:
  explicit HostEffectDescriptor(CallLog& log) : mLog(log) {}

  AAX_IComponentDescriptor* NewComponentDescriptor() override;
  AAX_Result AddComponent(AAX_IComponentDescriptor* component) override;
  AAX_Result AddName(const char* name) override;
  AAX_Result AddCategory(uint32_t category) override;
  AAX_Result AddProcPtr(AAX_CCreateObjectProc proc, AAX_EProcPtrID procID) override;

  void SetEffectId(const char* id) { mRecord.effectId = id; }
  bool HasEffectId() const { return mRecord.effectId.has_value(); }
  EffectRecord Record() const;

private:
  CallLog& mLog;
  EffectRecord mRecord; // without components, which live in their descriptors
  std::vector<std::unique_ptr<HostComponentDescriptor>> mComponents;
};

// What the collection hands back as the plug-in's definition at the end of registration.
class HostPluginDefinition final : public IACFUnknown {
public:
  acfResult QueryInterface(const acfIID& iid, void** out) override;
  acfUInt32 AddRef() override { return mReferences.Add(); }
  acfUInt32 Release() override { return mReferences.Drop(); }
  int32_t References() const { return mReferences.Count(); }

private:
  HostReferenceCount mReferences;
};

class HostCollection final : public AAX_ICollection {
public:
  explicit HostCollection(CallLog& log) : mLog(log) {}

  // Logged as "collection.QueryInterface(plugin-definition)" (or "collection", "unknown",
  // "other"); a planned failure refuses the interface.
  acfResult QueryInterface(const acfIID& iid, void** out) override;
  acfUInt32 AddRef() override { return mReferences.Add(); }
  acfUInt32 Release() override { return mReferences.Drop(); }

  AAX_IEffectDescriptor* NewDescriptor() override;
  AAX_Result AddEffect(const char* effectID, AAX_IEffectDescriptor* effect) override;
  AAX_Result SetManufacturerName(const char* name) override;
  AAX_Result AddPackageName(const char* name) override;
  AAX_Result SetPackageVersion(uint32_t version) override;

  HostPluginDefinition& Definition() { return mDefinition; }
  int32_t References() const { return mReferences.Count(); }
  // Everything recorded so far, with the whole log as its calls; the result and the definition
  // flag are the caller's to fill.
  RegistrationRecord Record() const;

private:
  CallLog& mLog;
  HostReferenceCount mReferences;
  HostPluginDefinition mDefinition;
  std::vector<std::unique_ptr<HostEffectDescriptor>> mEffects;
  std::optional<std::string> mManufacturer;
  std::vector<std::string> mPackageNames;
  std::optional<uint32_t> mPackageVersion;
};

} // namespace orvel::host
