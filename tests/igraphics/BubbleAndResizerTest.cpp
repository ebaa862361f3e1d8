/*
 * Tests for the value bubble that shows over a control being dragged or wheeled, and for the
 * corner resizer that rescales the editor. The Bubble fixture opens the test layout headless at 96
 * DPI and drives it through Pointer. The Resizer fixture opens the editor in a FakeWindow under a
 * FakeParent, so cursor changes and window resizes are recorded in FakeWindowLog. Both fixtures
 * build their members in declaration order, each from the one before it.
 */
#include <gtest/gtest.h>

#include "FakePlatformWindow.h"
#include "Support.h"
#include "platform/igraphics/IBubbleControl.h"
#include "platform/igraphics/ICornerResizerControl.h"
#include "platform/iplug/IParam.h"

namespace orvel_test {
namespace {

using namespace iplug::igraphics;

class Bubble : public testing::Test {
protected:
  // Declaration order matters: g is opened from delegate, and pointer and bubble are taken from g,
  // so moving delegate below them would use it before it is built.
  TestDelegate delegate{EditorDesign(), TestLayout};
  IGraphics* g = delegate.OpenHeadless(96);
  Pointer pointer{*g};
  IBubbleControl& bubble = *g->GetBubbleControl();
};

TEST_F(Bubble, ShowsTheValueWithLabelAboveTheKnobsTopMiddle) {
  // The knob's drag range is 376 points, so a 47-point rise adds 0.125 to the normalised value;
  // from 0.5 (0 dB) that reads 3.0 dB.
  pointer.Down(157, 140);
  pointer.Move(157, 140, 157,
               140 - 47); // Output knob (110..204 x 50..144): up an eighth of the range from 0 dB
  ASSERT_FALSE(bubble.IsHidden());
  EXPECT_EQ(bubble.GetText(), "3.0 dB");
  EXPECT_EQ(bubble.GetCaller(), g->GetControl(kOutputKnob));
  const IRECT area = bubble.GetTextArea();
  EXPECT_GE(area.W(), 50.f);
  EXPECT_GE(area.H(), 20.f);
  EXPECT_FLOAT_EQ(bubble.GetRECT().MW(), 157.f) << "centred on the knob";
  EXPECT_FLOAT_EQ(bubble.GetRECT().B, 50.f) << "standing on its top edge";
  // Releasing keeps the bubble shown; only hovering off the knob hides it, as the next steps
  // check.
  pointer.Up(157, 93);
  EXPECT_FALSE(bubble.IsHidden()) << "it stays while the pointer stays";
  pointer.Hover(157, 100);
  EXPECT_FALSE(bubble.IsHidden());
  pointer.Hover(5, 145);
  EXPECT_TRUE(bubble.IsHidden()) << "leaving the knob hides it";
}

TEST_F(Bubble, GoesBelowTheAnchorWhenThereIsNoRoomAbove) {
  pointer.Wheel(125, 20, 1.f); // the selector's top edge is at 5 points
  ASSERT_FALSE(bubble.IsHidden());
  EXPECT_EQ(bubble.GetText(), "30Hz") << "a display text carries no label";
  // Its top equals the selector's top edge at 5, so it hangs downward from that edge instead of
  // standing above it.
  EXPECT_FLOAT_EQ(bubble.GetRECT().T, 5.f);
  EXPECT_FLOAT_EQ(bubble.GetRECT().MW(), 125.f);
}

TEST_F(Bubble, StaysInsideTheEditorsWidth) {
  // With the Gain knob moved to the left edge (centre x 5), a bubble centred on it would reach
  // negative x, so it is clamped to start at 0.
  g->GetControl(kGainKnob)->SetRECT(IRECT(0.f, 60.f, 10.f, 70.f));
  pointer.Wheel(5, 65, 1.f);
  EXPECT_FLOAT_EQ(bubble.GetRECT().L, 0.f);
  // One wheel unit is 0.01 of Gain's 0..10 range, shown as 0.1.
  EXPECT_EQ(bubble.GetText(), "0.1");
}

TEST_F(Bubble, FollowsTheHostsChangesToTheControlItShows) {
  // A downward wheel unit leaves Output at 0.49 normalised; its text is kept to compare after the
  // unrelated change.
  pointer.Wheel(157, 97, -1.f); // the Output knob, from 0 dB
  ASSERT_FALSE(bubble.IsHidden());
  const std::string wheeled = bubble.GetText();
  delegate.SendParameterValueFromDelegate(kGain, 0.5, true);
  EXPECT_EQ(bubble.GetText(), wheeled) << "another parameter's change";
  // The third argument marks the value as normalised: 0.75 of the range is 6.0 dB, and the bubble
  // stays on the knob and needs a redraw.
  delegate.SendParameterValueFromDelegate(kOutput, 0.75, true);
  EXPECT_FALSE(bubble.IsHidden());
  EXPECT_EQ(bubble.GetText(), "6.0 dB");
  EXPECT_FLOAT_EQ(bubble.GetRECT().MW(), 157.f);
  EXPECT_TRUE(bubble.IsDirty());
}

TEST_F(Bubble, WithoutABoundParameterTheActionShowsNothing) {
  // The background is bound to no parameter, so the action leaves the bubble hidden; a null
  // control likewise shows nothing.
  g->GetControl(kBackground)->SetActionFunction(ShowBubbleControlActionFunc);
  ShowBubbleControlActionFunc(g->GetControl(kBackground));
  EXPECT_TRUE(bubble.IsHidden());
  ShowBubbleControlActionFunc(nullptr);
  EXPECT_TRUE(bubble.IsHidden());
}

// The resizer of the plug-in's own size, in a window, so that the cursor calls show.
class Resizer : public testing::Test {
protected:
  // The log is reset before opening so current is the window this test opened; the ASSERT stops
  // the test if no window was made.
  void SetUp() override {
    FakeWindowLog::Get().Reset();
    delegate.OpenWindow(&parent);
    g = delegate.GetUI();
    window = FakeWindowLog::Get().current;
    ASSERT_NE(window, nullptr);
  }
  void TearDown() override { delegate.CloseWindow(); }
  ICornerResizerControl& resizer() { return *g->GetCornerResizer(); }

