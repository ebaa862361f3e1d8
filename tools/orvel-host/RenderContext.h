#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/aax/AAX_RenderInfo.h"
#include "tools/orvel-host/Instance.h"
#include "tools/orvel-host/host-side/RegistrationRecord.h"

namespace orvel::host {

// The render-info record of one instance in one component, laid out as the component declared
// it: every private-data block is allocated at its declared size and filled by the instance's
// ResetFieldData, every other declared field points at the host's own storage.
class RenderContext {
public:
  // Main thread. Throws HostError for a component that cannot be rendered (no process
  // procedure, no audio fields, a field declared twice) or a failing ResetFieldData.
  RenderContext(Instance& instance, const ComponentRecord& component);
  RenderContext(const RenderContext&) = delete;
  RenderContext& operator=(const RenderContext&) = delete;

  int InputChannels() const { return static_cast<int>(mInputs.size()); }
  int OutputChannels() const { return static_cast<int>(mOutputs.size()); }
  const AAXRenderInfo& Record() const { return mRecord; }

  // Audio thread: one block through the component's process procedure, with one record.
  // inputs and outputs hold InputChannels() and OutputChannels() buffers of frames samples.
  // Allocates nothing and takes no lock.
  void Render(float* const* inputs, float* const* outputs, int32_t frames);

private:
  struct DataPort {
    AAX_CFieldIndex field;
    uint32_t size;
    uint64_t* block;
  };

  void Point(AAX_CFieldIndex field, void* target);
  uint64_t* NewBlock(int64_t bytes);

  Instance& mInstance;
  AAX_CProcessProc mProcess = nullptr;
  AAXRenderInfo mRecord{};
  std::vector<bool> mDeclared = std::vector<bool>(kAAXRenderInfoFieldCount, false);
  std::vector<std::unique_ptr<uint64_t[]>> mBlocks;
  std::vector<DataPort> mPorts;
  std::vector<float*> mInputs;
  std::vector<float*> mOutputs;
  int32_t mFrameCount = 0;
  int64_t mClock = 0;
};

} // namespace orvel::host
