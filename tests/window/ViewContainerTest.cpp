/*
 * Tests how a plug-in's editor object attaches to a host view container, which may carry a run
 * loop. The fixture creates one effect instance and its editor as a host does. The instance's
 * editor queue serves as a probe: it is filled until QueueValueForEditor refuses a value, and once
 * it accepts values again, the instance's timer has run. With a run loop, SetViewContainer
 * registers the framework's timers of this thread on that loop and takes references to the
 * container and the loop. Clearing the container, replacing it or releasing the editor must
 * unregister those timers and drop both references to zero. A container without a run loop leaves
 * the timers to MessagePump, and a refused container keeps no reference.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <memory>

#include "platform/aax/AAX_IACFEffectParameters.h"
#include "platform/iplug/AAXProcedures.h"
#include "plugin/Factory.h"
#include "platform/iplug/IPlugAPIBase.h"
#include "platform/iplug/Timer.h"
#include "tools/orvel-host/host-side/HostViewContainer.h"
#include "window/WindowFixture.h"

namespace orvel_test {
namespace {

using namespace std::chrono_literals;
using orvel::host::HostRunLoop;
using orvel::host::HostViewContainer;

// One plug-in instance and its editor object, made by the creation procedures as a host makes
// them, on the test's thread (which is also the run loop's).
class ViewContainer : public WindowFixture {
protected:
  void SetUp() override {
    WindowFixture::SetUp();
    // With Xvfb missing or the base setup failed, no plug-in is made; TearDown copes because the
    // pointers are still null.
    if (IsSkipped() || HasFatalFailure())
      return;
    mEffect = iplug::AAX_CreateEffectParameters(&iplug::CreatePluginInstance);
    ASSERT_NE(mEffect, nullptr);
    // The fixture holds its own reference to the effect and gives it back in TearDown.
    mEffect->AddRef();
    // The unknown is first viewed as the effect-parameters interface; the dynamic_cast then
    // reaches the framework base that owns the editor queue.
    mPlug = dynamic_cast<iplug::IPlugAPIBase*>(static_cast<AAX_IACFEffectParameters*>(mEffect));
    ASSERT_NE(mPlug, nullptr);
    IACFUnknown* gui = iplug::AAX_CreateEffectGUI();
    ASSERT_NE(gui, nullptr);
    void* found = nullptr;
    ASSERT_EQ(gui->QueryInterface(IID_AAX_IEffectGUI, &found), ACF_OK);
    mGUI = static_cast<AAX_IACFEffectGUI*>(found);
  }
  void TearDown() override {
    ReleaseGUI();
    if (mEffect)
      mEffect->Release();
    WindowFixture::TearDown();
  }
  // Nulling the pointer lets a test release the editor early without TearDown releasing it again.
  void ReleaseGUI() {
    if (mGUI)
      mGUI->Release();
    mGUI = nullptr;
  }
  bool Initialize() { return mGUI->Initialize(mEffect) == AAX_SUCCESS; }
  // The instance's editor queue holds 512 values and only its 20 ms timer empties it.
  void FillEditorQueue() {
    while (mPlug->QueueValueForEditor(0, 0.0)) {
    }
  }
  // Once the queue has room, this push succeeds (and adds a value); callers read the result only
  // as drained or not.
  bool EditorQueueDrained() { return mPlug->QueueValueForEditor(0, 0.0); }
  bool RunLoopEmpty() const { return mRunLoop.FdCount() == 0 && mRunLoop.TimerCount() == 0; }

  IACFUnknown* mEffect = nullptr;
  iplug::IPlugAPIBase* mPlug = nullptr;
  AAX_IACFEffectGUI* mGUI = nullptr;
};

TEST_F(ViewContainer, WhileShownTheRunLoopFiresTheFrameworksTimersOfThisThread) {
  ASSERT_TRUE(Initialize());
  int ownTicks = 0;
  // A timer of the test's own, on the framework's interval, checks that the container's loop pumps
  // every framework timer of this thread, not only the instance's.
  const iplug::Timer ownTimer(iplug::IPlugAPIBase::kTimerInterval, [&] { ++ownTicks; });
  FillEditorQueue();
  // With no container attached yet, 100 ms of turns fire nothing, and the queue stays full.
  EXPECT_FALSE(mRunLoop.RunUntil([&] { return ownTicks > 0; }, 100ms)) << "nothing pumps the timers yet";
  EXPECT_FALSE(EditorQueueDrained());

  auto view = HostViewContainer::ForXWindow(mParent, &mRunLoop);
  ASSERT_EQ(mGUI->SetViewContainer(&view), AAX_SUCCESS);
  // Attaching takes references to both the container and the loop it carries.
  EXPECT_GT(view.References(), 0);
  EXPECT_GT(mRunLoop.References(), 0);
  EXPECT_TRUE(RunUntil([&] { return ownTicks >= 2; }));
  EXPECT_TRUE(RunUntil([&] { return EditorQueueDrained(); })) << "the instance's own 20 ms timer ran";

  ASSERT_EQ(mGUI->SetViewContainer(nullptr), AAX_SUCCESS);
  // Clearing the container must empty the loop and return both counts to zero.
  EXPECT_TRUE(RunLoopEmpty());
  EXPECT_EQ(view.References(), 0);
  EXPECT_EQ(mRunLoop.References(), 0);
  const int ticks = ownTicks;
  // A predicate that never holds runs the loop for the full 60 ms, to show the timer no longer
  // ticks.
  mRunLoop.RunUntil([] { return false; }, 60ms);
  EXPECT_EQ(ownTicks, ticks);
}

TEST_F(ViewContainer, AContainerWithoutARunLoopLeavesTheTimersToTheModulesPump) {
  ASSERT_TRUE(Initialize());
  FillEditorQueue();
  // No run loop is given, so the loop's reference count stays zero.
  auto view = HostViewContainer::ForXWindow(mParent);
  ASSERT_EQ(mGUI->SetViewContainer(&view), AAX_SUCCESS);
  EXPECT_EQ(mRunLoop.References(), 0);
  const auto deadline = std::chrono::steady_clock::now() + 5s;
  while (!EditorQueueDrained() && std::chrono::steady_clock::now() < deadline) {
    // The framework's pump drives the timers here; the RunOnce between calls only spaces them by
    // up to 5 ms.
    iplug::MessagePump::Pump();
    mRunLoop.RunOnce(5ms); // only a sleep: nothing is registered
  }
  EXPECT_TRUE(EditorQueueDrained());
  ASSERT_EQ(mGUI->SetViewContainer(nullptr), AAX_SUCCESS);
  EXPECT_EQ(view.References(), 0);
}

TEST_F(ViewContainer, ANewContainerTakesOverFromTheOldOne) {
  ASSERT_TRUE(Initialize());
  HostRunLoop otherLoop;
  // The first container carries a different loop, which must be left empty and unreferenced once
  // the second takes over.
  auto first = HostViewContainer::ForXWindow(mParent, &otherLoop);
  auto second = HostViewContainer::ForXWindow(mParent, &mRunLoop);
  ASSERT_EQ(mGUI->SetViewContainer(&first), AAX_SUCCESS);
  ASSERT_EQ(mGUI->SetViewContainer(&second), AAX_SUCCESS);
  EXPECT_EQ(first.References(), 0);
  EXPECT_EQ(otherLoop.References(), 0);
  EXPECT_EQ(otherLoop.TimerCount() + otherLoop.FdCount(), 0u);
  FillEditorQueue();
  EXPECT_TRUE(RunUntil([&] { return EditorQueueDrained(); }));
  ASSERT_EQ(mGUI->SetViewContainer(nullptr), AAX_SUCCESS);
  EXPECT_EQ(second.References(), 0);
}

TEST_F(ViewContainer, ReleasingTheEditorObjectTakesItsViewAway) {
  ASSERT_TRUE(Initialize());
  auto view = HostViewContainer::ForXWindow(mParent, &mRunLoop);
  ASSERT_EQ(mGUI->SetViewContainer(&view), AAX_SUCCESS);
  // Releasing the editor without clearing the container must still detach it from the view and the
  // loop.
  ReleaseGUI();
  EXPECT_TRUE(RunLoopEmpty());
  EXPECT_EQ(view.References(), 0);
  EXPECT_EQ(mRunLoop.References(), 0);
}

// One refused attachment: its test name, whether Initialize runs first, the container kind,
// whether a parent handle is given, and the expected error.
struct RefusedCase {
  const char* name;
  bool initialise;
  int32_t type;
  bool withParent;
  AAX_Result result;
};
// Lets GoogleTest print a case by its name instead of its raw bytes.
std::ostream& operator<<(std::ostream& out, const RefusedCase& test) {
  return out << test.name;
}

class RefusedViewContainer : public ViewContainer, public testing::WithParamInterface<RefusedCase> {};

TEST_P(RefusedViewContainer, IsNotKeptAndJoinsNoRunLoop) {
  if (GetParam().initialise) {
    ASSERT_TRUE(Initialize());
  }
  // The constructor takes the kind, a native handle or null, and the run loop.
  HostViewContainer view(GetParam().type, GetParam().withParent ? Handle(mParent) : nullptr, &mRunLoop);
  EXPECT_EQ(mGUI->SetViewContainer(&view), GetParam().result);
  EXPECT_EQ(view.References(), 0);
  EXPECT_EQ(mRunLoop.References(), 0);
  EXPECT_TRUE(RunLoopEmpty());
  EXPECT_EQ(mGUI->SetViewContainer(nullptr), AAX_SUCCESS) << "taking no view away is fine";
}

// The last argument names each instance after its case, as in
// Containers/RefusedViewContainer.NoWindow.
INSTANTIATE_TEST_SUITE_P(
    Containers, RefusedViewContainer,
    testing::Values(
        RefusedCase{"BeforeInitialize", false, AAX_eViewContainer_Type_XWindow, true, AAX_ERROR_NULL_OBJECT},
        RefusedCase{"NoWindow", true, AAX_eViewContainer_Type_XWindow, false, AAX_ERROR_NULL_OBJECT},
        RefusedCase{"OtherSystemsWindow", true, AAX_eViewContainer_Type_HWND, true,
                    AAX_ERROR_INVALID_ARGUMENT},
        RefusedCase{"NoKind", true, AAX_eViewContainer_Type_NULL, true, AAX_ERROR_INVALID_ARGUMENT}),
    [](const testing::TestParamInfo<RefusedCase>& test) { return std::string(test.param.name); });

} // namespace
} // namespace orvel_test
