/*
 * Connects one plug-in instance to the AAX host. The render step counts itself in with
 * RenderInFlight before reading mRenderable, and StopRendering clears that flag and then waits for
 * the count to reach zero, so Initialize and Uninitialize never run their base calls while a block
 * is rendering. Editor gestures and display-text queries reach the host parameters through each
 * parameter's identifier.
 */
#include "platform/iplug/IPlugAAX.h"

#include <algorithm>
#include <cstring>
#include <thread>

#include "platform/aax/AAX_IController.h"
#include "platform/aax/AAX_IViewContainer.h"
#include "platform/igraphics/PlatformWindow.h"

namespace iplug {

namespace {
// The channel count is taken as the low 16 bits of the host's stem format value.
int ChannelsOfStemFormat(int32_t stemFormat) {
  return stemFormat & 0xFFFF;
}

// Holds the audio thread's announcement for the length of one render call.
class RenderInFlight {
public:
  // Counting in on construction and out on destruction covers every return from the render step,
  // early or not.
  explicit RenderInFlight(std::atomic<int>& count) : mCount(count) {
    mCount.fetch_add(1, std::memory_order_seq_cst);
  }
  RenderInFlight(const RenderInFlight&) = delete;
  RenderInFlight& operator=(const RenderInFlight&) = delete;
  ~RenderInFlight() { mCount.fetch_sub(1, std::memory_order_seq_cst); }

private:
  std::atomic<int>& mCount;
};
} // namespace

// Until Initialize asks the host, each direction assumes one connected channel, or none when the
// configuration has no channel there.
IPlugAAX::IPlugAAX(const InstanceInfo&, const PlugInConfiguration& config)
    : IPlugAPIBase(config), IPlugProcessor(config), mConnectedInputs(std::min(1, MaxNChannels(kInput))),
      mConnectedOutputs(std::min(1, MaxNChannels(kOutput))) {}

void IPlugAAX::StopRendering() {
  mRenderable.store(false, std::memory_order_seq_cst);
  while (mRendersInFlight.load(std::memory_order_seq_cst) != 0)
    std::this_thread::yield();
}

AAX_Result IPlugAAX::Initialize(IACFUnknown* iController) {
  StopRendering();
  const AAX_Result result = AAX_CEffectParameters::Initialize(iController);
  // A controller that cannot tell leaves every channel of the largest configuration connected.
  int32_t format = 0;
  AAX_IController* const controller = Controller();
  // The counts are stored even when the base initialise fails. A block that reads mRenderable as
  // true also sees them, because the sequentially consistent store of the flag comes after these
  // stores.
  mConnectedInputs.store(controller && controller->GetInputStemFormat(&format) == AAX_SUCCESS
                             ? ChannelsOfStemFormat(format)
                             : MaxNChannels(kInput),
                         std::memory_order_relaxed);
  mConnectedOutputs.store(controller && controller->GetOutputStemFormat(&format) == AAX_SUCCESS
                              ? ChannelsOfStemFormat(format)
                              : MaxNChannels(kOutput),
                          std::memory_order_relaxed);
  // Only success reopens rendering; after a failure, blocks stay silent until a later initialise
  // succeeds.
  if (result == AAX_SUCCESS)
    mRenderable.store(true, std::memory_order_seq_cst);
  return result;
}

AAX_Result IPlugAAX::Uninitialize() {
  StopRendering();
  return AAX_CIPlugParameters::Uninitialize();
}

void IPlugAAX::RenderAudio(AAXRenderInfo* info) {
  // A null info, frame-count pointer or channel array returns before counting in and writes
  // nothing.
  if (!info || !info->mFrameCount || !info->mInputChannels || !info->mOutputChannels)
    return;
  const RenderInFlight inFlight(mRendersInFlight);
  // Reading the flag after counting in is what lets StopRendering's wait cover this block. Silence
  // goes to the clamped connected count, skipping null channels and treating a negative frame
  // count as zero.
  if (!mRenderable.load(std::memory_order_seq_cst)) {
    const int nOut = std::clamp(mConnectedOutputs.load(std::memory_order_relaxed), 0, MaxNChannels(kOutput));
    for (int c = 0; c < nOut; ++c)
      if (float* out = info->mOutputChannels[c])
        std::fill(out, out + std::max(*info->mFrameCount, 0), 0.0f);
    return;
  }
  if (info->mTransport)
    info->mTransport->GetTransport();
  const AAX_CParameter<bool>* masterBypass = mMasterBypass.load(std::memory_order_acquire);
  const bool bypassed = masterBypass && masterBypass->GetValue();
  RenderBlock(info->mInputChannels, mConnectedInputs.load(std::memory_order_relaxed), info->mOutputChannels,
              mConnectedOutputs.load(std::memory_order_relaxed), *info->mFrameCount, bypassed);
}

void IPlugAAX::SetLatency(int samples) {
  if (AAX_IController* controller = Controller())
    controller->SetSignalLatency(samples);
  // The host hears of the new latency before the framework stores it and clears the bypass delay
  // line.
  IPlugProcessor::SetLatency(samples);
}

bool IPlugAAX::OfferParamPressToHost(int paramIdx, const igraphics::IMouseMod& mod) {
  const char* const id = ParamID(paramIdx);
  if (!id || !mHostViewPressFunc)
    return false;
  const uint32_t modifiers = (mod.S ? AAX_eViewModifiers_Shift : 0u) |
                             (mod.C ? AAX_eViewModifiers_Ctrl : 0u) | (mod.A ? AAX_eViewModifiers_Alt : 0u);
  return mHostViewPressFunc(id, modifiers);
}

void IPlugAAX::BeginInformHostOfParamChange(int paramIdx) {
  // Touch here and Release in EndInformHostOfParamChange bracket one gesture on the host
  // parameter; an index without an identifier or a host parameter is ignored.
  if (const char* id = ParamID(paramIdx))
    if (AAX_IParameter* param = FindParameter(id))
      param->Touch();
}

void IPlugAAX::InformHostOfParamChange(int paramIdx, double normalizedValue) {
  if (const char* id = ParamID(paramIdx))
    SetParameterNormalizedValue(id, normalizedValue);
}

void IPlugAAX::EndInformHostOfParamChange(int paramIdx) {
  if (const char* id = ParamID(paramIdx))
    if (AAX_IParameter* param = FindParameter(id))
      param->Release();
}

acfResult IPlugAAX::QueryInterface(const acfIID& iid, void** out) {
  // The cast yields the IParameterTexts base subobject, and the caller receives a counted
  // reference; a null out falls through to the base query.
  if (out && iid == IID_IParameterTexts) {
    *out = static_cast<IParameterTexts*>(this);
    AddRef();
    return ACF_OK;
  }
  return AAX_CIPlugParameters::QueryInterface(iid, out);
}

const IParam* IPlugAAX::ParamOfID(AAX_CParamID id) const {
  for (int i = 0; id && i < NParams(); ++i)
    if (const char* own = ParamID(i); own && std::strcmp(own, id) == 0)
      return GetParam(i);
  return nullptr;
}

AAX_Result IPlugAAX::GetDisplayTextCount(AAX_CParamID id, int32_t* count) const {
  const IParam* param = ParamOfID(id);
  // The identifier is checked first, so an unknown id reports that error even when count is null.
  if (!param)
    return AAX_ERROR_INVALID_PARAMETER_ID;
  if (!count)
    return AAX_ERROR_INVALID_ARGUMENT;
  *count = param->NDisplayTexts();
  return AAX_SUCCESS;
}

AAX_Result IPlugAAX::GetDisplayText(AAX_CParamID id, int32_t index, double* value, AAX_IString* text) const {
  const IParam* param = ParamOfID(id);
  if (!param)
    return AAX_ERROR_INVALID_PARAMETER_ID;
  const char* shown = value && text ? param->GetDisplayTextAtIdx(index, value) : nullptr;
  if (!shown)
    return AAX_ERROR_INVALID_ARGUMENT;
  text->Set(shown);
  return AAX_SUCCESS;
}

} // namespace iplug
