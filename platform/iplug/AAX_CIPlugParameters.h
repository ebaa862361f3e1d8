#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/aax/AAX_CEffectParameters.h"
#include "platform/aax/AAX_CParameter.h"
#include "platform/aax/AAX_RenderInfo.h"

namespace iplug {

class AAX_CIPlugParameters;

// The private block of render-info field 23: how the render callback finds its instance.
struct AAX_SIPlugPrivateData {
  AAX_CIPlugParameters* mEffect;
};
static_assert(sizeof(AAX_SIPlugPrivateData) == 8);

// The framework's host-interface part: the host parameter identifiers by parameter index, the
// master-bypass host parameter, and the road from the render callback into the instance.
class AAX_CIPlugParameters : public AAX_CEffectParameters {
public:
  // Audio thread: one render-info record of this instance.
  virtual void RenderAudio(AAXRenderInfo* info) = 0;

  // Field 23 gets this object's address; every other private block is zeroed.
  AAX_Result ResetFieldData(AAX_CFieldIndex field, void* data, uint32_t size) const override;
  // Posts the state counter to the data-in port, then advances it.
  AAX_Result GenerateCoefficients() override;
  AAX_Result Uninitialize() override;

  // The identifier of parameter paramIdx's host parameter; null before the host's first initialise.
  // Any thread.
  const char* ParamID(int paramIdx) const;

protected:
  // Position i holds the identifier of parameter index i. Only the first call fills the list;
  // later initialises leave it as it is, so readers on other threads never see it change.
  void PublishParamIDs(std::vector<std::string> ids);

  // Owned by the parameter manager; read by the render step before every block.
  std::atomic<AAX_CParameter<bool>*> mMasterBypass{nullptr};

private:
  std::vector<std::string> mParamIDs;
  // How many of mParamIDs readers may use: 0 until the list is filled, then its final size.
  std::atomic<std::size_t> mPublishedParamIDs{0};
  std::atomic<int64_t> mStateCounter{0};
};

} // namespace iplug
