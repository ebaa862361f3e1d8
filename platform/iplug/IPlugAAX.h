#pragma once

#include <atomic>

#include "platform/iplug/AAX_CIPlugParameters.h"
#include "platform/iplug/IPlugAPIBase.h"
#include "platform/iplug/IPlugProcessor.h"

namespace iplug {

// The framework's AAX plug-in: the host interface, the audio processor and the editor delegate
// of one instance.
class IPlugAAX : public IPlugAPIBase, public IPlugProcessor, public AAX_CIPlugParameters {
public:
  IPlugAAX(const InstanceInfo& info, const PlugInConfiguration& config);

  // Host's initialise call; also learns how many channels the host's component connects.
  AAX_Result Initialize(IACFUnknown* iController) override;

  // Audio thread: the render step of one block.
  void RenderAudio(AAXRenderInfo* info) override;

  // Audio thread, from the block: tells the host, then stores and resizes the bypass delay.
  void SetLatency(int samples) override;

protected:
  // Editor gestures, addressed to the host by the parameter's identifier.
  void BeginInformHostOfParamChange(int paramIdx) override;
  void InformHostOfParamChange(int paramIdx, double normalizedValue) override;
  void EndInformHostOfParamChange(int paramIdx) override;

private:
  std::atomic<int> mConnectedInputs;
  std::atomic<int> mConnectedOutputs;
};

} // namespace iplug
