#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "platform/aax/AAX_IACFEffectParameters.h"
#include "platform/aax/AAX_IController.h"
#include "platform/aax/AAX_RenderInfo.h"
#include "tools/orvel-host/host-side/CallLog.h"
#include "tools/orvel-host/host-side/HostUnknown.h"

namespace orvel::host {

class InstanceServices;

// The host's services for one plug-in instance. The controller is the unknown handed to the
// instance's Initialize; it, the automation delegate and the transport each answer the others'
// interfaces, as far as the host offers them. Calls that tell the host something are logged as
// "controller.SetSignalLatency(16)", "automation.PostCurrentValue(6, 0.5)" and so on; queries are
// not logged, but a planned failure in the log makes them fail too (a failed query writes
// nothing).

struct InstanceSetup {
  float sampleRate = 44100.0f;
  int32_t inputStemFormat = 0x00010002;
  int32_t outputStemFormat = 0x00010002;
  bool offersController = true;
  bool offersAutomation = true;
  bool offersTransport = true;
};

class HostController final : public AAX_IController {
public:
  HostController(InstanceServices& owner, const InstanceSetup& setup);

  acfResult QueryInterface(const acfIID& iid, void** out) override;
  acfUInt32 AddRef() override { return mReferences.Add(); }
  acfUInt32 Release() override { return mReferences.Drop(); }

  AAX_Result GetSampleRate(float* sampleRate) const override;
  // Any thread; the module reports from its audio thread.
  AAX_Result SetSignalLatency(int32_t samples) override;
  AAX_Result GetSignalLatency(int32_t* samples) const override;
  AAX_Result GetInputStemFormat(int32_t* stemFormat) const override;
  AAX_Result GetOutputStemFormat(int32_t* stemFormat) const override;
  // Any thread; the render step delivers the latest packet of each port before every block.
  AAX_Result PostPacket(AAX_CFieldIndex field, const void* data, uint32_t size) override;

  // What the controller answers; set before the instance's Initialize.
  void SetSampleRate(float sampleRate) { mSampleRate.store(sampleRate, std::memory_order_relaxed); }
  void SetStemFormats(int32_t input, int32_t output);

  int32_t Latency() const { return mLatency.load(std::memory_order_acquire); }
  // Every latency the module reported, oldest first.
  std::vector<int32_t> LatencyReports() const;
  // Copies the latest packet posted to the field into dest (up to capacity bytes); false when
  // none was posted. Lock-free, for the audio thread.
  bool LatestPacket(AAX_CFieldIndex field, void* dest, uint32_t capacity) const;
  int64_t PacketsPosted() const { return mPacketsPosted.load(std::memory_order_acquire); }
  int32_t References() const { return mReferences.Count(); }

private:
  struct Packet {
    std::atomic<uint64_t> bytes{0};
    std::atomic<uint32_t> size{0};
  };

  InstanceServices& mOwner;
  HostReferenceCount mReferences;
  std::atomic<float> mSampleRate;
  std::atomic<int32_t> mInputStemFormat;
  std::atomic<int32_t> mOutputStemFormat;
  std::atomic<int32_t> mLatency{0};
  std::array<Packet, kAAXRenderInfoFieldCount> mPackets{};
  std::atomic<int64_t> mPacketsPosted{0};
};

// The host's automation. A set-value request is granted at once with a parameter update of the
// instance it is told to grant to, as a host does when nothing is recorded over the parameter;
// without one the request is only recorded. Main thread.
class HostAutomation final : public AAX_IAutomationDelegate {
public:
  explicit HostAutomation(InstanceServices& owner) : mOwner(owner) {}

  acfResult QueryInterface(const acfIID& iid, void** out) override;
  acfUInt32 AddRef() override { return mReferences.Add(); }
  acfUInt32 Release() override { return mReferences.Drop(); }

  AAX_Result RegisterParameter(AAX_CParamID id) override;
  AAX_Result UnregisterParameter(AAX_CParamID id) override;
  AAX_Result PostSetValueRequest(AAX_CParamID id, double normalizedValue) override;
  AAX_Result PostCurrentValue(AAX_CParamID id, double normalizedValue) override;
  AAX_Result PostTouchRequest(AAX_CParamID id) override;
  AAX_Result PostReleaseRequest(AAX_CParamID id) override;

  // Who grants the requests; null for nobody.
  void GrantRequestsTo(AAX_IACFEffectParameters* effect) { mEffect.store(effect, std::memory_order_release); }
  // Identifiers registered and not unregistered, in order of registration.
  std::vector<std::string> RegisteredIds() const;
  int32_t References() const { return mReferences.Count(); }

private:
  AAX_Result Tell(const char* method, AAX_CParamID id, const double* value);

  InstanceServices& mOwner;
  HostReferenceCount mReferences;
  std::atomic<AAX_IACFEffectParameters*> mEffect{nullptr};
  mutable std::mutex mLock;
  std::vector<std::string> mRegistered;
};

// A stopped transport at 120 beats per minute whose position follows the frames rendered.
class HostTransport final : public AAX_ITransport {
public:
  explicit HostTransport(InstanceServices& owner) : mOwner(owner) {}

  acfResult QueryInterface(const acfIID& iid, void** out) override;
  acfUInt32 AddRef() override { return mReferences.Add(); }
  acfUInt32 Release() override { return mReferences.Drop(); }

  AAX_Result GetCurrentTempo(double* bpm) const override;
  AAX_Result IsTransportPlaying(bool* playing) const override;
  AAX_Result GetCurrentNativeSampleLocation(int64_t* sampleLocation) const override;

  // Audio thread, after each block.
  void Advance(int32_t frames) { mSampleLocation.fetch_add(frames, std::memory_order_relaxed); }
  int32_t References() const { return mReferences.Count(); }

private:
  InstanceServices& mOwner;
  HostReferenceCount mReferences;
  std::atomic<int64_t> mSampleLocation{0};
};

// The node in the render-info record's transport field.
class HostTransportNode final : public AAX_IMIDINode {
public:
  explicit HostTransportNode(HostTransport& transport) : mTransport(transport) {}
  AAX_ITransport* GetTransport() override { return &mTransport; }

private:
  HostTransport& mTransport;
};

class InstanceServices {
public:
  explicit InstanceServices(const InstanceSetup& setup = {})
      : mSetup(setup), mController(*this, setup), mAutomation(*this), mTransport(*this),
        mTransportNode(mTransport) {}
  InstanceServices(const InstanceServices&) = delete;
  InstanceServices& operator=(const InstanceServices&) = delete;

  // Answers what the host offers; the unknown itself is always answered, by the controller.
  acfResult QueryInterface(const acfIID& iid, void** out);
  // What the instance's Initialize takes.
  IACFUnknown* Unknown() { return static_cast<AAX_IController*>(&mController); }

  CallLog& Log() { return mLog; }
  const CallLog& Log() const { return mLog; }
  HostController& Controller() { return mController; }
  const HostController& Controller() const { return mController; }
  HostAutomation& Automation() { return mAutomation; }
  HostTransport& Transport() { return mTransport; }
  HostTransportNode& TransportNode() { return mTransportNode; }
  // References the module still holds on these services.
  int32_t References() const;

private:
  CallLog mLog;
  const InstanceSetup mSetup;
  HostController mController;
  HostAutomation mAutomation;
  HostTransport mTransport;
  HostTransportNode mTransportNode;
};

} // namespace orvel::host
