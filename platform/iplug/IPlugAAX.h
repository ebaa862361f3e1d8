#pragma once

#include <atomic>

#include "platform/iplug/AAX_CIPlugParameters.h"
#include "platform/iplug/IPlugAPIBase.h"
#include "platform/iplug/IPlugProcessor.h"
#include "platform/iplug/ParameterTexts.h"

namespace iplug {

// The framework's AAX plug-in: the host interface, the audio processor and the editor delegate
// of one instance.
class IPlugAAX : public IPlugAPIBase,
                 public IPlugProcessor,
                 public AAX_CIPlugParameters,
                 public IParameterTexts {
public:
  IPlugAAX(const InstanceInfo& info, const PlugInConfiguration& config);

  // The effect parameters object's interfaces, IID_IParameterTexts among them; one count.
  acfResult QueryInterface(const acfIID& iid, void** out) override;
  acfUInt32 AddRef() override { return AAX_CIPlugParameters::AddRef(); }
  acfUInt32 Release() override { return AAX_CIPlugParameters::Release(); }
  AAX_Result GetDisplayTextCount(AAX_CParamID id, int32_t* count) const override;
  AAX_Result GetDisplayText(AAX_CParamID id, int32_t index, double* value, AAX_IString* text) const override;

  // Host's initialise call; also learns how many channels the host's component connects. Blocks
  // rendered meanwhile on the audio thread are silent.
  AAX_Result Initialize(IACFUnknown* iController) override;
  // Host's uninitialise call; returns once no block is rendering, before the host parameters go.
  AAX_Result Uninitialize() override;

  // Audio thread: the render step of one block. Until a successful initialise, and while an
  // initialise or uninitialise runs, it writes silence to the connected outputs instead.
  void RenderAudio(AAXRenderInfo* info) override;

  // Audio thread, from the block: tells the host, then stores and resizes the bypass delay.
  void SetLatency(int samples) override;

  // Editor thread: a press on a bound control goes to the host's view first, under the
  // parameter's host identifier; false before the host's first initialise or without a view.
  bool OfferParamPressToHost(int paramIdx, const igraphics::IMouseMod& mod) override;

protected:
  // Editor gestures, addressed to the host by the parameter's identifier.
  void BeginInformHostOfParamChange(int paramIdx) override;
  void InformHostOfParamChange(int paramIdx, double normalizedValue) override;
  void EndInformHostOfParamChange(int paramIdx) override;

private:
  // The parameter whose host parameter bears the identifier; null for none.
  const IParam* ParamOfID(AAX_CParamID id) const;
  // Stops new blocks from reaching the host parameters and the controller, then waits (yielding)
  // until the blocks already past the check have finished.
  void StopRendering();

  // The audio thread counts itself in before it reads mRenderable, and the host's thread clears
  // mRenderable before it reads the count (both sequentially consistent), so a block either sees
  // the parameters cleared or is waited for.
  std::atomic<int> mRendersInFlight{0};
  std::atomic<bool> mRenderable{false};
  // Until the host's first initialise tells, only the one channel that every component has.
  std::atomic<int> mConnectedInputs;
  std::atomic<int> mConnectedOutputs;
};

} // namespace iplug
