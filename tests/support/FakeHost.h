/*
 * Stands in for the host side of an AAX plug-in instance in tests. FakeHost is one object that
 * serves as controller, automation delegate and transport. QueryInterface hands out whichever of
 * these Offers allows, and it always hands out IACFUnknown. Each interface handed out adds to a
 * reference counter that tests read to check that the plug-in released everything. Calls that
 * report latency, post packets, register parameters or ask for values are appended to a log under
 * a mutex, so any thread may make them. Calls returns a copy of that log. FakeHostServices keeps
 * only the notes of failed assertions.
 */
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <ostream>
#include <string>
#include <vector>

#include "platform/aax/AAX.h"
#include "platform/aax/AAX_IACFEffectParameters.h"
#include "platform/aax/AAX_IController.h"
#include "platform/aax/AAX_IHostServices.h"
#include "platform/aax/ACF.h"

namespace orvel_test {

// One call the plug-in made on the host's automation delegate or controller.
struct HostCall {
  // The host method's short name, such as "SetValueRequest". Calls(what) filters the log by it.
  std::string mWhat;
  // The parameter id, or "(null)" for a null id. It is empty for latency, and for packets it holds
  // the field index as decimal text.
  std::string mID;
  // The normalised value, the latency in samples, or the packet's byte count.
  double mValue = 0.0;
  // The defaulted equality compares all three fields, so whole call lists can be compared. Any
  // mismatch prints as what(id, value).
  friend bool operator==(const HostCall&, const HostCall&) = default;
  friend std::ostream& operator<<(std::ostream& out, const HostCall& call) {
    return out << call.mWhat << '(' << call.mID << ", " << call.mValue << ')';
  }
};

// The host side of one plug-in instance: the unknown handed to Initialize. It answers the
// interfaces it is told to offer, counts the references the plug-in holds and records every call
// (from any thread).
class FakeHost final : public AAX_IController, public AAX_IAutomationDelegate, public AAX_ITransport {
public:
  // Chooses which interfaces QueryInterface answers besides IACFUnknown. Clearing one shows how
  // the plug-in copes with a host that lacks it.
  struct Offers {
    bool mController = true;
    bool mAutomation = true;
    bool mTransport = true;
  };

  FakeHost() = default;
  explicit FakeHost(Offers offers) : mOffers(offers) {}

  // What the controller answers; set before Initialize.
  float mSampleRate = 44100.0f;
  // Any other result makes GetSampleRate return that result and leave its output untouched.
  AAX_Result mSampleRateResult = AAX_SUCCESS;
  int32_t mInputStemFormat = 0x00010002;
  int32_t mOutputStemFormat = 0x00010002;
  // When set, a value request is granted at once with a parameter update, as a host does.
  AAX_IACFEffectParameters* mGrantRequestsTo = nullptr;

  // This is the same pointer that QueryInterface returns for IID_IACFUnknown.
  IACFUnknown* Unknown() { return static_cast<AAX_IController*>(this); }
  // The number of AddRef calls minus Release calls, including those made by QueryInterface. It
  // starts at zero.
  int32_t References() const { return mReferences.load(); }
  // The log is copied under the lock, so the caller can iterate over the copy while other threads
  // keep recording.
  std::vector<HostCall> Calls() const {
    const std::lock_guard<std::mutex> hold(mLock);
    return mCalls;
  }
  // The calls of one kind, in order.
  std::vector<HostCall> Calls(const std::string& what) const {
    std::vector<HostCall> matching;
    for (const HostCall& call : Calls())
      if (call.mWhat == what) matching.push_back(call);
    return matching;
  }
  void ClearCalls() {
    const std::lock_guard<std::mutex> hold(mLock);
    mCalls.clear();
  }
  // Every later PostPacket answers this result.
  void FailPackets(AAX_Result result) { mPacketResult = result; }

  // Clearing the output first means a refused query leaves null behind.
  acfResult QueryInterface(const acfIID& iid, void** out) override {
    *out = nullptr;
    if (iid == IID_IACFUnknown || (iid == IID_AAX_IController && mOffers.mController))
      *out = static_cast<AAX_IController*>(this);
    else if (iid == IID_AAX_IAutomationDelegate && mOffers.mAutomation)
      *out = static_cast<AAX_IAutomationDelegate*>(this);
    else if (iid == IID_AAX_ITransport && mOffers.mTransport)
      *out = static_cast<AAX_ITransport*>(this);
    if (!*out)
      return ACF_E_NOINTERFACE;
    // Only a successful query adds a reference, and the plug-in must release it. References counts
    // it.
    AddRef();
    return ACF_OK;
  }
  // Neither method deletes the object, and the count may go below zero. The test owns the object's
  // lifetime.
  acfUInt32 AddRef() override { return static_cast<acfUInt32>(++mReferences); }
  acfUInt32 Release() override { return static_cast<acfUInt32>(--mReferences); }

