/*
 * Declares the AAX component for the plug-in's native render step. It first declares the fields of
 * the render-info record in turn: MIDI nodes or placeholders, audio, buffer length, clock, meters,
 * side chain, auxiliary stems, instance data and the state-number port. It then builds a property
 * map of IDs and capabilities from setupInfo, and finally attaches the render procedure and adds
 * the component to the effect descriptor. Every call's result is assigned to one
 * AAX_CheckedResult, which the function returns at the end.
 */
#include "host/ComponentDescription.h"

#include <algorithm>

#include "platform/aax/AAX_CheckedResult.h"
#include "platform/aax/AAX_HostServices.h"
#include "platform/aax/AAX_ICollection.h"
#include "platform/aax/AAX_RenderInfo.h"
#include "platform/iplug/AAXProcedures.h"

namespace {

// A render-info field the plug-in does not use still gets a block, which nothing reads.
constexpr int32_t kPlaceholderSize = 4;
// Field 23 holds the address of the plug-in's effect-parameters object.
constexpr int32_t kInstanceDataSize = 8;
// No private-data options, for both the placeholder blocks and the instance block.
constexpr uint32_t kPrivateDataOptions = 0;
constexpr uint32_t kTransportMask = 0xFFFF;
// One state-number packet is one 64-bit integer.
constexpr uint32_t kStateNumberPacketSize = sizeof(int64_t);
// Auxiliary stems are declared on field 0, the audio output's list.
constexpr AAX_CFieldIndex kAuxOutputStemField = 0;

// Casts a type code to the property value type.
AAX_CPropertyValue AsPropertyValue(AAX_CTypeID code) {
  return static_cast<AAX_CPropertyValue>(code);
}

} // namespace

