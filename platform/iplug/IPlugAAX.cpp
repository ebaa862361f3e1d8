#include "platform/iplug/IPlugAAX.h"

#include "platform/aax/AAX_IController.h"

namespace iplug {

namespace {
int ChannelsOfStemFormat(int32_t stemFormat) { return stemFormat & 0xFFFF; }
} // namespace

IPlugAAX::IPlugAAX(const InstanceInfo&, const PlugInConfiguration& config)
    : IPlugAPIBase(config), IPlugProcessor(config), mConnectedInputs(MaxNChannels(kInput)),
      mConnectedOutputs(MaxNChannels(kOutput)) {}

AAX_Result IPlugAAX::Initialize(IACFUnknown* iController) {
  const AAX_Result result = AAX_CEffectParameters::Initialize(iController);
  if (AAX_IController* controller = Controller()) {
    int32_t format = 0;
    if (controller->GetInputStemFormat(&format) == AAX_SUCCESS)
      mConnectedInputs.store(ChannelsOfStemFormat(format), std::memory_order_relaxed);
    if (controller->GetOutputStemFormat(&format) == AAX_SUCCESS)
      mConnectedOutputs.store(ChannelsOfStemFormat(format), std::memory_order_relaxed);
  }
  return result;
}

void IPlugAAX::RenderAudio(AAXRenderInfo* info) {
  if (!info || !info->mFrameCount || !info->mInputChannels || !info->mOutputChannels) return;
  if (info->mTransport) info->mTransport->GetTransport();
  const AAX_CParameter<bool>* masterBypass = mMasterBypass.load(std::memory_order_acquire);
  const bool bypassed = masterBypass && masterBypass->GetValue();
  RenderBlock(info->mInputChannels, mConnectedInputs.load(std::memory_order_relaxed), info->mOutputChannels,
              mConnectedOutputs.load(std::memory_order_relaxed), *info->mFrameCount, bypassed);
}

void IPlugAAX::SetLatency(int samples) {
  if (AAX_IController* controller = Controller()) controller->SetSignalLatency(samples);
  IPlugProcessor::SetLatency(samples);
}

void IPlugAAX::BeginInformHostOfParamChange(int paramIdx) {
  if (const char* id = ParamID(paramIdx))
    if (AAX_IParameter* param = FindParameter(id)) param->Touch();
}

void IPlugAAX::InformHostOfParamChange(int paramIdx, double normalizedValue) {
  if (const char* id = ParamID(paramIdx)) SetParameterNormalizedValue(id, normalizedValue);
}

void IPlugAAX::EndInformHostOfParamChange(int paramIdx) {
  if (const char* id = ParamID(paramIdx))
    if (AAX_IParameter* param = FindParameter(id)) param->Release();
}

} // namespace iplug
