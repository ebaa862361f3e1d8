#pragma once

#include <vector>

#include "platform/aax/AAX_RenderInfo.h"
#include "platform/iplug/AAX_CIPlugParameters.h"
#include "plugin/OrvelInstance.h"

// One render-info record over float channel buffers, as a host lays it out for an instance.
struct RenderHarness {
  std::vector<std::vector<float>> inputs;
  std::vector<std::vector<float>> outputs;
  std::vector<float*> inputPointers;
  std::vector<float*> outputPointers;
  int32_t frameCount = 0;
  int64_t stateNumber = 0;
  iplug::AAX_SIPlugPrivateData privateData{};
  AAXRenderInfo info{};

  RenderHarness(OrvelInstance& instance, int channels, int frames)
      : inputs(static_cast<std::size_t>(channels),
               std::vector<float>(static_cast<std::size_t>(frames), 0.0f)),
        outputs(inputs) {
    instance.effect->ResetFieldData(kField_InstanceData, &privateData, sizeof privateData);
    for (auto& channel : inputs)
      inputPointers.push_back(channel.data());
    for (auto& channel : outputs)
      outputPointers.push_back(channel.data());
    info.mInputChannels = inputPointers.data();
    info.mOutputChannels = outputPointers.data();
    info.mFrameCount = &frameCount;
    info.mInstanceData = &privateData;
    info.mStateNumber = &stateNumber;
  }

  // Renders the first `frames` samples of the buffers through the module's render callback.
  void Render(int frames) {
    frameCount = frames;
    AAXRenderInfo* records[] = {&info};
    iplug::AAX_RenderAudio(records, records + 1);
  }
};