  FakeParent parent{96, false};
  TestDelegate delegate{kPluginEditor, TestLayout};
  IGraphics* g = nullptr;
  FakeWindow* window = nullptr;
};

TEST_F(Resizer, IsATriangleOfSizeOverScaleInTheCorner) {
  // At layout size 1025 x 351 and scale 1 the resizer is a 20-point square in the bottom-right
  // corner; at scale 0.5 it is 40 points, still ending at 1025, 351 because Width and Height stay
  // in points.
  EXPECT_EQ(resizer().GetRECT(), IRECT(1005.f, 331.f, 1025.f, 351.f));
  g->Resize(1025, 351, 0.5f);
  EXPECT_EQ(resizer().GetRECT(), IRECT(985.f, 311.f, 1025.f, 351.f)) << "40 points at half scale";
  // IColor(10, 0, 0, 0) is the resting colour; hovering and dragging switch it to black.
  EXPECT_EQ(resizer().CurrentColor(), IColor(10, 0, 0, 0));
}

TEST_F(Resizer, DraggingScalesByTheSmallerRatioWithinTheRange) {
  // Pixels at screen scale 1; the pointer stays in window pixels while the scale changes.
  IMouseMod mod;
  mod.L = true;
  g->OnWindowMouseDown(1020.f, 346.f, mod);
  EXPECT_EQ(resizer().CurrentColor(), COLOR_BLACK) << "the drag colour";
  // From 1020,346 to 1530,700 the x ratio is 1.5 and the y ratio about 2.02, and the smaller wins.
  // The host is told 1025 x 1.5 = 1537.5 and 351 x 1.5 = 526.5, truncated to 1537 x 526.
  g->OnWindowMouseDrag(1530.f, 700.f, 510.f, 354.f, mod);
  EXPECT_FLOAT_EQ(g->GetDrawScale(), 1.5f) << "x ratio 1.5 is smaller than y ratio 2.02";
  EXPECT_EQ(g->Width(), 1025);
  EXPECT_EQ(g->Height(), 351);
  EXPECT_EQ(delegate.resizesTold.back(), std::make_pair(1537, 526));
  g->OnWindowMouseDrag(1530.f, 700.f, 0.f, 0.f, mod);
  EXPECT_FLOAT_EQ(g->GetDrawScale(), 1.5f) << "the same pointer position keeps the scale";
  // Far beyond the corner the scale clamps at 2; near the origin it clamps at 0.5.
  g->OnWindowMouseDrag(4000.f, 4000.f, 0.f, 0.f, mod);
  EXPECT_FLOAT_EQ(g->GetDrawScale(), 2.f);
  g->OnWindowMouseDrag(100.f, 100.f, 0.f, 0.f, mod);
  EXPECT_FLOAT_EQ(g->GetDrawScale(), 0.5f);
  g->OnWindowMouseUp(100.f, 100.f, mod);
  EXPECT_FALSE(resizer().IsDragging());
  // At scale 0.5 the window becomes 512 x 175, the truncated halves of 1025 and 351.
  EXPECT_EQ(window->resizes.back(), std::make_pair(512, 175));
  EXPECT_TRUE(delegate.host.empty()) << "the resizer is bound to no parameter";
}

TEST_F(Resizer, ADoubleClickReturnsToTheLayoutsSizeAtScaleOne) {
  g->Resize(1025, 351, 1.75f);
  // At scale 1.75 window pixels are points times 1.75, so this hits the resizer at the same spot
  // as 1020,346 does at scale 1.
  const float x = 1020.f * 1.75f;
  const float y = 346.f * 1.75f;
  IMouseMod mod;
  mod.L = true;
  g->OnWindowMouseDown(x, y, mod);
  g->OnWindowMouseUp(x, y, mod);
  g->OnWindowMouseDown(x, y, mod);
  g->OnWindowMouseDblClick(x, y, mod);
  g->OnWindowMouseUp(x, y, mod);
  EXPECT_FLOAT_EQ(g->GetDrawScale(), 1.f);
  EXPECT_EQ(delegate.resizesTold.back(), std::make_pair(1025, 351));
}

TEST_F(Resizer, HoverShowsTheDiagonalCursorAndLeavingRestoresThePreviousOne) {
  g->SetMouseCursor(ECursor::kArrow);
  // Cleared after setting kArrow, so only the resizer's own cursor calls are recorded.
  window->cursors.clear();
  // The first hover enters the resizer and sets the diagonal cursor, the second stays inside and
  // adds no call, and the third leaves and restores kArrow, giving exactly two entries.
  g->OnWindowMouseOver(1020.f, 346.f, IMouseMod());
  EXPECT_EQ(resizer().CurrentColor(), COLOR_BLACK) << "the mouse-over colour";
  g->OnWindowMouseOver(1022.f, 348.f, IMouseMod());
  g->OnWindowMouseOver(500.f, 100.f, IMouseMod());
  EXPECT_EQ(window->cursors, (std::vector<ECursor>{ECursor::kSizeNWSE, ECursor::kArrow}));
  EXPECT_EQ(resizer().CurrentColor(), IColor(10, 0, 0, 0));
}

TEST_F(Resizer, OnlyTheFirstResizerIsKept) {
  ICornerResizerControl* first = g->GetCornerResizer();
  // A second attach with other colours and size is ignored: the same object stays and keeps its
  // resting colour.
  g->AttachCornerResizer(EUIResizerMode::Scale, false, COLOR_WHITE, COLOR_WHITE, COLOR_WHITE, 50.f);
  EXPECT_EQ(g->GetCornerResizer(), first);
  EXPECT_EQ(resizer().CurrentColor(), IColor(10, 0, 0, 0));
}

} // namespace
} // namespace orvel_test
