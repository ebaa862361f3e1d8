// The editor opened and closed while the audio thread renders: headless on the plug-in object,
// and through the module's editor object in an X window under Xvfb with the host's run loop
// turning. The headless cycles also move every control, as a user would.
#include <gtest/gtest.h>

// After GoogleTest: Xlib's macros (None, Bool) would clash with its names.
#include <X11/Xlib.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <thread>

#include "platform/aax/AAX_IACFEffectParameters.h"
#include "platform/igraphics/IControl.h"
#include "platform/igraphics/IGraphics.h"
#include "plugin/OrvelInstance.h"
#include "plugin/RenderHarness.h"
#include "tools/orvel-host/host-side/HostRunLoop.h"
#include "tools/orvel-host/host-side/HostViewContainer.h"
#include "validation/Memory.h"
#include "validation/Validation.h"
#include "window/XvfbServer.h"

namespace orvel::validation {
namespace {

namespace ig = iplug::igraphics;

// An audio thread rendering noise into the instance until stopped; counts what is not finite.
class Renderer {
public:
  explicit Renderer(OrvelInstance& instance) : mHarness(instance, 2, 128) {
    mThread = std::thread([this] {
      uint32_t state = 1;
      while (!mStop.load(std::memory_order_acquire)) {
        for (auto& channel : mHarness.inputs)
          for (float& s : channel) {
            state = state * 1664525u + 1013904223u;
            s = static_cast<float>(state >> 8) / 8388608.0f - 1.0f;
          }
        mHarness.Render(128);
        for (const auto& channel : mHarness.outputs)
          for (const float s : channel)
            mNonFinite += !std::isfinite(s);
        mBlocks.fetch_add(1, std::memory_order_relaxed);
        // About the pace of a host's callback, so the editor's thread gets its share of a core.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      }
    });
  }
  ~Renderer() { Stop(); }
  void Stop() {
    mStop.store(true, std::memory_order_release);
    if (mThread.joinable())
      mThread.join();
  }
  int64_t Blocks() const { return mBlocks.load(); }
  int64_t NonFinite() const { return mNonFinite; }

private:
  RenderHarness mHarness;
  std::atomic<bool> mStop{false};
  std::atomic<int64_t> mBlocks{0};
  int64_t mNonFinite = 0;
  std::thread mThread;
};

// A geometry that is not the default one, so that keeping it shows.
constexpr iplug::EditorGeometry kGeometry{1025, 351, 0.5f};

TEST(Editor, HeadlessOpenCloseCyclesWhileRenderingKeepGeometryAndMemory) {
  OrvelInstance instance;
  instance.plug->SetRememberedGeometry(kGeometry);
  Renderer renderer(instance);
  const int cycles = Scaled(100);
  int64_t controlChanges = 0;
  int64_t before = 0;
  for (int cycle = 0; cycle < cycles; ++cycle) {
    if (cycle == 10)
      before = ResidentBytes();
    ig::IGraphics* graphics = instance.plug->OpenHeadless(96);
    ASSERT_NE(graphics, nullptr);
    EXPECT_EQ(graphics->GetDrawScale(), kGeometry.scale) << "cycle " << cycle;
    // Every bound control moved by the user, to random values and the ends, while blocks run.
    for (int c = 0; c < graphics->NControls(); ++c) {
      ig::IControl* control = graphics->GetControl(c);
      if (control->GetParamIdx() < 0)
        continue;
      control->SetValueFromUserInput(RandomNormalized());
      ++controlChanges;
    }
    instance.plug->CloseWindow();
    const iplug::EditorGeometry kept = instance.plug->GetEditorGeometry();
    EXPECT_EQ(kept.width, kGeometry.width);
    EXPECT_EQ(kept.height, kGeometry.height);
    EXPECT_EQ(kept.scale, kGeometry.scale);
  }
  const int64_t growth = ResidentBytes() - before;
  renderer.Stop();
  EXPECT_EQ(renderer.NonFinite(), 0);
  if (kResidentMemoryMeaningful) {
    EXPECT_LT(growth, 8 << 20) << "resident memory grew by " << growth << " bytes";
  }
  Summary("editor",
          "headless open-close cycles %d, control changes %lld, blocks rendered %lld, non-finite %lld, "
          "memory growth %lld B",
          cycles, static_cast<long long>(controlChanges), static_cast<long long>(renderer.Blocks()),
          static_cast<long long>(renderer.NonFinite()), static_cast<long long>(growth));
}

TEST(Editor, WindowedOpenCloseCyclesThroughTheModuleUnderXvfb) {
  orvel_test::XvfbServer* server = orvel_test::SharedXvfbServer();
  if (!server)
    GTEST_SKIP() << "no Xvfb";
  Display* display = XOpenDisplay(server->DisplayName().c_str());
  ASSERT_NE(display, nullptr);
  const Window parent = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1100, 400, 0, 0, 0);
  XMapWindow(display, parent);
  XSync(display, False);

  Rig rig(2, 48000.0f, 128);
  const AAX_CCreateObjectProc createGUI =
      SharedHost().RegisteredEffect().Procedure(kAAX_ProcPtrID_Create_EffectGUI);
  ASSERT_NE(createGUI, nullptr);
  std::atomic<bool> stop{false};
  std::atomic<int64_t> blocks{0};
  std::thread audio([&] {
    while (!stop.load(std::memory_order_acquire)) {
      rig.RenderOwn(128);
      blocks.fetch_add(1, std::memory_order_relaxed);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  });

  host::HostRunLoop runLoop;
  const int cycles = Scaled(100);
  int64_t before = 0;
  float width = 0.f, height = 0.f;
  {
    IACFUnknown* gui = createGUI();
    ASSERT_NE(gui, nullptr);
    gui->AddRef();
    void* found = nullptr;
    ASSERT_EQ(gui->QueryInterface(IID_AAX_IEffectGUI, &found), ACF_OK);
    auto* editor = static_cast<AAX_IACFEffectGUI*>(found);
    ASSERT_EQ(editor->Initialize(&rig.Effect()), AAX_SUCCESS);
    for (int cycle = 0; cycle < cycles; ++cycle) {
      if (cycle == 10)
        before = ResidentBytes();
      host::HostViewContainer view = host::HostViewContainer::ForXWindow(parent, &runLoop);
      ASSERT_EQ(editor->SetViewContainer(&view), AAX_SUCCESS);
      // The run loop turns: the window's events, its drawing and the framework's timers.
      for (int turn = 0; turn < 5; ++turn)
        runLoop.RunOnce(std::chrono::milliseconds(2));
      editor->GetViewSize(&width, &height);
      EXPECT_EQ(width, 1025.f);
      EXPECT_EQ(height, 351.f);
      ASSERT_EQ(editor->SetViewContainer(nullptr), AAX_SUCCESS);
      EXPECT_EQ(view.References(), 0) << "cycle " << cycle;
    }
    editor->Release();
    gui->Release();
  }
  const int64_t growth = ResidentBytes() - before;
  stop.store(true, std::memory_order_release);
  audio.join();
  EXPECT_EQ(runLoop.FdCount(), 0u);
  EXPECT_EQ(runLoop.TimerCount(), 0u);
  if (kResidentMemoryMeaningful) {
    EXPECT_LT(growth, 8 << 20) << "resident memory grew by " << growth << " bytes";
  }
  XDestroyWindow(display, parent);
  XCloseDisplay(display);
  Summary("editor", "windowed open-close cycles %d under Xvfb, blocks rendered %lld, memory growth %lld B",
          cycles, static_cast<long long>(blocks.load()), static_cast<long long>(growth));
}

} // namespace
} // namespace orvel::validation
