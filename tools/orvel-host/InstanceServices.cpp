/*
 * Implements the per-instance services. InstanceServices::QueryInterface is the single dispatcher;
 * the controller, the automation delegate and the transport forward their QueryInterface to it, so
 * any one of them can be asked for any of the three. The controller keeps latency reports and
 * data-port packets in atomics so that other threads can post to it, automation keeps
 * registrations and events under a mutex, and the transport gives a fixed tempo, a stopped state
 * and a sample location that moves forward.
 */
#include "tools/orvel-host/InstanceServices.h"

#include <algorithm>
#include <cstring>

namespace orvel::host {

acfResult InstanceServices::QueryInterface(const acfIID& iid, void** out) {
  // A null out is refused before any lookup; the base-unknown IID maps to the controller.
  if (!out)
    return ACF_E_POINTER;
  if (iid == IID_AAX_IController || iid == IID_IACFUnknown)
    return HandOut(static_cast<AAX_IController*>(&mController), out);
  if (iid == IID_AAX_IAutomationDelegate)
    return HandOut(static_cast<AAX_IAutomationDelegate*>(&mAutomation), out);
  if (iid == IID_AAX_ITransport)
    return HandOut(static_cast<AAX_ITransport*>(&mTransport), out);
  return NoInterface(out);
}

int32_t InstanceServices::References() const {
  // The module may hold references on any of the three objects, so all three counts are summed.
  return mController.References() + mAutomation.References() + mTransport.References();
}

acfResult HostController::QueryInterface(const acfIID& iid, void** out) { return mOwner.QueryInterface(iid, out); }

AAX_Result HostController::GetSampleRate(float* sampleRate) const {
  if (!sampleRate)
    return AAX_ERROR_NULL_OBJECT;
  *sampleRate = mSampleRate;
  return AAX_SUCCESS;
}

AAX_Result HostController::SetSignalLatency(int32_t samples) {
  // The latest value is stored first. fetch_add gives each report its own slot, so concurrent
  // reports never write to the same one.
  mLatency.store(samples, std::memory_order_release);
  const int32_t report = mLatencyReports.fetch_add(1, std::memory_order_acq_rel);
  // Reports past the log size still update mLatency and the count, but their values are not
  // logged; the 65th report gets index 64 and is left out.
  if (report < kLatencyLogSize)
    mLatencyLog[static_cast<size_t>(report)].store(samples, std::memory_order_release);
  return AAX_SUCCESS;
}

AAX_Result HostController::GetSignalLatency(int32_t* samples) const {
  if (!samples)
    return AAX_ERROR_NULL_OBJECT;
  *samples = Latency();
  return AAX_SUCCESS;
}

AAX_Result HostController::GetInputStemFormat(int32_t* stemFormat) const {
  if (!stemFormat)
    return AAX_ERROR_NULL_OBJECT;
  *stemFormat = mInputStemFormat;
  return AAX_SUCCESS;
}

AAX_Result HostController::GetOutputStemFormat(int32_t* stemFormat) const {
  if (!stemFormat)
    return AAX_ERROR_NULL_OBJECT;
  *stemFormat = mOutputStemFormat;
  return AAX_SUCCESS;
}

AAX_Result HostController::PostPacket(AAX_CFieldIndex field, const void* data, uint32_t size) {
  // A packet may be at most 8 bytes so that it fits in one atomic word, and field must index
  // mPackets.
  if (field < 0 || field >= kAAXRenderInfoFieldCount || !data || size == 0 || size > sizeof(uint64_t))
    return AAX_ERROR_INVALID_ARGUMENT;
  // Zero-filled, so a shorter packet leaves the rest of the word zero; a 4-byte packet fills only
  // the word's first four bytes in memory.
  uint64_t bytes = 0;
  std::memcpy(&bytes, data, size);
  Packet& packet = mPackets[static_cast<size_t>(field)];
  packet.bytes.store(bytes, std::memory_order_relaxed);
  // size is stored with release after the bytes, and LatestPacket acquires size before reading
  // them.
  packet.size.store(size, std::memory_order_release);
  // Counts every accepted post, across all fields.
  mPacketsPosted.fetch_add(1, std::memory_order_release);
  return AAX_SUCCESS;
}

std::vector<int32_t> HostController::LatencyReports() const {
  // Clamped to the log size, so 70 reports give back the first 64 values.
  const int32_t reports = std::min(mLatencyReports.load(std::memory_order_acquire), int32_t{kLatencyLogSize});
  std::vector<int32_t> log;
  for (int32_t i = 0; i < reports; ++i)
    log.push_back(mLatencyLog[static_cast<size_t>(i)].load(std::memory_order_relaxed));
  return log;
}

bool HostController::LatestPacket(AAX_CFieldIndex field, void* dest, uint32_t capacity) const {
  // field is not range-checked here; callers must pass an index below kAAXRenderInfoFieldCount.
  const Packet& packet = mPackets[static_cast<size_t>(field)];
  const uint32_t size = packet.size.load(std::memory_order_acquire);
  // Zero means nothing was posted yet, because PostPacket refuses empty packets.
  if (size == 0)
    return false;
  const uint64_t bytes = packet.bytes.load(std::memory_order_relaxed);
  // Copies the smaller of the packet's size and capacity, so a 6-byte packet read into a 4-byte
  // buffer gives its first four bytes.
  std::memcpy(dest, &bytes, std::min(size, capacity));
  return true;
}

acfResult HostAutomation::QueryInterface(const acfIID& iid, void** out) { return mOwner.QueryInterface(iid, out); }

void HostAutomation::Record(AutomationEvent event) {
  const std::lock_guard guard(mLock);
  // Every request and report is kept in the order it arrived.
  mEvents.push_back(std::move(event));
}

AAX_Result HostAutomation::RegisterParameter(AAX_CParamID id) {
  if (!id)
    return AAX_ERROR_NULL_OBJECT;
  const std::lock_guard guard(mLock);
  // Duplicates are kept; UnregisterParameter removes only the first match.
  mRegistered.emplace_back(id);
  return AAX_SUCCESS;
}

AAX_Result HostAutomation::UnregisterParameter(AAX_CParamID id) {
  if (!id)
    return AAX_ERROR_NULL_OBJECT;
  const std::lock_guard guard(mLock);
  const auto found = std::find(mRegistered.begin(), mRegistered.end(), id);
  // Unregistering an id that was never registered, or was already removed, is reported as an
  // invalid parameter id.
  if (found == mRegistered.end())
    return AAX_ERROR_INVALID_PARAMETER_ID;
  mRegistered.erase(found);
  return AAX_SUCCESS;
}

AAX_Result HostAutomation::PostSetValueRequest(AAX_CParamID id, double normalizedValue) {
  if (!id)
    return AAX_ERROR_NULL_OBJECT;
  // The request is recorded before the effect check, so it is logged even when no effect is set to
  // grant it.
  Record({"set", id, normalizedValue});
  // Not under the lock: the update may post the parameter's new current value back to us.
  if (!mEffect)
    return AAX_ERROR_NULL_OBJECT;
  // The result is the effect's own answer to the update.
  return mEffect->OnHostParamUpdate(id, normalizedValue, AAX_eUpdateSource_Parameter);
}

AAX_Result HostAutomation::PostCurrentValue(AAX_CParamID id, double normalizedValue) {
  if (!id)
    return AAX_ERROR_NULL_OBJECT;
  Record({"current", id, normalizedValue});
  return AAX_SUCCESS;
}

AAX_Result HostAutomation::PostTouchRequest(AAX_CParamID id) {
  if (!id)
    return AAX_ERROR_NULL_OBJECT;
  Record({"touch", id, 0.0});
  return AAX_SUCCESS;
}

AAX_Result HostAutomation::PostReleaseRequest(AAX_CParamID id) {
  if (!id)
    return AAX_ERROR_NULL_OBJECT;
  Record({"release", id, 0.0});
  return AAX_SUCCESS;
}

std::vector<std::string> HostAutomation::RegisteredIds() const {
  const std::lock_guard guard(mLock);
  return mRegistered;
}

std::vector<AutomationEvent> HostAutomation::Events() const {
  const std::lock_guard guard(mLock);
  return mEvents;
}

acfResult HostTransport::QueryInterface(const acfIID& iid, void** out) { return mOwner.QueryInterface(iid, out); }

AAX_Result HostTransport::GetCurrentTempo(double* bpm) const {
  if (!bpm)
    return AAX_ERROR_NULL_OBJECT;
  *bpm = 120.0;
  return AAX_SUCCESS;
}

AAX_Result HostTransport::IsTransportPlaying(bool* playing) const {
  if (!playing)
    return AAX_ERROR_NULL_OBJECT;
  *playing = false;
  return AAX_SUCCESS;
}

AAX_Result HostTransport::GetCurrentNativeSampleLocation(int64_t* sampleLocation) const {
  if (!sampleLocation)
    return AAX_ERROR_NULL_OBJECT;
  *sampleLocation = mSampleLocation.load(std::memory_order_relaxed);
  return AAX_SUCCESS;
}

} // namespace orvel::host
