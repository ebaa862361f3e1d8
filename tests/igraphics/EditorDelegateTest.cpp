/*
 * Tests for the editor delegate's lifecycle: opening into a window or headless, laying out,
 * telling the host the view size, closing and reopening, and the geometry remembered between
 * openings. FakeParent gives a parent with a DPI and touch readiness, and FakeWindowLog records
 * each window opened and closed. The EditorOpening fixture resets that log before each test.
 * TestDelegate counts layouts and graphics made and records host calls, so the tests check how
 * many times each step ran.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <thread>

#include "FakePlatformWindow.h"
#include "Support.h"
#include "platform/igraphics/IBubbleControl.h"
#include "platform/igraphics/ICornerResizerControl.h"
#include "platform/iplug/IParam.h"

namespace orvel_test {
namespace {

using namespace iplug::igraphics;
using iplug::EditorGeometry;

class EditorOpening : public testing::Test {
protected:
  void SetUp() override { FakeWindowLog::Get().Reset(); }
  FakeParent parent{96, false};
  TestDelegate delegate{kPluginEditor, TestLayout};
};

void ExpectGeometry(const EditorGeometry& g, int w, int h, float scale) {
  EXPECT_EQ(g.width, w);
  EXPECT_EQ(g.height, h);
  EXPECT_FLOAT_EQ(g.scale, scale);
}

struct RememberedCase {
  const char* name;
  EditorGeometry remembered;
  int w;
  int h;
  float scale;
};

class RememberedGeometry : public testing::TestWithParam<RememberedCase> {};

// A remembered width, height and scale replace the layout's 1025 x 351 at scale 1 only when none
// of them is zero; either way the layout runs once.
TEST_P(RememberedGeometry, IsAppliedOnlyWhenAllThreeAreNonZero) {
  const RememberedCase& c = GetParam();
  TestDelegate delegate(kPluginEditor, TestLayout);
  delegate.SetRememberedGeometry(c.remembered);
  IGraphics* g = delegate.OpenHeadless(96);
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(g->Width(), c.w);
  EXPECT_EQ(g->Height(), c.h);
  EXPECT_FLOAT_EQ(g->GetDrawScale(), c.scale);
  EXPECT_EQ(delegate.layouts, 1);
}

// BeyondTheLimits: width 3000 clamps to 2050 (twice 1025), height 100 to 175 (half of 351,
// truncated) and scale 4 to 2. NaN is not zero, so the size applies, but the scale falls back to
// 1.
INSTANTIATE_TEST_SUITE_P(
    Cases, RememberedGeometry,
    testing::Values(RememberedCase{"AllZero", {0, 0, 0.f}, 1025, 351, 1.f},
                    RememberedCase{"BeyondTheLimits", {3000, 100, 4.f}, 2050, 175, 2.f},
                    RememberedCase{"ZeroScale", {1025, 351, 0.f}, 1025, 351, 1.f},
                    RememberedCase{"ZeroWidth", {0, 400, 1.5f}, 1025, 351, 1.f},
                    RememberedCase{"NaNScaleCountsAsNonZero", {800, 300, NAN}, 800, 300, 1.f},
                    RememberedCase{"Scaled", {1025, 351, 1.5f}, 1025, 351, 1.5f}),
    [](const testing::TestParamInfo<RememberedCase>& param) { return param.param.name; });

TEST_F(EditorOpening, OpensAWindowLaysOutOnceAndShowsEveryValue) {
  // Output is set to a plain 6 dB before opening; the knob then shows 0.75, so the values are
  // pushed at layout.
  delegate.GetParam(kOutput)->Set(6.0);
  void* handle = delegate.OpenWindow(&parent);
  ASSERT_NE(handle, nullptr);
  FakeWindow* window = FakeWindowLog::Get().current;
  EXPECT_EQ(handle, window->NativeHandle());
  IGraphics* g = delegate.GetUI();
  // The window's client is the graphics object itself.
  EXPECT_EQ(&window->client, g);
  EXPECT_EQ(delegate.layouts, 1);
  EXPECT_EQ(g->NControls(), 6);
  EXPECT_DOUBLE_EQ(g->GetControl(kOutputKnob)->GetValue(), 0.75);
  EXPECT_TRUE(g->WindowNeedsRedraw());
  EXPECT_EQ(window->touchRegistrations, 0) << "no touch device";
}

TEST_F(EditorOpening, TellsTheHostsViewTheWindowsPixelSizeAtEveryOpening) {
  const struct {
    int dpi;
    std::pair<int, int> told;
  } cases[] = {{96, {1025, 351}}, {144, {1025, 351}}, {192, {2050, 702}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.dpi);
    TestDelegate fresh(kPluginEditor, TestLayout);
    FakeParent screen{c.dpi, false};
    fresh.OpenWindow(&screen);
    EXPECT_EQ(fresh.resizesTold, (std::vector<std::pair<int, int>>{c.told}));
    fresh.CloseWindow();
  }
}

TEST_F(EditorOpening, AWindowGoneFromUnderAPressEndsTheHostsGesture) {
  delegate.OpenWindow(&parent);
  FakeWindow* window = FakeWindowLog::Get().current;
  IGraphics* g = delegate.GetUI();
  Pointer pointer{*g};
  pointer.Down(50, 80);
  pointer.Move(50, 80, 50, 70);
  ASSERT_EQ(delegate.host.front(), "begin 0");
  // A system close during a drag ends the open gesture, and the later moves and the release send
  // nothing.
  window->client.OnWindowClosedBySystem();
  EXPECT_EQ(delegate.host.back(), "end 0");
  const size_t told = delegate.host.size();
  pointer.Move(50, 70, 50, 60);
  pointer.Up(50, 60);
  EXPECT_EQ(delegate.host.size(), told) << "the press ended with the window";
}

TEST_F(EditorOpening, TouchInputIsRegisteredWhenTheLayoutAsksAndTheDeviceIsReady) {
  parent.touchReady = true;
  delegate.OpenWindow(&parent);
  EXPECT_TRUE(delegate.GetUI()->MultiTouchEnabled());
  EXPECT_EQ(FakeWindowLog::Get().current->touchRegistrations, 1);
  // A headless editor reports no multitouch support.
  EXPECT_FALSE(TestDelegate(kPluginEditor, TestLayout).OpenHeadless(96)->PlatformSupportsMultiTouch())
      << "headless there is no touch device";
}

TEST_F(EditorOpening, OpeningAgainKeepsTheGraphicsAndRecreatesTheWindowWhereTheOldOneWas) {
  delegate.OpenWindow(&parent);
  IGraphics* g = delegate.GetUI();
  g->Resize(1025, 351, 1.5f);
  // The window position is changed through the log, so the reopened window can be checked to
  // appear at the same place.
  FakeWindowLog::Get().current->x = 30;
  FakeWindowLog::Get().current->y = 40;
  FakeParent other{192, false};

  // Reopening under another parent closes the old window and opens a new one; the graphics object
  // is kept, but the layout runs again.
  ASSERT_NE(delegate.OpenWindow(&other), nullptr);
  EXPECT_EQ(delegate.GetUI(), g);
  EXPECT_EQ(delegate.graphicsMade, 1);
  EXPECT_EQ(delegate.layouts, 2) << "one layout per opening";
  const FakeWindowLog& log = FakeWindowLog::Get();
  ASSERT_EQ(log.opened.size(), 2u);
  EXPECT_EQ(log.closed, 1);
  EXPECT_EQ(log.opened[1].parent, &other);
  EXPECT_EQ(log.opened[1].x, 30);
  EXPECT_EQ(log.opened[1].y, 40);
  // 1025 x 351 at draw scale 1.5 gives 1537 x 526 after truncation.
  EXPECT_EQ(log.opened[1].pixelWidth, 1537);
  EXPECT_EQ(log.opened[1].pixelHeight, 526);
  // The screen scale now comes from the new parent's 192 DPI.
  EXPECT_EQ(g->GetScreenScale(), 2);
  EXPECT_EQ(g->NControls(), 6) << "one background and the five controls";
  EXPECT_NE(g->GetBubbleControl(), nullptr);
  EXPECT_NE(g->GetCornerResizer(), nullptr);
}

TEST_F(EditorOpening, ClosingRemembersTheGeometryAndTheNextOpeningUsesIt) {
  delegate.OpenWindow(&parent);
  delegate.GetUI()->Resize(1025, 351, 1.5f);
  ExpectGeometry(delegate.GetEditorGeometry(), 1025, 351, 1.5f);
  // Closing destroys the graphics but keeps the geometry, which GetEditorGeometry still reports;
  // the next opening makes new graphics at scale 1.5.
  delegate.CloseWindow();
  EXPECT_EQ(delegate.GetUI(), nullptr);
  EXPECT_EQ(FakeWindowLog::Get().closed, 1);
  ExpectGeometry(delegate.GetRememberedGeometry(), 1025, 351, 1.5f);
  ExpectGeometry(delegate.GetEditorGeometry(), 1025, 351, 1.5f);

  delegate.OpenWindow(&parent);
  EXPECT_EQ(delegate.graphicsMade, 2);
  EXPECT_FLOAT_EQ(delegate.GetUI()->GetDrawScale(), 1.5f);
  EXPECT_EQ(FakeWindowLog::Get().opened.back().pixelWidth, 1537);
  delegate.CloseWindow();
  delegate.CloseWindow();
  EXPECT_EQ(FakeWindowLog::Get().closed, 2) << "closing a closed editor does nothing";
}

// Ending the gesture that is open at closing calls the host, and this host closes the view then.
class ClosingHost : public TestDelegate {
public:
  using TestDelegate::TestDelegate;
  int nestedClosings = 0;

protected:
  // Closes the window from inside the host call that ending a gesture makes, so CloseWindow runs
  // while another CloseWindow is under way.
  void EndInformHostOfParamChange(int paramIdx) override {
    TestDelegate::EndInformHostOfParamChange(paramIdx);
    ++nestedClosings;
    CloseWindow();
  }
};

TEST_F(EditorOpening, AClosingUnderWayIgnoresAnotherClosing) {
  ClosingHost host(kPluginEditor, TestLayout);
  Pointer{*host.OpenHeadless(96)}.Down(50, 80);
  // The outer close ends the gesture, which runs the nested close once; the outer close still
  // finishes and remembers the geometry.
  host.CloseWindow();
  EXPECT_EQ(host.nestedClosings, 1);
  EXPECT_EQ(host.GetUI(), nullptr);
  EXPECT_EQ(host.host, (std::vector<std::string>{"begin 0", "end 0"})) << "an open gesture ends at closing";
  EXPECT_EQ(host.GetRememberedGeometry().width, 1025);
}

TEST_F(EditorOpening, WithoutAMakeGraphicsFunctionNothingOpens) {
  // With no factory, neither opening makes graphics or a window, and closing leaves the remembered
  // geometry at zero.
  delegate.mMakeGraphicsFunc = nullptr;
  EXPECT_EQ(delegate.OpenWindow(&parent), nullptr);
  EXPECT_EQ(delegate.OpenHeadless(96), nullptr);
  EXPECT_TRUE(FakeWindowLog::Get().opened.empty());
  delegate.CloseWindow();
  ExpectGeometry(delegate.GetRememberedGeometry(), 0, 0, 0.f);
}

TEST_F(EditorOpening, AParentThatIsNoWindowGivesNoHandleAndNoControls) {
  // Stderr is captured to check the message printed for a missing parent.
  testing::internal::CaptureStderr();
  EXPECT_EQ(delegate.OpenWindow(nullptr), nullptr);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("no editor window"), std::string::npos);
  // The graphics are made but not opened, and the layout never runs.
  ASSERT_NE(delegate.GetUI(), nullptr);
  EXPECT_FALSE(delegate.GetUI()->IsOpen());
  EXPECT_EQ(delegate.GetUI()->NControls(), 0);
  EXPECT_EQ(delegate.layouts, 0);
  EXPECT_NE(delegate.OpenWindow(&parent), nullptr) << "a later opening still works";
}

TEST_F(EditorOpening, ValuesFromTheDelegateWithoutAnEditorAreDropped) {
  delegate.SendParameterValueFromDelegate(kGain, 5.0, false);
  // With no editor open, a value and a state restore are dropped and no editor is made.
  delegate.OnRestoreState();
  EXPECT_EQ(delegate.GetUI(), nullptr);
}

TEST_F(EditorOpening, TheGeometryCanBeReadFromAnotherThreadWhileTheEditorResizesAndCloses) {
  IGraphics* g = delegate.OpenHeadless(96);
  // The reader polls the geometry while the main thread resizes; each read must pair width 1000
  // with scale 1.25, and any other width with a scale other than 1.25, never a mix of two writes.
  std::thread reader([this] {
    for (int i = 0; i < 2000; ++i) {
      const EditorGeometry geometry = delegate.GetEditorGeometry();
      // Whole geometries only: every write below keeps width and scale in step.
      if (geometry.width != 0) {
        EXPECT_EQ(geometry.width == 1000, geometry.scale == 1.25f) << geometry.width << " " << geometry.scale;
      }
    }
  });
  for (int i = 0; i < 200; ++i)
    g->Resize(i % 2 ? 1000 : 900, 351, i % 2 ? 1.25f : 1.5f);
  // Closing during the reads checks that the geometry stays readable as the editor goes away.
  delegate.CloseWindow();
  reader.join();
}

} // namespace
} // namespace orvel_test
