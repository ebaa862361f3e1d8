/*
 * Implements one instance's host services: the controller, automation delegate and transport all
 * forward QueryInterface to InstanceServices, which hands out whichever interfaces the setup
 * offers, so any one reaches the others. Calls that tell the host something go through
 * CallLog::Record and act only on the result it returns, while queries go through Answer, which
 * asks CallLog::Query. Packets are kept lock-free per field for the audio thread, and set-value
 * requests go on to the effect given to GrantRequestsTo.
 */
#include "tools/orvel-host/host-side/InstanceServices.h"

#include <algorithm>
#include <cstring>

namespace orvel::host {

acfResult InstanceServices::QueryInterface(const acfIID& iid, void** out) {
  if (!out)
    return ACF_E_POINTER;
  // IID_IACFUnknown is answered by the controller even when offersController is false, so the
  // unknown query succeeds whatever the setup.
  if (iid == IID_IACFUnknown || (iid == IID_AAX_IController && mSetup.offersController))
    return HandOut(static_cast<AAX_IController*>(&mController), out);
  if (iid == IID_AAX_IAutomationDelegate && mSetup.offersAutomation)
    return HandOut(static_cast<AAX_IAutomationDelegate*>(&mAutomation), out);
  if (iid == IID_AAX_ITransport && mSetup.offersTransport)
    return HandOut(static_cast<AAX_ITransport*>(&mTransport), out);
  return NoInterface(out);
}

// The sum of the counts on the three objects; InstanceServices has no count of its own, as
// Unknown() hands out the controller.
int32_t InstanceServices::References() const {
  return mController.References() + mAutomation.References() + mTransport.References();
}

HostController::HostController(InstanceServices& owner, const InstanceSetup& setup)
    : mOwner(owner), mSampleRate(setup.sampleRate), mInputStemFormat(setup.inputStemFormat),
      mOutputStemFormat(setup.outputStemFormat) {}

acfResult HostController::QueryInterface(const acfIID& iid, void** out) {
  return mOwner.QueryInterface(iid, out);
}

void HostController::SetStemFormats(int32_t input, int32_t output) {
  mInputStemFormat.store(input, std::memory_order_relaxed);
  mOutputStemFormat.store(output, std::memory_order_relaxed);
}

namespace {

// Shared by every query: a null out-pointer fails before the log is asked, and *out is written
// only when Query yields AAX_SUCCESS, so a planned failure leaves it untouched.
template <class Value> AAX_Result Answer(CallLog& log, const char* name, Value* out, Value value) {
  if (!out)
    return AAX_ERROR_NULL_OBJECT;
  const AAX_Result result = log.Query(name);
  if (result == AAX_SUCCESS)
    *out = value;
  return result;
}

} // namespace

AAX_Result HostController::GetSampleRate(float* sampleRate) const {
  return Answer(mOwner.Log(), "controller.GetSampleRate", sampleRate,
                mSampleRate.load(std::memory_order_relaxed));
}

AAX_Result HostController::SetSignalLatency(int32_t samples) {
  // The call is recorded first, and Latency() changes only when the log accepts it, so a planned
  // failure keeps the earlier latency.
  const RecordedCall call = mOwner.Log().Record(
      {"controller", "SetSignalLatency", std::nullopt, {{"samples", ToCallArgument(samples)}}});
  if (call.result == AAX_SUCCESS)
    mLatency.store(samples, std::memory_order_release);
  return call.result;
}

AAX_Result HostController::GetSignalLatency(int32_t* samples) const {
  return Answer(mOwner.Log(), "controller.GetSignalLatency", samples, Latency());
}

AAX_Result HostController::GetInputStemFormat(int32_t* stemFormat) const {
  return Answer(mOwner.Log(), "controller.GetInputStemFormat", stemFormat,
                mInputStemFormat.load(std::memory_order_relaxed));
}

AAX_Result HostController::GetOutputStemFormat(int32_t* stemFormat) const {
  return Answer(mOwner.Log(), "controller.GetOutputStemFormat", stemFormat,
                mOutputStemFormat.load(std::memory_order_relaxed));
}

AAX_Result HostController::PostPacket(AAX_CFieldIndex field, const void* data, uint32_t size) {
  RecordedCall call{"controller", "PostPacket", field, {{"size", ToCallArgument(size)}}};
  // Invalid arguments are still recorded, with the error set on the call beforehand. The
  // eight-byte cap matches the one 64-bit atomic that holds each field's packet.
  if (field < 0 || field >= kAAXRenderInfoFieldCount || !data || size == 0 || size > sizeof(uint64_t))
    call.result = AAX_ERROR_INVALID_ARGUMENT;
  call = mOwner.Log().Record(std::move(call));
  if (call.result != AAX_SUCCESS)
    return call.result;
  uint64_t bytes = 0;
  // A 4-byte payload fills the first four bytes of the word and leaves the rest zero.
  std::memcpy(&bytes, data, size);
  Packet& packet = mPackets[static_cast<size_t>(field)];
  packet.bytes.store(bytes, std::memory_order_relaxed);
  // The bytes are stored before the size, which is stored with release. A reader in LatestPacket
  // that acquires a nonzero size therefore sees the bytes posted with it.
  packet.size.store(size, std::memory_order_release);
  // Counts successful posts across all fields.
  mPacketsPosted.fetch_add(1, std::memory_order_release);
  return AAX_SUCCESS;
}

std::vector<int32_t> HostController::LatencyReports() const {
  std::vector<int32_t> reports;
  // A recorded report without an integer "samples" argument counts as 0.
  for (const RecordedCall& call : mOwner.Log().CallsOf("controller.SetSignalLatency"))
    reports.push_back(static_cast<int32_t>(call.Integer("samples").value_or(0)));
  return reports;
}

bool HostController::LatestPacket(AAX_CFieldIndex field, void* dest, uint32_t capacity) const {
  // The field is not range-checked here; callers pass 0 to kAAXRenderInfoFieldCount - 1.
  const Packet& packet = mPackets[static_cast<size_t>(field)];
  const uint32_t size = packet.size.load(std::memory_order_acquire);
  if (size == 0)
    return false;
  const uint64_t bytes = packet.bytes.load(std::memory_order_relaxed);
  // Copies the smaller of size and capacity; a 4-byte packet read with capacity 2 copies its first
  // 2 bytes.
  std::memcpy(dest, &bytes, std::min(size, capacity));
  return true;
}

acfResult HostAutomation::QueryInterface(const acfIID& iid, void** out) {
  return mOwner.QueryInterface(iid, out);
}

// Records "automation.<method>" with the id and, when given, the value. A null id is recorded with
// AAX_ERROR_NULL_OBJECT already set.
AAX_Result HostAutomation::Tell(const char* method, AAX_CParamID id, const double* value) {
  RecordedCall call{"automation", method, std::nullopt, {{"id", ToCallArgument(id)}}};
  if (value)
    call.arguments.emplace_back("value", *value);
  if (!id)
    call.result = AAX_ERROR_NULL_OBJECT;
  return mOwner.Log().Record(std::move(call)).result;
}

AAX_Result HostAutomation::RegisterParameter(AAX_CParamID id) {
  const AAX_Result result = Tell("RegisterParameter", id, nullptr);
  // The id is kept only when the log accepts the call; registering an id twice keeps it twice.
  if (result == AAX_SUCCESS) {
    const std::lock_guard guard(mLock);
    mRegistered.emplace_back(id);
  }
  return result;
}

AAX_Result HostAutomation::UnregisterParameter(AAX_CParamID id) {
  const AAX_Result result = Tell("UnregisterParameter", id, nullptr);
  // The call is logged before the list is checked, so an unknown id still appears in the log but
  // returns AAX_ERROR_INVALID_PARAMETER_ID; with duplicates, only the first is removed.
  if (result != AAX_SUCCESS)
    return result;
  const std::lock_guard guard(mLock);
  const auto found = std::find(mRegistered.begin(), mRegistered.end(), id);
  if (found == mRegistered.end())
    return AAX_ERROR_INVALID_PARAMETER_ID;
  mRegistered.erase(found);
  return AAX_SUCCESS;
}

AAX_Result HostAutomation::PostSetValueRequest(AAX_CParamID id, double normalizedValue) {
  const AAX_Result result = Tell("PostSetValueRequest", id, &normalizedValue);
  AAX_IACFEffectParameters* const effect = mEffect.load(std::memory_order_acquire);
  // With no effect to grant to, or a failed log call, the request is only recorded.
  if (result != AAX_SUCCESS || !effect)
    return result;
  // The update may post the parameter's new current value back to us.
  return effect->OnHostParamUpdate(id, normalizedValue, AAX_eUpdateSource_Parameter);
}

AAX_Result HostAutomation::PostCurrentValue(AAX_CParamID id, double normalizedValue) {
  return Tell("PostCurrentValue", id, &normalizedValue);
}

AAX_Result HostAutomation::PostTouchRequest(AAX_CParamID id) {
  return Tell("PostTouchRequest", id, nullptr);
}

AAX_Result HostAutomation::PostReleaseRequest(AAX_CParamID id) {
  return Tell("PostReleaseRequest", id, nullptr);
}

std::vector<std::string> HostAutomation::RegisteredIds() const {
  const std::lock_guard guard(mLock);
  return mRegistered;
}

acfResult HostTransport::QueryInterface(const acfIID& iid, void** out) {
  return mOwner.QueryInterface(iid, out);
}

AAX_Result HostTransport::GetCurrentTempo(double* bpm) const {
  // The tempo is fixed at 120 beats per minute.
  return Answer(mOwner.Log(), "transport.GetCurrentTempo", bpm, 120.0);
}

AAX_Result HostTransport::IsTransportPlaying(bool* playing) const {
  return Answer(mOwner.Log(), "transport.IsTransportPlaying", playing, false);
}

// The location moves only through Advance, by the frames rendered.
AAX_Result HostTransport::GetCurrentNativeSampleLocation(int64_t* sampleLocation) const {
  return Answer(mOwner.Log(), "transport.GetCurrentNativeSampleLocation", sampleLocation,
                mSampleLocation.load(std::memory_order_relaxed));
}

} // namespace orvel::host
