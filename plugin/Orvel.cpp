/*
 * Fills in the plug-in's configuration and wires its parameters to the signal path. The
 * constructor initialises the parameters from the table, hooks up the editor, then pushes every
 * default into the settings. Later changes arrive through OnParamChange. The audio callbacks hand
 * blocks and resets to the signal path, and report its latency to the host when it changes.
 */
#include "plugin/Orvel.h"

#include "editor/EditorLayout.h"

#include "plugin/ParameterMapping.h"
#include "plugin/ParameterTable.h"
#include "plugin/PluginIdentity.h"

iplug::PlugInConfiguration Orvel::Configuration() {
  return iplug::PlugInConfiguration{
      .paramCount = kParamCount,
      .presetCount = 1,
      .channelIOText = kChannelIOText,
      .effectName = kPluginName,
      .productTitle = kProductName,
      .makerName = kMakerName,
      .versionCode = kVersionCode,
      .pluginCode = static_cast<int32_t>(kProductCode),
      .makerCode = static_cast<int32_t>(kMakerCode),
      .startLatency = 0,
      .receivesMidi = false,
      .sendsMidi = false,
      .handlesMpe = false,
      .savesChunks = true,
      .pluginKind = 0,
      .hasEditor = true,
      .editorWidth = 1025,
      .editorHeight = 351,
      .editorMinWidth = 512,
      .editorMaxWidth = 2050,
      .editorMinHeight = 175,
      .editorMaxHeight = 702,
      .hostResizes = false,
      .extraText = "",
  };
}

Orvel::Orvel(const iplug::InstanceInfo& info) : iplug::IPlugAAX(info, Configuration()) {
  // The signal path's initial state is mSignalPath's own construction.
  InitialiseParameters([this](int index) { return GetParam(index); });
  mMakeGraphicsFunc = [this] { return CreateEditorGraphics(*this); };
  mLayoutFunc = LayoutEditorCallback;
  // The settings are defined only once every parameter has delivered its default.
  for (int index = 0; index < kParamCount; ++index)
    OnParamChange(index);
}

void Orvel::OnParamChange(int paramIdx) {
  const iplug::IParam* param = GetParam(paramIdx);
  // An index with no parameter changes nothing.
  if (!param)
    return;
  ApplyParameterValue(mSignalPath, paramIdx, param->Value());
}

void Orvel::ProcessAudioBlock(double** inputs, double** outputs, int nFrames) {
  // The signal path reports a latency with each block. SetLatency runs only when that differs from
  // the current latency, not on every block.
  const int latency = mSignalPath.ProcessBlock(inputs, outputs, nFrames, GetSampleRate());
  if (latency != GetLatency())
    SetLatency(latency);
}

void Orvel::OnStreamReset() {
  mSignalPath.ResetStream();
}
