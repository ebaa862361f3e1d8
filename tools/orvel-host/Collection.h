/*
 * Declares the host's registration objects as an ownership tree. The collection owns its effect
 * descriptors, each effect owns its component descriptors, and each component owns its property
 * maps. All are held through unique_ptr, so the raw pointers handed to the module keep pointing at
 * the same objects as the vectors grow. The collection and its effects share one call log through
 * RecordCall, while components keep theirs inside their ComponentRecord. The collection embeds the
 * HostPluginDefinition it hands out, and the two count references separately.
 */
#pragma once

#include <memory>
#include <vector>

#include "platform/aax/AAX_ICollection.h"
#include "tools/orvel-host/HostUnknown.h"
#include "tools/orvel-host/RegistrationRecord.h"

namespace orvel::host {

// The host's side of registration: the collection and the descriptors it hands out record every
// call the module makes on them. Registration runs on the host's main thread.

class HostPropertyMap final : public AAX_IPropertyMap {
public:
  AAX_Result AddProperty(AAX_EProperty property, AAX_CPropertyValue value) override;
  // Returns the stored list by reference, in the order AddProperty received it.
  const std::vector<Property>& Properties() const { return mProperties; }

private:
  std::vector<Property> mProperties;
};

class HostComponentDescriptor final : public AAX_IComponentDescriptor {
public:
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

  // Called by the owning effect's AddComponent. The added flag is how that method refuses a
  // repeated add.
  void MarkAdded() { mRecord.added = true; }
  const ComponentRecord& Record() const { return mRecord; }

private:
  AAX_Result Declare(RecordedCall call);

  // Holds this component's declarations along with the process proc, properties and added flag set
  // by the methods above.
  ComponentRecord mRecord;
  // Positions in this vector are the map numbers recorded by NewPropertyMap and
  // AddProcessProc_Native.
  std::vector<std::unique_ptr<HostPropertyMap>> mPropertyMaps;
};

class HostCollection;

class HostEffectDescriptor final : public AAX_IEffectDescriptor {
public:
  explicit HostEffectDescriptor(HostCollection& collection) : mCollection(collection) {}

  AAX_IComponentDescriptor* NewComponentDescriptor() override;
  AAX_Result AddComponent(AAX_IComponentDescriptor* component) override;
  AAX_Result AddName(const char* name) override;
  AAX_Result AddCategory(uint32_t category) override;
  AAX_Result AddProcPtr(AAX_CCreateObjectProc proc, AAX_EProcPtrID procID) override;

  // Called by HostCollection::AddEffect only after its checks pass. HasEffectId is how that method
  // refuses a second ID.
  void SetEffectId(const char* id) { mRecord.effectId = id; }
  bool HasEffectId() const { return mRecord.effectId.has_value(); }
  EffectRecord Record() const;

private:
  // Points at the creating collection, which owns this descriptor through mEffects.
  HostCollection& mCollection;
  EffectRecord mRecord;  // without components, which live in their descriptors
  // Positions here are the component indices written into the log.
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
  // Everything recorded so far; the result and the definition flag are the caller's to fill.
  RegistrationRecord Record() const;

  // Shared with the effect descriptors, which record their calls in the same sequence.
  void RecordCall(RecordedCall call) { mCalls.push_back(std::move(call)); }

private:
  HostReferenceCount mReferences;
  // Held by value, so the definition lives exactly as long as the collection.
  HostPluginDefinition mDefinition;
  std::vector<std::unique_ptr<HostEffectDescriptor>> mEffects;
  std::vector<RecordedCall> mCalls;
  // Stays unset until SetManufacturerName is called. A null name then sets it to an empty string.
  std::optional<std::string> mManufacturer;
  std::vector<std::string> mPackageNames;
  // Stays unset until SetPackageVersion is called.
  std::optional<uint32_t> mPackageVersion;
};

} // namespace orvel::host