AAX_Result DescribeComponent(AAX_IEffectDescriptor* effect, const PluginSetupInfo& setupInfo) {
  AAX_CheckedResult result;
  AAX_IComponentDescriptor* component = effect->NewComponentDescriptor();
  if (!component)
    result = AAX_ERROR_NULL_OBJECT;

  // Each MIDI field is either a node or a placeholder.
  const auto declareNodeOrPlaceholder = [&](bool on, AAX_CFieldIndex field, AAX_EMIDINodeType kind,
                                            const char* name, uint32_t mask) {
    // Either way the field is declared, so every MIDI field index is taken whatever setupInfo
    // switches on.
    if (on)
      result = component->AddMIDINode(field, kind, name, mask);
    else
      result = component->AddPrivateData(field, kPlaceholderSize, kPrivateDataOptions);
  };
  declareNodeOrPlaceholder(setupInfo.mGlobalMIDIOn, kField_GlobalMIDI, AAX_eMIDINodeType_Global,
                           setupInfo.mGlobalMIDILabel, setupInfo.mGlobalMIDIMask);
  declareNodeOrPlaceholder(setupInfo.mInputMIDIOn, kField_InputMIDI, AAX_eMIDINodeType_LocalInput,
                           setupInfo.mInputMIDILabel, setupInfo.mInputMIDIMask);
  declareNodeOrPlaceholder(setupInfo.mOutputMIDIOn, kField_OutputMIDI, AAX_eMIDINodeType_LocalOutput,
                           setupInfo.mOutputMIDILabel, setupInfo.mOutputMIDIMask);
  // The render step asks this node for the transport on every block.
  declareNodeOrPlaceholder(setupInfo.mTransportOn, kField_Transport, AAX_eMIDINodeType_Transport, "Transport",
                           kTransportMask);

  AAX_ASSERT(setupInfo.mNumAdditionalInputMIDINodes <= kMaxAdditionalMIDINodes);
  // All kMaxAdditionalMIDINodes extra fields are declared. With two extra nodes asked for,
  // kField_ExtraInputMIDI + 0 and + 1 become local input nodes sharing the main input label and
  // mask, and the rest become placeholders.
  for (int i = 0; i < kMaxAdditionalMIDINodes; ++i)
    declareNodeOrPlaceholder(i < setupInfo.mNumAdditionalInputMIDINodes, kField_ExtraInputMIDI + i,
                             AAX_eMIDINodeType_LocalInput, setupInfo.mInputMIDILabel,
                             setupInfo.mInputMIDIMask);

  // Audio in, audio out, buffer length and clock are declared whatever setupInfo holds.
  result = component->AddAudioIn(kField_InputChannels);
  result = component->AddAudioOut(kField_OutputChannels);
  result = component->AddAudioBufferLength(kField_FrameCount);
  result = component->AddClock(kField_Clock);

  // With no meters the meter field still gets a placeholder.
  if (setupInfo.mMeterCount > 0)
    result = component->AddMeters(kField_Meters, setupInfo.mMeterList,
                                  static_cast<uint32_t>(setupInfo.mMeterCount));
  else
    result = component->AddPrivateData(kField_Meters, kPlaceholderSize, kPrivateDataOptions);

  // The side-chain field has no placeholder: it is declared only when the side chain is on, and
  // the matching property below follows the same flag.
  if (setupInfo.mSideChainOn)
    result = component->AddSideChainIn(kField_SideChainIndex);

  AAX_ASSERT(setupInfo.mNumAuxOutputStems <= kMaxAuxOutputStems);
  // The cap also holds where the assert is compiled out: asking for more than kMaxAuxOutputStems
  // declares only that many.
  const int auxStems = std::min(setupInfo.mNumAuxOutputStems, kMaxAuxOutputStems);
  for (int i = 0; i < auxStems; ++i) {
    const size_t stem = static_cast<size_t>(i);
    result = component->AddAuxOutputStem(kAuxOutputStemField, setupInfo.mAuxStemFormats[stem],
                                         setupInfo.mAuxStemLabels[stem].data());
  }

  result = component->AddPrivateData(kField_InstanceData, kInstanceDataSize, kPrivateDataOptions);
  result = component->AddDataInPort(kField_StateNumber, kStateNumberPacketSize, AAX_eDataInPortType_Buffered);

  AAX_IPropertyMap* properties = component->NewPropertyMap();
  if (!properties)
    result = AAX_ERROR_NULL_OBJECT;

  if (setupInfo.mDeclareProperty151)
    result = properties->AddProperty(AAX_eProperty_UsesClientGUI, 1);
  // The hybrid stem formats come as a pair. The test below needs both set, so a lone format adds
  // neither property.
  AAX_ASSERT((AAX_eStemFormat_None != setupInfo.mHybridInputStemFormat) ==
             (AAX_eStemFormat_None != setupInfo.mHybridOutputStemFormat));
  if (setupInfo.mHybridInputStemFormat != AAX_eStemFormat_None &&
      setupInfo.mHybridOutputStemFormat != AAX_eStemFormat_None) {
    result = properties->AddProperty(AAX_eProperty_HybridInputStemFormat, setupInfo.mHybridInputStemFormat);
    result = properties->AddProperty(AAX_eProperty_HybridOutputStemFormat, setupInfo.mHybridOutputStemFormat);
  }
  if (setupInfo.mSideChainOn)
    result = properties->AddProperty(AAX_eProperty_SupportsSideChainInput, 1);
  result = properties->AddProperty(AAX_eProperty_DSP_AudioBufferLength, setupInfo.mProperty56Value);
  result = properties->AddProperty(AAX_eProperty_InputStemFormat, setupInfo.mMainInputStemFormat);
  result = properties->AddProperty(AAX_eProperty_OutputStemFormat, setupInfo.mMainOutputStemFormat);
  result = properties->AddProperty(AAX_eProperty_CanBypass, setupInfo.mProperty60Flag ? 1 : 0);
  // UsesTransport is always declared; the transport-node property only when the node was declared
  // above.
  result = properties->AddProperty(AAX_eProperty_UsesTransport, 1);
  if (setupInfo.mTransportOn)
    result = properties->AddProperty(AAX_eProperty_UsesTransportNode, 1);
  result = properties->AddProperty(AAX_eProperty_ManufacturerID, AsPropertyValue(setupInfo.mMakerCode));
  result = properties->AddProperty(AAX_eProperty_ProductID, AsPropertyValue(setupInfo.mProductCode));
  result = properties->AddProperty(AAX_eProperty_PlugInID_Native, AsPropertyValue(setupInfo.mTypeCode));
  // The AudioSuite ID is added only when a second type code was given.
  if (setupInfo.mSecondTypeCode != kNoTypeCode)
    result = properties->AddProperty(AAX_eProperty_PlugInID_AudioSuite,
                                     AsPropertyValue(setupInfo.mSecondTypeCode));
  // Constraint_AlwaysProcess is set to 0 unless setupInfo asks to omit it.
  if (!setupInfo.mOmitProperty304)
    result = properties->AddProperty(AAX_eProperty_Constraint_AlwaysProcess, 0);

  // Attaches the native render procedure with this property map; the remaining arguments are null.
  result = component->AddProcessProc_Native(iplug::AAX_RenderAudio, properties, nullptr, nullptr, nullptr);
  result = effect->AddComponent(component);
  return result;
}
