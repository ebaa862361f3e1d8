/*
 * Parameterised tests for IGraphics sizing on the plug-in's editor numbers, 1025 x 351 with limits
 * 512–2050 and 175–702. ResizeRule clamps the requested size and draw scale, stores them in the
 * delegate's editor geometry, and reports only a changed pixel size to the host through
 * EditorResizeFromUI. ScreenScale opens a fake window on a FakeParent of a given DPI and checks
 * the screen scale and the window size passed to the platform. Two standalone tests cover what a
 * live window does on resize and the defaults chosen when the constructor gets unusable values.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>

#include "FakePlatformWindow.h"
#include "Support.h"
#include "platform/igraphics/ICornerResizerControl.h"
#include "platform/igraphics/IGraphicsCairo.h"

namespace orvel_test {
namespace {

using iplug::igraphics::IGraphics;

// Requested size, draw scale and parent DPI, followed by the expected stored values. `told` is the
// one pixel size the host should receive, or nullopt when it should hear nothing.
struct ResizeCase {
  const char* name;
  int dpi;
  int w;
  int h;
  float scale;
  int expectedW;
  int expectedH;
  float expectedScale;
  std::optional<std::pair<int, int>> told;
};

class ResizeRule : public testing::TestWithParam<ResizeCase> {};

TEST_P(ResizeRule, LimitsStoresAndTellsTheHostOnlyANewPixelSize) {
  const ResizeCase& c = GetParam();
  TestDelegate delegate(kPluginEditor);
  IGraphics* g = delegate.OpenHeadless(c.dpi);
  ASSERT_NE(g, nullptr);
  // Cleared so that only what this Resize reports is counted.
  delegate.resizesTold.clear();

  g->Resize(c.w, c.h, c.scale);

  EXPECT_EQ(g->Width(), c.expectedW);
  EXPECT_EQ(g->Height(), c.expectedH);
  EXPECT_FLOAT_EQ(g->GetDrawScale(), c.expectedScale);
  if (c.told) {
    ASSERT_EQ(delegate.resizesTold.size(), 1u);
    EXPECT_EQ(delegate.resizesTold[0], *c.told);
  } else {
    EXPECT_TRUE(delegate.resizesTold.empty());
  }
  const iplug::EditorGeometry geometry = delegate.GetEditorGeometry();
  EXPECT_EQ(geometry.width, c.expectedW);
  EXPECT_EQ(geometry.height, c.expectedH);
  EXPECT_FLOAT_EQ(geometry.scale, c.expectedScale);
}

// The reported size is the whole part of size times draw scale, times the screen scale. At 192
// DPI: 1025*1.5=1537.5, cut to 1537, times 2 gives 3074. In SamePixelSize, 1025*1.0004 is still
// 1025, so nothing is reported even though the new scale is stored. A NaN scale keeps the current
// 1.0.
INSTANTIATE_TEST_SUITE_P(
    Cases, ResizeRule,
    testing::Values(ResizeCase{"BeyondEveryLimit", 96, 3000, 100, 4.f, 2050, 175, 2.f, std::pair{4100, 350}},
                    ResizeCase{"Unchanged", 96, 1025, 351, 1.f, 1025, 351, 1.f, std::nullopt},
                    ResizeCase{"BelowHalfScale", 96, 1025, 351, 0.1f, 1025, 351, 0.5f, std::pair{512, 175}},
                    ResizeCase{"ScaleAt192Dpi", 192, 1025, 351, 1.5f, 1025, 351, 1.5f, std::pair{3074, 1052}},
                    ResizeCase{"NaNScaleKeepsTheScale", 96, 800, 300, NAN, 800, 300, 1.f,
                               std::pair{800, 300}},
                    ResizeCase{"SamePixelSize", 96, 1025, 351, 1.0004f, 1025, 351, 1.0004f, std::nullopt}),
    [](const testing::TestParamInfo<ResizeCase>& param) { return param.param.name; });

struct DpiCase {
  const char* name;
  int dpi;
  int screenScale;
  int pixelW;
  int pixelH;
};

class ScreenScale : public testing::TestWithParam<DpiCase> {};

// The screen scale is DPI/96 cut to a whole number, but never below 1: 144 gives 1, 192 gives 2
// and a 2050 x 702 window, and 72 gives 1 rather than 0.
TEST_P(ScreenScale, IsTheWholePartOfDpiOver96AndSizesTheWindow) {
  const DpiCase& c = GetParam();
  FakeWindowLog::Get().Reset();
  TestDelegate delegate(kPluginEditor);
  FakeParent parent{c.dpi, false};
  ASSERT_NE(delegate.OpenWindow(&parent), nullptr);
  const IGraphics* g = delegate.GetUI();
  EXPECT_EQ(g->GetScreenScale(), c.screenScale);
  ASSERT_EQ(FakeWindowLog::Get().opened.size(), 1u);
  const iplug::igraphics::WindowPlacement& placement = FakeWindowLog::Get().opened[0];
  EXPECT_EQ(placement.parent, &parent);
  EXPECT_EQ(placement.x, 0);
  EXPECT_EQ(placement.y, 0);
  EXPECT_EQ(placement.pixelWidth, c.pixelW);
  EXPECT_EQ(placement.pixelHeight, c.pixelH);
  EXPECT_EQ(placement.frameRate, 60);
  EXPECT_EQ(g->WindowWidth(), c.pixelW);
  EXPECT_EQ(g->WindowHeight(), c.pixelH);
  delegate.CloseWindow();
}

INSTANTIATE_TEST_SUITE_P(Cases, ScreenScale,
                         testing::Values(DpiCase{"Dpi96", 96, 1, 1025, 351},
                                         DpiCase{"Dpi144", 144, 1, 1025, 351},
                                         DpiCase{"Dpi192", 192, 2, 2050, 702},
                                         DpiCase{"Dpi72", 72, 1, 1025, 351}),
                         [](const testing::TestParamInfo<DpiCase>& param) { return param.param.name; });

// At 192 DPI, draw scale 2 and screen scale 2 make the 300 x 150 editor a 1200 x 600 pixel window.
TEST(ResizeRule, TheWindowFollowsAndTheControlsArePlacedAgain) {
  FakeWindowLog::Get().Reset();
  TestDelegate delegate(EditorDesign(), TestLayout);
  FakeParent parent{192, false};
  delegate.OpenWindow(&parent);
  IGraphics* g = delegate.GetUI();
  FakeWindow* window = FakeWindowLog::Get().current;
  ASSERT_NE(window, nullptr);

  g->Resize(300, 150, 2.f);
  ASSERT_EQ(window->resizes.size(), 1u);
  EXPECT_EQ(window->resizes[0], std::make_pair(1200, 600));
  EXPECT_GE(window->invalidations, 1);
  EXPECT_TRUE(g->WindowNeedsRedraw());
  // The resizer's side is its size over the draw scale.
  EXPECT_EQ(g->GetCornerResizer()->GetRECT(), iplug::igraphics::IRECT(290.f, 140.f, 300.f, 150.f));
  EXPECT_EQ(delegate.layouts, 1) << "a resize runs no layout";
}

TEST(ResizeRule, ConstructionRepairsImpossibleValues) {
  TestDelegate delegate;
  // Width 0 and height -5 become 1, frame rate 0 becomes 60, and a NaN scale becomes 1. The scale
  // limits start at 0.5 and 2.
  const std::unique_ptr<IGraphics> g(iplug::igraphics::MakeGraphics(delegate, 0, -5, 0, NAN));
  EXPECT_EQ(g->Width(), 1);
  EXPECT_EQ(g->Height(), 1);
  EXPECT_EQ(g->FPS(), 60);
  EXPECT_FLOAT_EQ(g->GetDrawScale(), 1.f);
  EXPECT_FLOAT_EQ(g->GetMinScale(), 0.5f);
  EXPECT_FLOAT_EQ(g->GetMaxScale(), 2.f);
}

} // namespace
} // namespace orvel_test
