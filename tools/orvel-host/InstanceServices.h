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
#include "tools/orvel-host/HostUnknown.h"

namespace orvel::host {

class InstanceServices;

// The host's services for one plug-in instance. The controller is the unknown handed to the
// instance's Initialize; it, the automation delegate and the transport each answer all three
// interfaces.

class HostController final : public AAX_IController {
public:
  HostController(InstanceServices& owner, float sampleRate, int32_t inputStemFormat, int32_t outputStemFormat)
      : mOwner(owner), mSampleRate(sampleRate), mInputStemFormat(inputStemFormat), mOutputStemFormat(outputStemFormat) {}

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

  int32_t Latency() const { return mLatency.load(std::memory_order_acquire); }
  // Every latency the module reported, oldest first (the first kLatencyLogSize of them); read it
  // while no block is rendering.
  std::vector<int32_t> LatencyReports() const;
  // Copies the latest packet posted to the field into dest (up to capacity bytes); false when
  // none was posted. Lock-free, for the audio thread.
  bool LatestPacket(AAX_CFieldIndex field, void* dest, uint32_t capacity) const;
  int64_t PacketsPosted() const { return mPacketsPosted.load(std::memory_order_acquire); }
  int32_t References() const { return mReferences.Count(); }

  static constexpr int kLatencyLogSize = 64;

private:
  struct Packet {
    std::atomic<uint64_t> bytes{0};
    std::atomic<uint32_t> size{0};
  };

  InstanceServices& mOwner;
  HostReferenceCount mReferences;
  const float mSampleRate;
  const int32_t mInputStemFormat;
  const int32_t mOutputStemFormat;
  std::atomic<int32_t> mLatency{0};
  std::array<std::atomic<int32_t>, kLatencyLogSize> mLatencyLog{};
  std::atomic<int32_t> mLatencyReports{0};
  std::array<Packet, kAAXRenderInfoFieldCount> mPackets{};
  std::atomic<int64_t> mPacketsPosted{0};
};

struct AutomationEvent {
  std::string kind;  // "touch", "release", "set", "current"
  std::string id;
  double value;      // for "set" and "current"
};

// The host's automation. A set-value request is granted at once with a parameter update of the
// instance, as a host does when nothing is recorded over it. Main thread.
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

  // Who grants the requests; null until the instance exists.
  void SetEffect(AAX_IACFEffectParameters* effect) { mEffect = effect; }
  // Identifiers registered and not unregistered, in order of registration.
  std::vector<std::string> RegisteredIds() const;
  std::vector<AutomationEvent> Events() const;
  int32_t References() const { return mReferences.Count(); }

private:
  void Record(AutomationEvent event);

  InstanceServices& mOwner;
  HostReferenceCount mReferences;
  AAX_IACFEffectParameters* mEffect = nullptr;
  mutable std::mutex mLock;
  std::vector<std::string> mRegistered;
  std::vector<AutomationEvent> mEvents;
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
  InstanceServices(float sampleRate, int32_t inputStemFormat, int32_t outputStemFormat)
      : mController(*this, sampleRate, inputStemFormat, outputStemFormat),
        mAutomation(*this),
        mTransport(*this),
        mTransportNode(mTransport) {}
  InstanceServices(const InstanceServices&) = delete;
  InstanceServices& operator=(const InstanceServices&) = delete;

  acfResult QueryInterface(const acfIID& iid, void** out);

  HostController& Controller() { return mController; }
  HostAutomation& Automation() { return mAutomation; }
  HostTransport& Transport() { return mTransport; }
  HostTransportNode& TransportNode() { return mTransportNode; }
  // References the module still holds on these services.
  int32_t References() const;

private:
  HostController mController;
  HostAutomation mAutomation;
  HostTransport mTransport;
  HostTransportNode mTransportNode;
};

} // namespace orvel::host