  AAX_Result GetSampleRate(float* sampleRate) const override {
    if (mSampleRateResult == AAX_SUCCESS) *sampleRate = mSampleRate;
    return mSampleRateResult;
  }
  // GetSignalLatency reports 0 whatever latency was set.
  AAX_Result SetSignalLatency(int32_t samples) override { return Record("SetSignalLatency", "", samples); }
  AAX_Result GetSignalLatency(int32_t* samples) const override {
    *samples = 0;
    return AAX_SUCCESS;
  }
  AAX_Result GetInputStemFormat(int32_t* stemFormat) const override {
    *stemFormat = mInputStemFormat;
    return AAX_SUCCESS;
  }
  AAX_Result GetOutputStemFormat(int32_t* stemFormat) const override {
    *stemFormat = mOutputStemFormat;
    return AAX_SUCCESS;
  }
  // Recorded with the field as identifier and the byte count as value.
  AAX_Result PostPacket(AAX_CFieldIndex field, const void*, uint32_t size) override {
    Record("PostPacket", std::to_string(field).c_str(), size);
    // AAX_SUCCESS unless FailPackets has set another result.
    return mPacketResult;
  }

  AAX_Result RegisterParameter(AAX_CParamID id) override { return Record("Register", id, 0.0); }
  AAX_Result UnregisterParameter(AAX_CParamID id) override { return Record("Unregister", id, 0.0); }
  AAX_Result PostSetValueRequest(AAX_CParamID id, double n) override {
    Record("SetValueRequest", id, n);
    // The request is logged before it is forwarded. Any calls the plug-in's update makes therefore
    // follow it in the log, and that update's result becomes this call's result.
    return mGrantRequestsTo ? mGrantRequestsTo->OnHostParamUpdate(id, n, AAX_eUpdateSource_Parameter) : AAX_SUCCESS;
  }
  AAX_Result PostCurrentValue(AAX_CParamID id, double n) override { return Record("CurrentValue", id, n); }
  AAX_Result PostTouchRequest(AAX_CParamID id) override { return Record("Touch", id, 0.0); }
  AAX_Result PostReleaseRequest(AAX_CParamID id) override { return Record("Release", id, 0.0); }

  AAX_Result GetCurrentTempo(double* bpm) const override {
    *bpm = 120.0;
    return AAX_SUCCESS;
  }
  AAX_Result IsTransportPlaying(bool* playing) const override {
    *playing = false;
    return AAX_SUCCESS;
  }
  AAX_Result GetCurrentNativeSampleLocation(int64_t* sampleLocation) const override {
    *sampleLocation = 0;
    return AAX_SUCCESS;
  }

private:
  // Recording always returns AAX_SUCCESS. Only PostPacket and granted requests can therefore
  // report anything else.
  AAX_Result Record(const char* what, AAX_CParamID id, double value) {
    const std::lock_guard<std::mutex> hold(mLock);
    // A null id is stored as "(null)", because a std::string cannot be built from a null pointer.
    mCalls.push_back(HostCall{what, id ? id : "(null)", value});
    return AAX_SUCCESS;
  }

  Offers mOffers;
  // The counter is atomic, so references taken on any thread are counted without the lock.
  std::atomic<int32_t> mReferences{0};
  AAX_Result mPacketResult = AAX_SUCCESS;
  // The mutex is mutable so that the const Calls can lock it.
  mutable std::mutex mLock;
  std::vector<HostCall> mCalls;
};

// The host's assertion service, recording the notes it is given.
class FakeHostServices final : public AAX_IHostServices {
public:
  acfResult QueryInterface(const acfIID& iid, void** out) override {
    *out = iid == IID_AAX_IHostServices || iid == IID_IACFUnknown ? this : nullptr;
    if (!*out)
      return ACF_E_NOINTERFACE;
    AddRef();
    return ACF_OK;
  }
  // These return a fixed 1 and count nothing. The test owns the object.
  acfUInt32 AddRef() override { return 1; }
  acfUInt32 Release() override { return 1; }
  void Trace(int32_t, const char*) override {}
  void HandleAssertFailure(const char*, int32_t, const char* note, int32_t) override {
    mNotes.emplace_back(note);
  }

  std::vector<std::string> mNotes;
};

} // namespace orvel_test
