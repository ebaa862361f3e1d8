#pragma once

#include <cstdint>

#include "platform/aax/AAX.h"
#include "platform/aax/AAX_IString.h"
#include "platform/aax/AAX_IViewContainer.h"
#include "platform/aax/ACF.h"
#include "platform/aax/HostChunkRecord.h"

// What the host calls on a plug-in instance (creation procedure 0 hands it out). Unless noted,
// the host calls from its main or other non-audio threads.
struct AAX_IACFEffectParameters : IACFUnknown {
  // iController answers IID_AAX_IController, IID_AAX_IAutomationDelegate and IID_AAX_ITransport.
  virtual AAX_Result Initialize(IACFUnknown* iController) = 0;
  virtual AAX_Result Uninitialize() = 0;

  virtual AAX_Result GetNumberOfParameters(int32_t* count) const = 0;
  virtual AAX_Result GetMasterBypassParameter(AAX_IString* id) const = 0;
  virtual AAX_Result GetParameterIDFromIndex(int32_t index, AAX_IString* id) const = 0;
  virtual AAX_Result GetParameterName(AAX_CParamID id, AAX_IString* name) const = 0;
  virtual AAX_Result GetParameterIsAutomatable(AAX_CParamID id, AAX_CBoolean* automatable) const = 0;
  virtual AAX_Result GetParameterNumberOfSteps(AAX_CParamID id, int32_t* steps) const = 0;
  virtual AAX_Result GetParameterType(AAX_CParamID id, AAX_EParameterType* type) const = 0;
  virtual AAX_Result GetParameterValueString(AAX_CParamID id, AAX_IString* text, int32_t maxLength) const = 0;
  virtual AAX_Result GetParameterStringFromValue(AAX_CParamID id, double normalized, AAX_IString* text,
                                                 int32_t maxLength) const = 0;
  virtual AAX_Result GetParameterValueFromString(AAX_CParamID id, double* normalized,
                                                 const AAX_IString& text) const = 0;
  virtual AAX_Result GetParameterNormalizedValue(AAX_CParamID id, double* normalized) const = 0;
  virtual AAX_Result GetParameterDefaultNormalizedValue(AAX_CParamID id, double* normalized) const = 0;
  // Asks for a new value; the host grants it with a parameter update.
  virtual AAX_Result SetParameterNormalizedValue(AAX_CParamID id, double normalized) = 0;
  // The host's parameter update: automation, its own controls, or a granted request.
  virtual AAX_Result OnHostParamUpdate(AAX_CParamID id, double normalized, AAX_EUpdateSource source) = 0;
  virtual AAX_Result UpdateParameterNormalizedRelative(AAX_CParamID id, double delta) = 0;
  virtual AAX_Result GetNumberOfChanges(int32_t* changes) const = 0;

  virtual AAX_Result GetNumberOfChunks(int32_t* count) const = 0;
  virtual AAX_Result ChunkIdAtIndex(int32_t index, AAX_CTypeID* chunkID) const = 0;
  virtual AAX_Result ChunkByteSize(AAX_CTypeID chunkID, uint32_t* size) const = 0;
  virtual AAX_Result WriteChunk(AAX_CTypeID chunkID, HostChunkRecord* chunk) const = 0;
  virtual AAX_Result RestoreChunk(AAX_CTypeID chunkID, const HostChunkRecord* chunk) = 0;
  virtual AAX_Result CompareChunkWithState(const HostChunkRecord* chunk, AAX_CBoolean* equal) const = 0;

  // Fills a private-data block of the render-info record before the first render.
  virtual AAX_Result ResetFieldData(AAX_CFieldIndex field, void* data, uint32_t size) const = 0;
  virtual AAX_Result GenerateCoefficients() = 0;

protected:
  ~AAX_IACFEffectParameters() = default;
};

// The editor object (creation procedure 1).
struct AAX_IACFEffectGUI : IACFUnknown {
  // effectParameters is the instance's AAX_IACFEffectParameters.
  virtual AAX_Result Initialize(IACFUnknown* effectParameters) = 0;
  // On the thread that owns the host's view: hands the editor the view in which it opens (the
  // editor keeps a reference while it shows it), or takes it away with null.
  virtual AAX_Result SetViewContainer(AAX_IViewContainer* container) = 0;
  virtual AAX_Result GetViewSize(float* width, float* height) const = 0;

protected:
  ~AAX_IACFEffectGUI() = default;
};
