/*
 * Stands in for the host side of one plug-in instance, answering as controller, automation
 * delegate and transport from a single object. Public fields set the answers, such as the sample
 * rate, its result code and the stem formats. Other fields collect every latency, registration,
 * value request, current value, touch and release, each pushed under the recording mutex. With
 * grantRequestsTo set, PostSetValueRequest also calls that effect's OnHostParamUpdate at once, so
 * a request is both recorded and applied. Transport answers are fixed: 120 bpm, stopped, location
 * 0.
 */
#pragma once

#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "platform/aax/AAX_IACFEffectParameters.h"
#include "platform/aax/AAX_IController.h"

// The host's per-instance services as a test sees them: every call recorded, answers set by the test.
class FakeHostController final : public AAX_IController, public AAX_IAutomationDelegate, public AAX_ITransport {
public:
  float sampleRate = 44100.0f;
  AAX_Result sampleRateResult = AAX_SUCCESS;
  int32_t inputStemFormat = 0x00010002;
  int32_t outputStemFormat = 0x00010002;
  // When set, a value request is granted at once with a parameter update, as a host does.
  AAX_IACFEffectParameters* grantRequestsTo = nullptr;

  // Host calls may come from several threads at once.
  mutable std::mutex recording;
  std::vector<int32_t> latencies;
  std::vector<std::string> registered;
  std::vector<std::pair<std::string, double>> requests;
  std::vector<std::pair<std::string, double>> currentValues;
  std::vector<std::string> touches;
  std::vector<std::string> releases;

  // Hands out this object cast to the requested interface, with IACFUnknown resolved through the
  // controller base; an unknown IID clears out and returns ACF_E_NOINTERFACE.
  acfResult QueryInterface(const acfIID& iid, void** out) override {
    if (iid == IID_AAX_IController) *out = static_cast<AAX_IController*>(this);
    else if (iid == IID_AAX_IAutomationDelegate) *out = static_cast<AAX_IAutomationDelegate*>(this);
    else if (iid == IID_AAX_ITransport) *out = static_cast<AAX_ITransport*>(this);
    else if (iid == IID_IACFUnknown) *out = static_cast<AAX_IController*>(this);
    else {
      *out = nullptr;
      return ACF_E_NOINTERFACE;
    }
    return ACF_OK;
  }
  // The test owns the object; counting is not needed.
  acfUInt32 AddRef() override { return 1; }
  // Both counts always return 1, so no caller sees the count reach zero.
  acfUInt32 Release() override { return 1; }

  AAX_Result GetSampleRate(float* rate) const override {
    // On a failing result the rate is left untouched and the failure is returned.
    if (sampleRateResult == AAX_SUCCESS) *rate = sampleRate;
    return sampleRateResult;
  }
  // Every reported latency is kept; GetSignalLatency answers with the last one, or 0 before any.
  AAX_Result SetSignalLatency(int32_t samples) override {
    {
      const std::lock_guard<std::mutex> lock(recording);
      latencies.push_back(samples);
    }
    return AAX_SUCCESS;
  }
  AAX_Result GetSignalLatency(int32_t* samples) const override {
    const std::lock_guard<std::mutex> lock(recording);
    *samples = latencies.empty() ? 0 : latencies.back();
    return AAX_SUCCESS;
  }
  AAX_Result GetInputStemFormat(int32_t* format) const override {
    *format = inputStemFormat;
    return AAX_SUCCESS;
  }
  AAX_Result GetOutputStemFormat(int32_t* format) const override {
    *format = outputStemFormat;
    return AAX_SUCCESS;
  }
  // Packets are accepted and dropped.
  AAX_Result PostPacket(AAX_CFieldIndex, const void*, uint32_t) override { return AAX_SUCCESS; }

  AAX_Result RegisterParameter(AAX_CParamID id) override {
    {
      const std::lock_guard<std::mutex> lock(recording);
      registered.emplace_back(id);
    }
    return AAX_SUCCESS;
  }
  // Unregistering is accepted without removing anything from registered.
  AAX_Result UnregisterParameter(AAX_CParamID) override { return AAX_SUCCESS; }
  AAX_Result PostSetValueRequest(AAX_CParamID id, double normalized) override {
    {
      const std::lock_guard<std::mutex> lock(recording);
      requests.emplace_back(id, normalized);
    }
    // Granting happens after the lock is released, so a call back into this fake from
    // OnHostParamUpdate never takes recording a second time on the same thread.
    return grantRequestsTo ? grantRequestsTo->OnHostParamUpdate(id, normalized, AAX_eUpdateSource_Parameter)
                           : AAX_SUCCESS;
  }
  AAX_Result PostCurrentValue(AAX_CParamID id, double normalized) override {
    {
      const std::lock_guard<std::mutex> lock(recording);
      currentValues.emplace_back(id, normalized);
    }
    return AAX_SUCCESS;
  }
  AAX_Result PostTouchRequest(AAX_CParamID id) override {
    {
      const std::lock_guard<std::mutex> lock(recording);
      touches.emplace_back(id);
    }
    return AAX_SUCCESS;
  }
  AAX_Result PostReleaseRequest(AAX_CParamID id) override {
    {
      const std::lock_guard<std::mutex> lock(recording);
      releases.emplace_back(id);
    }
    return AAX_SUCCESS;
  }

  // The tempo, play state and sample location are constants; no field changes them.
  AAX_Result GetCurrentTempo(double* bpm) const override {
    *bpm = 120.0;
    return AAX_SUCCESS;
  }
  AAX_Result IsTransportPlaying(bool* playing) const override {
    *playing = false;
    return AAX_SUCCESS;
  }
  AAX_Result GetCurrentNativeSampleLocation(int64_t* location) const override {
    *location = 0;
    return AAX_SUCCESS;
  }
};
