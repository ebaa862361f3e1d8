#pragma once

#include "dsp/SignalPath.h"
#include "platform/iplug/IPlugAAX.h"
#include "plugin/ParamIndex.h"

// The equaliser plug-in: one object per inserted instance, made by CreatePluginInstance and
// released by the host through its reference count.
class Orvel final : public iplug::IPlugAAX {
public:
  explicit Orvel(const iplug::InstanceInfo& info);

  // The identity and capabilities handed to the framework.
  static iplug::PlugInConfiguration Configuration();

  using iplug::IEditorDelegate::OnParamChange;
  // Host, editor or constructing thread: parameter paramIdx's value into the signal path's settings.
  void OnParamChange(int paramIdx) override;

  // Audio thread.
  void ProcessAudioBlock(double** inputs, double** outputs, int nFrames) override;
  void OnStreamReset() override;

  // The host's initialise call: the host parameters, the sample rate, the stream reset.
  AAX_Result SetUpHostParameters() override;
  // Any host thread: a host parameter update.
  AAX_Result OnHostParamUpdate(AAX_CParamID id, double normalized, AAX_EUpdateSource source) override;

  const SignalPath& GetSignalPath() const { return mSignalPath; }

private:
  SignalPath mSignalPath;
};
