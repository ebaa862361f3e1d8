/*
 * Connects the host's render-info blocks, data-in packets and parameter identifiers to one plug-in
 * instance. The identifier list is written once and read from any thread through a release/acquire
 * pair on its published size. The state counter is advanced atomically on each coefficient pass.
 */
#include "platform/iplug/AAX_CIPlugParameters.h"

#include <cstring>
#include <utility>

#include "platform/aax/AAX_HostServices.h"
#include "platform/aax/AAX_IController.h"

namespace iplug {

AAX_Result AAX_CIPlugParameters::ResetFieldData(AAX_CFieldIndex field, void* data, uint32_t size) const {
  if (!data)
    return AAX_ERROR_NULL_OBJECT;
  if (field == kField_InstanceData) {
    const uint32_t iDataSize = size;
    AAX_ASSERT(iDataSize == sizeof(AAX_SIPlugPrivateData));
    // The instance-data field must be at least the size of the private block before this object's
    // address is written into it.
    if (iDataSize < sizeof(AAX_SIPlugPrivateData))
      return AAX_ERROR_INVALID_ARGUMENT;
    std::memset(data, 0, size);
    static_cast<AAX_SIPlugPrivateData*>(data)->mEffect = const_cast<AAX_CIPlugParameters*>(this);
    return AAX_SUCCESS;
  }
  std::memset(data, 0, size);
  return AAX_SUCCESS;
}

AAX_Result AAX_CIPlugParameters::GenerateCoefficients() {
  AAX_Result result = AAX_CEffectParameters::GenerateCoefficients();
  if (result != AAX_SUCCESS)
    return result;
  // Each call posts a number of its own, also when host threads call at once.
  int64_t stateNumber = mStateCounter.fetch_add(1, std::memory_order_relaxed);
  // Without a controller nothing is posted, and the base call's success is returned.
  if (AAX_IController* controller = Controller())
    result = controller->PostPacket(kField_StateNumber, &stateNumber, sizeof stateNumber);
  return result;
}

AAX_Result AAX_CIPlugParameters::Uninitialize() {
  // Cleared before the base call, so the render step, which reads it before each block, finds null
  // from then on.
  mMasterBypass.store(nullptr, std::memory_order_release);
  return AAX_CEffectParameters::Uninitialize();
}

void AAX_CIPlugParameters::PublishParamIDs(std::vector<std::string> ids) {
  // A second call or an empty list leaves the first list in place.
  if (mPublishedParamIDs.load(std::memory_order_acquire) != 0 || ids.empty())
    return;
  mParamIDs = std::move(ids);
  // Stored after the move with release order, so a reader that acquires a nonzero size also sees
  // every string.
  mPublishedParamIDs.store(mParamIDs.size(), std::memory_order_release);
}

const char* AAX_CIPlugParameters::ParamID(int paramIdx) const {
  const std::size_t published = mPublishedParamIDs.load(std::memory_order_acquire);
  if (paramIdx < 0 || static_cast<std::size_t>(paramIdx) >= published)
    return nullptr;
  return mParamIDs[static_cast<std::size_t>(paramIdx)].c_str();
}

} // namespace iplug
