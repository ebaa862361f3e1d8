#pragma once

#include <cstdint>

#include "platform/aax/AAX.h"
#include "platform/aax/ACF.h"

// Host services for one plug-in instance, reached from the unknown that the host passes to
// AAX_IACFEffectParameters::Initialize.

struct AAX_IController : IACFUnknown {
  virtual AAX_Result GetSampleRate(float* sampleRate) const = 0;
  virtual AAX_Result SetSignalLatency(int32_t samples) = 0;
  virtual AAX_Result GetSignalLatency(int32_t* samples) const = 0;
  // The stem formats of the component the host instantiated (mono or stereo).
  virtual AAX_Result GetInputStemFormat(int32_t* stemFormat) const = 0;
  virtual AAX_Result GetOutputStemFormat(int32_t* stemFormat) const = 0;
  // Delivers a data packet to a data-in port of the instance's render-info record.
  virtual AAX_Result PostPacket(AAX_CFieldIndex field, const void* data, uint32_t size) = 0;

protected:
  ~AAX_IController() = default;
};

// The host's automation: parameters announce themselves, request values (the host answers with
// a parameter update) and report touches and current values.
struct AAX_IAutomationDelegate : IACFUnknown {
  virtual AAX_Result RegisterParameter(AAX_CParamID id) = 0;
  virtual AAX_Result UnregisterParameter(AAX_CParamID id) = 0;
  virtual AAX_Result PostSetValueRequest(AAX_CParamID id, double normalizedValue) = 0;
  virtual AAX_Result PostCurrentValue(AAX_CParamID id, double normalizedValue) = 0;
  virtual AAX_Result PostTouchRequest(AAX_CParamID id) = 0;
  virtual AAX_Result PostReleaseRequest(AAX_CParamID id) = 0;

protected:
  ~AAX_IAutomationDelegate() = default;
};

struct AAX_ITransport : IACFUnknown {
  virtual AAX_Result GetCurrentTempo(double* bpm) const = 0;
  virtual AAX_Result IsTransportPlaying(bool* playing) const = 0;
  virtual AAX_Result GetCurrentNativeSampleLocation(int64_t* sampleLocation) const = 0;

protected:
  ~AAX_ITransport() = default;
};

// The node in the render-info record's transport field.
struct AAX_IMIDINode {
  virtual AAX_ITransport* GetTransport() = 0;

protected:
  ~AAX_IMIDINode() = default;
};
