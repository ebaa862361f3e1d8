/*
 * Tests for how the test layout's controls answer drags, the wheel, clicks, double clicks and
 * hover, and for what each interaction reports to the host. The Controls fixture opens the layout
 * headless at 96 DPI and drives it with Pointer. delegate.host records each host call as "begin",
 * "set" with the parameter index and a normalised value to three decimals, or "end". Two free
 * tests check the frame-choice rule and the switch-stepping rule without an editor.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "FakePlatformWindow.h"
#include "Support.h"
#include "platform/igraphics/IBitmapControls.h"
#include "platform/igraphics/IBubbleControl.h"
#include "platform/igraphics/ICornerResizerControl.h"
#include "platform/iplug/IParam.h"

namespace orvel_test {
namespace {

using namespace iplug::igraphics;
using Strings = std::vector<std::string>;

// The test layout, headless at 96 DPI.
class Controls : public testing::Test {
protected:
  IControl& Control(int idx) { return *g->GetControl(idx); }
  // The parameter's plain value, unlike Control(...).GetValue(), which is normalised.
  double Value(int param) { return delegate.GetParam(param)->Value(); }

  TestDelegate delegate{EditorDesign(), TestLayout};
  IGraphics* g = delegate.OpenHeadless(96);
  Pointer pointer{*g};
};

TEST(FrameRule, PicksTheNearestFrameWithinOneToN) {
  struct Case {
    double v;
    int n;
    int frame;
  };
  // The frame is the nearest of 1..n. For v = 1/3 and n = 4, 1/3 x 3 = 1 gives frame 2; 0.5 of 2
  // gives frame 2; values above 1 give n; negative values and NaN give 1.
  for (const Case& c : {Case{0.0, 61, 1}, Case{1.0, 61, 61}, Case{0.5, 61, 31}, Case{1.0 / 3.0, 4, 2},
                        Case{2.0 / 3.0, 4, 3}, Case{0.49, 2, 1}, Case{0.5, 2, 2}, Case{1.7, 4, 4},
                        Case{-1.0, 4, 1}, Case{NAN, 4, 1}, Case{0.9, 1, 1}})
    EXPECT_EQ(FrameForValue(c.v, c.n), c.frame) << c.v << " of " << c.n;
}

TEST_F(Controls, TheLayoutGivesTheListInOrderAndPushesTheValues) {
  // NControls counts the background and five controls; the resizer and the bubble are reached
  // through their own getters.
  ASSERT_EQ(g->NControls(), 6);
  EXPECT_EQ(Control(kBackground).GetRECT(), IRECT(0.f, 0.f, 300.f, 150.f));
  EXPECT_EQ(Control(kGainKnob).GetRECT(), IRECT(10.f, 40.f, 104.f, 134.f))
      << "94 x 94 points from 188-pixel frames";
  EXPECT_EQ(Control(kFreqKnob).GetRECT(), IRECT(110.f, 5.f, 140.f, 35.f));
  EXPECT_NE(g->GetCornerResizer(), nullptr);
  EXPECT_NE(g->GetBubbleControl(), nullptr);
  // Each control shows its parameter's default at opening: Bypass at 1, Output at mid range and
  // Gain at 0.
  EXPECT_DOUBLE_EQ(Control(kBypassSwitchA).GetValue(), 1.0) << "Bypass defaults to 1";
  EXPECT_DOUBLE_EQ(Control(kOutputKnob).GetValue(), 0.5);
  EXPECT_DOUBLE_EQ(Control(kGainKnob).GetValue(), 0.0);
}

TEST_F(Controls, ADragOfTheKnobsHeightTimesTheGearingCoversTheRange) {
  // The Gain knob is 94 points high, and a drag of 376 points (four times that) covers 0 to 1, so
  // Gain reaches its plain maximum of 10.
  pointer.Down(50, 130);
  pointer.Move(50, 130, 50, 130 - 376);
  EXPECT_NEAR(Control(kGainKnob).GetValue(), 1.0, 1e-9);
  EXPECT_NEAR(Value(kGain), 10.0, 1e-9);
  // Dragging further clamps at 1; the cursor stays hidden for the whole drag and returns on
  // release.
  pointer.Move(50, -246, 50, -300);
  EXPECT_DOUBLE_EQ(Control(kGainKnob).GetValue(), 1.0) << "and no further";
  EXPECT_TRUE(g->IsMouseCursorHidden());
  pointer.Up(50, -300);
  EXPECT_FALSE(g->IsMouseCursorHidden());
}

TEST_F(Controls, ShiftOrCtrlMakeTheDragTenTimesFiner) {
  for (const bool shift : {true, false}) {
    // Both the parameter and the control are reset so each pass starts from 0.
    delegate.GetParam(kGain)->Set(0.0);
    g->SetControlValueFromDelegate(kGain, 0.0);
    IMouseMod mod;
    mod.S = shift;
    mod.C = !shift;
    pointer.Down(50, 130, mod);
    pointer.Move(50, 130, 50, 130 - 376, mod);
    pointer.Up(50, 130 - 376, mod);
    // The same 376-point drag that covers the whole range moves only a tenth of it with Shift or
    // Ctrl held.
    EXPECT_NEAR(Control(kGainKnob).GetValue(), 0.1, 1e-9);
  }
}

TEST_F(Controls, DraggingAtTwiceTheScaleMovesByPoints) {
  g->Resize(300, 150, 2.f);
  pointer.Down(50, 130);
  // After resizing to scale 2, a 188-point drag is half of 376, giving 0.5, so the drag is
  // measured in points rather than window pixels.
  pointer.Move(50, 130, 50, 130 - 188);
  pointer.Up(50, 130 - 188);
  EXPECT_NEAR(Control(kGainKnob).GetValue(), 0.5, 1e-6);
}

TEST_F(Controls, ASteppedKnobShowsAndSendsOnlyItsSteps) {
  // 30 points high, gearing 2: the whole range is 60 points; a step is a third of it.
  std::vector<double> seen;
  g->GetControl(kFreqKnob)->SetActionFunction([&seen](IControl* c) { seen.push_back(c->GetValue()); });
  pointer.Down(125, 30);
  pointer.Move(125, 30, 125, 21); // 0.15 of the range: still the first step
  EXPECT_DOUBLE_EQ(Value(kFreq), 0.0);
  // 9 points is 0.15 of the 60-point range, still below the half step of 1/6; 11 points is about
  // 0.18 and snaps to step 1.
  pointer.Move(125, 21, 125, 19); // past 1/6
  EXPECT_DOUBLE_EQ(Value(kFreq), 1.0);
  pointer.Move(125, 19, 125, -60);
  pointer.Up(125, -60);
  EXPECT_DOUBLE_EQ(Value(kFreq), 3.0);
  // The action runs once per new step, not on every move, so the three step changes give three
  // values.
  EXPECT_EQ(seen, (std::vector<double>{1.0 / 3.0, 2.0 / 3.0, 1.0})) << "one change per step";
}

TEST_F(Controls, TheWheelNudgesByHundredthsOrThousandthsAndSelectorsByOneStep) {
  // A wheel unit is 0.01, or 0.001 with Shift: 3 units give 0.03, one fine unit down gives 0.029,
  // and a large downward delta clamps at 0.
  pointer.Wheel(50, 80, 3.f);
  EXPECT_NEAR(Control(kGainKnob).GetValue(), 0.03, 1e-9);
  IMouseMod fine;
  fine.S = true;
  pointer.Wheel(50, 80, -1.f, fine);
  EXPECT_NEAR(Control(kGainKnob).GetValue(), 0.029, 1e-9);
  pointer.Wheel(50, 80, -100.f);
  EXPECT_DOUBLE_EQ(Control(kGainKnob).GetValue(), 0.0);

  pointer.Wheel(125, 20, 0.2f);
  EXPECT_DOUBLE_EQ(Value(kFreq), 1.0) << "any upward event is one step";
  pointer.Wheel(125, 20, 5.f);
  EXPECT_DOUBLE_EQ(Value(kFreq), 2.0);
  // Three steps down from 2 go to 1, then 0, and the third stays clamped at 0.
  pointer.Wheel(125, 20, -1.f);
  pointer.Wheel(125, 20, -1.f);
  pointer.Wheel(125, 20, -1.f);
  EXPECT_DOUBLE_EQ(Value(kFreq), 0.0);
}

TEST_F(Controls, EachWheelEventIsOneHostGesture) {
  pointer.Wheel(50, 80, 1.f);
  // Even a single wheel event is wrapped in its own begin and end.
  EXPECT_EQ(delegate.host, (Strings{"begin 0", "set 0 0.010", "end 0"}));
}

TEST_F(Controls, ASwitchStepsAndWrapsAndItsTwinFollows) {
  // Switch A at 170,20 and switch B at 210,20 share the Bypass parameter, so clicking either one
  // updates both.
  pointer.Click(170, 20);
  EXPECT_DOUBLE_EQ(Value(kBypass), 0.0) << "1 wraps to 0";
  EXPECT_DOUBLE_EQ(Control(kBypassSwitchB).GetValue(), 0.0);
  pointer.Click(210, 20);
  EXPECT_DOUBLE_EQ(Value(kBypass), 1.0);
  EXPECT_DOUBLE_EQ(Control(kBypassSwitchA).GetValue(), 1.0);
  EXPECT_TRUE(g->GetBubbleControl()->IsHidden()) << "switches without the bubble action";
  EXPECT_EQ(delegate.host, (Strings{"begin 2", "set 2 0.000", "end 2", "begin 2", "set 2 1.000", "end 2"}));
}

TEST_F(Controls, ADoubleClickOnASwitchIsOneMorePress) {
  pointer.DoubleClick(170, 20);
  // Press (1 -> 0), press (0 -> 1), double click (1 -> 0).
  EXPECT_DOUBLE_EQ(Value(kBypass), 0.0);
  // The second press opens a gesture that the double click joins before the release, so two sets
  // fall between one begin and one end.
  EXPECT_EQ(delegate.host,
            (Strings{"begin 2", "set 2 0.000", "end 2", "begin 2", "set 2 1.000", "set 2 0.000", "end 2"}));
}

TEST(SwitchControl, StepsByOneOverNMinusOneAndWrapsAboveOne) {
  struct Case {
    int states;
    std::vector<double> values;
  };
  // Each press adds 1/(n-1) and wraps to 0 after 1: with 3 states the values go 0.5, 1, 0, 0.5.
  // With one or zero states each press toggles between 1 and 0.
  for (const Case& c : {Case{3, {0.5, 1.0, 0.0, 0.5}}, Case{4, {1.0 / 3.0, 2.0 / 3.0, 1.0, 0.0}},
                        Case{1, {1.0, 0.0, 1.0}}, Case{0, {1.0, 0.0}}}) {
    // A minimal subclass with an empty Draw, so the base class's stepping can run without
    // graphics.
    struct Switch : ISwitchControlBase {
      using ISwitchControlBase::ISwitchControlBase;
      void Draw(IGraphics&) override {}
    } control(IRECT(0, 0, 10, 10), kNoParameter, c.states);
    for (const double expected : c.values) {
      control.OnMouseDown(1, 1, IMouseMod());
      EXPECT_NEAR(control.GetValue(), expected, 1e-12) << c.states << " states";
    }
  }
}

TEST_F(Controls, AGestureSpansPressToReleaseWithEveryValueInBetween) {
  pointer.Down(50, 130);
  EXPECT_EQ(delegate.host, (Strings{"begin 0"}));
  // 94 points is a quarter of 376, so the last value sent before end is 0.250.
  pointer.Move(50, 130, 50, 130 - 94);
  pointer.Up(50, 130 - 94);
  ASSERT_GE(delegate.host.size(), 3u);
  EXPECT_EQ(delegate.host.front(), "begin 0");
  EXPECT_EQ(delegate.host[delegate.host.size() - 2], "set 0 0.250");
  EXPECT_EQ(delegate.host.back(), "end 0");
  EXPECT_EQ(std::count(delegate.host.begin(), delegate.host.end(), "begin 0"), 1);
  // Each value reached the plug-in's change handler too.
  EXPECT_EQ(delegate.changes.size(), delegate.host.size() - 2);
}

TEST_F(Controls, ADragSendsAValueOnlyOnceEvenWhenTheHostsEchoDiffersInTheLastBits) {
  pointer.Down(50, 130);
  pointer.Move(50, 130, 50, 130 - 47);
  const size_t sent = delegate.host.size();
  // An echo one unit in the last place above the value just sent.
  const double echo = std::nextafter(Control(kGainKnob).GetValue(), 1.0);
  g->SetControlValueFromDelegate(kGain, echo);
  pointer.Move(50, 130 - 47, 60, 130 - 47); // sideways on an upright knob: no change
  EXPECT_EQ(delegate.host.size(), sent);
  EXPECT_DOUBLE_EQ(Control(kGainKnob).GetValue(), echo);
  // A one-point rise changes the value enough to send exactly one more set.
  pointer.Move(60, 130 - 47, 60, 130 - 48);
  EXPECT_EQ(delegate.host.size(), sent + 1) << "a real movement still sends";
}

TEST_F(Controls, APressClaimedByTheHostNeverReachesTheControl) {
  // With claimPresses set, the delegate takes the press, so the switch and the host log stay
  // untouched.
  delegate.claimPresses = true;
  pointer.Click(170, 20);
  EXPECT_DOUBLE_EQ(Value(kBypass), 1.0);
  EXPECT_TRUE(delegate.host.empty());
  delegate.claimPresses = false;
  pointer.Click(5, 5); // background: bound to nothing, never offered
  EXPECT_TRUE(delegate.host.empty());
}

TEST_F(Controls, ValuesFromTheDelegateReachEveryBoundControlAndNothingElse) {
  // The boolean says whether the value is normalised; false means plain, so -6 dB on Output
  // becomes 0.25.
  delegate.SendParameterValueFromDelegate(kBypass, 0.0, false);
  EXPECT_DOUBLE_EQ(Control(kBypassSwitchA).GetValue(), 0.0);
  EXPECT_DOUBLE_EQ(Control(kBypassSwitchB).GetValue(), 0.0);
  delegate.SendParameterValueFromDelegate(kOutput, -6.0, false);
  EXPECT_DOUBLE_EQ(Control(kOutputKnob).GetValue(), 0.25) << "plain values are normalised";
  delegate.SendParameterValueFromDelegate(kFreq, 0.75, true);
  EXPECT_DOUBLE_EQ(Control(kFreqKnob).GetValue(), 0.75);
  // An unknown parameter index is ignored.
  delegate.SendParameterValueFromDelegate(99, 1.0, true);
  EXPECT_TRUE(delegate.host.empty()) << "nothing goes back to the host";
  EXPECT_DOUBLE_EQ(Value(kBypass), 1.0) << "the parameter itself is not the editor's to set";
}

TEST_F(Controls, HoverReachesControlsOnlyWithMouseOverOn) {
  pointer.Hover(50, 80);
  EXPECT_TRUE(Control(kGainKnob).GetMouseIsOver());
  pointer.Hover(170, 20);
  EXPECT_FALSE(Control(kGainKnob).GetMouseIsOver());
  EXPECT_TRUE(Control(kBypassSwitchA).GetMouseIsOver());
  g->OnWindowMouseOut();
  EXPECT_FALSE(Control(kBypassSwitchA).GetMouseIsOver());

  // With mouse-over switched off, ordinary controls get no hover, but the resizer still does.
  g->EnableMouseOver(false);
  pointer.Hover(50, 80);
  EXPECT_FALSE(Control(kGainKnob).GetMouseIsOver());
  pointer.Hover(295, 145);
  EXPECT_TRUE(g->GetCornerResizer()->GetMouseIsOver()) << "the resizer hovers in any case";
}

} // namespace
} // namespace orvel_test
