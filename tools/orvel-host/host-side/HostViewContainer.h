#pragma once

#include <atomic>
#include <cstdint>

#include "platform/aax/AAX_IViewContainer.h"
#include "tools/orvel-host/host-side/CallLog.h"
#include "tools/orvel-host/host-side/HostRunLoop.h"
#include "tools/orvel-host/host-side/HostUnknown.h"

namespace orvel::host {

// The host's view handed to the editor object: a native parent window of some kind, and the view
// thread's run loop when there is one (QueryInterface then answers iplug::IID_IRunLoop with it).
class HostViewContainer final : public AAX_IViewContainer {
public:
  HostViewContainer(int32_t type, void* parent, HostRunLoop* runLoop = nullptr)
      : mType(type), mParent(parent), mRunLoop(runLoop) {}
  // An X11 parent window, given by its id.
  static HostViewContainer ForXWindow(unsigned long window, HostRunLoop* runLoop = nullptr) {
    return HostViewContainer(AAX_eViewContainer_Type_XWindow,
                             reinterpret_cast<void*>(static_cast<std::uintptr_t>(window)), runLoop);
  }
  HostViewContainer(const HostViewContainer&) = delete;
  HostViewContainer& operator=(const HostViewContainer&) = delete;

  acfResult QueryInterface(const acfIID& iid, void** out) override;
  acfUInt32 AddRef() override { return mReferences.Add(); }
  acfUInt32 Release() override { return mReferences.Drop(); }

  int32_t GetType() const override { return mType; }
  void* GetPtr() const override { return mParent; }
  AAX_Result SetViewSize(float width, float height) override {
    mViewWidth.store(width);
    mViewHeight.store(height);
    return AAX_SUCCESS;
  }
  // Records the press in the log given to RecordPressesIn (object "view", arguments "id" and
  // "modifiers"), and claims it when ClaimPresses(true) asked so.
  AAX_Result OfferParameterPress(AAX_CParamID paramID, uint32_t modifiers, AAX_CBoolean* claimed) override;
  // The view thread, before the editor opens.
  void RecordPressesIn(CallLog* log) { mPressLog = log; }
  void ClaimPresses(bool claim) { mClaimsPresses = claim; }

  // The size the editor last told the view, 0 by 0 before it told any. Any thread.
  float ViewWidth() const { return mViewWidth.load(); }
  float ViewHeight() const { return mViewHeight.load(); }

  // The references the module holds.
  int32_t References() const { return mReferences.Count(); }

private:
  const int32_t mType;
  void* const mParent;
  HostRunLoop* const mRunLoop;
  HostReferenceCount mReferences;
  CallLog* mPressLog = nullptr;
  bool mClaimsPresses = false;
  std::atomic<float> mViewWidth{0.f};
  std::atomic<float> mViewHeight{0.f};
};

} // namespace orvel::host
