#pragma once

#include "platform/aax/AAX.h"
#include "platform/aax/ACF.h"

// The description interfaces that the host implements and the module fills during registration.
// Every call returns an AAX result; the host owns every object it hands out.

struct AAXRenderInfo;
using AAX_CProcessProc = void (*)(AAXRenderInfo* const instancesBegin[], const void* instancesEnd);
// A creation procedure: returns a new object with no reference taken yet, or null.
using AAX_CCreateObjectProc = IACFUnknown* (*)();

struct AAX_IPropertyMap {
  virtual AAX_Result AddProperty(AAX_EProperty property, AAX_CPropertyValue value) = 0;

protected:
  ~AAX_IPropertyMap() = default;
};

struct AAX_IComponentDescriptor {
  virtual AAX_Result AddAudioIn(AAX_CFieldIndex field) = 0;
  virtual AAX_Result AddAudioOut(AAX_CFieldIndex field) = 0;
  virtual AAX_Result AddAudioBufferLength(AAX_CFieldIndex field) = 0;
  virtual AAX_Result AddClock(AAX_CFieldIndex field) = 0;
  virtual AAX_Result AddSideChainIn(AAX_CFieldIndex field) = 0;
  virtual AAX_Result AddDataInPort(AAX_CFieldIndex field, uint32_t packetSize, AAX_EDataInPortType type) = 0;
  virtual AAX_Result AddAuxOutputStem(AAX_CFieldIndex field, int32_t stemFormat, const char* name) = 0;
  virtual AAX_Result AddPrivateData(AAX_CFieldIndex field, int32_t sizeInBytes, uint32_t options) = 0;
  virtual AAX_Result AddMeters(AAX_CFieldIndex field, const AAX_CTypeID* meterIDs, uint32_t meterCount) = 0;
  virtual AAX_Result AddMIDINode(AAX_CFieldIndex field, AAX_EMIDINodeType nodeType, const char* nodeName,
                                 uint32_t channelMask) = 0;
  // Null when the host cannot make one.
  virtual AAX_IPropertyMap* NewPropertyMap() = 0;
  virtual AAX_Result AddProcessProc_Native(AAX_CProcessProc processProc, AAX_IPropertyMap* properties,
                                           void* instanceInitProc, void* backgroundProc,
                                           void* selectorOut) = 0;

protected:
  ~AAX_IComponentDescriptor() = default;
};

struct AAX_IEffectDescriptor {
  // Null when the host cannot make one.
  virtual AAX_IComponentDescriptor* NewComponentDescriptor() = 0;
  virtual AAX_Result AddComponent(AAX_IComponentDescriptor* component) = 0;
  virtual AAX_Result AddName(const char* name) = 0;
  virtual AAX_Result AddCategory(uint32_t category) = 0;
  virtual AAX_Result AddProcPtr(AAX_CCreateObjectProc proc, AAX_EProcPtrID procID) = 0;

protected:
  ~AAX_IEffectDescriptor() = default;
};

// The host's collection; reached from the host object with IID_AAX_ICollection, and itself asked
// for IID_IACFPluginDefinition at the end of registration.
struct AAX_ICollection : IACFUnknown {
  // Null when the host cannot make one.
  virtual AAX_IEffectDescriptor* NewDescriptor() = 0;
  virtual AAX_Result AddEffect(const char* effectID, AAX_IEffectDescriptor* effect) = 0;
  virtual AAX_Result SetManufacturerName(const char* name) = 0;
  virtual AAX_Result AddPackageName(const char* name) = 0;
  virtual AAX_Result SetPackageVersion(uint32_t version) = 0;

protected:
  ~AAX_ICollection() = default;
};
