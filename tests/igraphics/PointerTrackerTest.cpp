// The pointer bookkeeping that the X11 and the Win32 windows share.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/igraphics/PointerTracker.h"

namespace orvel_test {
namespace {

using iplug::igraphics::IMouseMod;
using iplug::igraphics::PointerTracker;
using Button = PointerTracker::Button;

// Turns each mouse callback into a line "what x,y", with coordinates cut to whole numbers, so a
// test can compare the whole sequence at once. Out, wheel, key and draw callbacks are deliberately
// left unrecorded.
class Recorder final : public iplug::igraphics::IWindowClient {
public:
  void OnWindowMouseDown(float x, float y, const IMouseMod&) override { Add("down", x, y); }
  void OnWindowMouseUp(float x, float y, const IMouseMod&) override { Add("up", x, y); }
  void OnWindowMouseDrag(float x, float y, float dX, float dY, const IMouseMod&) override {
    Add("drag", x, y);
    // Drags also record their delta, for example "drag 25,28 by 5,-2".
    events.back() +=
        " by " + std::to_string(static_cast<int>(dX)) + "," + std::to_string(static_cast<int>(dY));
  }
  void OnWindowMouseOver(float x, float y, const IMouseMod&) override { Add("over", x, y); }
  void OnWindowMouseOut() override {}
  void OnWindowMouseDblClick(float x, float y, const IMouseMod&) override { Add("double", x, y); }
  void OnWindowMouseWheel(float, float, const IMouseMod&, float) override {}
  bool OnWindowKeyDown(const iplug::igraphics::IKeyPress&) override { return false; }
  bool WindowNeedsRedraw() override { return false; }
  void DrawWindow(iplug::igraphics::WindowDrawContext*) override {}

  void Add(const char* what, float x, float y) {
    events.push_back(std::string(what) + " " + std::to_string(static_cast<int>(x)) + "," +
                     std::to_string(static_cast<int>(y)));
  }
  std::vector<std::string> events;
};

// One pair of presses: the second press's button and x position, the two timestamps, and whether a
// double click should follow.
struct PairCase {
  const char* name;
  Button second;
  float secondX;
  uint32_t firstTime;
  uint32_t secondTime;
  bool doubleClick;
};

class PointerTrackerPair : public testing::TestWithParam<PairCase> {};

TEST_P(PointerTrackerPair, MakesADoubleClickOfTwoLeftPressesSoonAndNear) {
  const PairCase& c = GetParam();
  Recorder client;
  // The cases below show what the two numbers do: a second press 400 ticks later still pairs and
  // one 401 ticks later does not; a press 4 units away pairs and one 5 away does not.
  PointerTracker tracker(400, 4);
  tracker.Press(client, Button::Left, 50, 60, {.L = true}, c.firstTime);
  // The modifier reports L only when the second press really is a left press.
  tracker.Press(client, c.second, c.secondX, 60, {.L = c.second == Button::Left}, c.secondTime);
  const std::string second = std::to_string(static_cast<int>(c.secondX)) + ",60";
  std::vector<std::string> expected{"down 50,60", "down " + second};
  if (c.doubleClick)
    expected.push_back("double " + second);
  EXPECT_EQ(client.events, expected);
}

// AcrossTheClocksWrap goes from 0xFFFFFF00 to 0x10, which is 272 ticks under unsigned wraparound
// and so within 400. TooFar moves 5 units, one more than the limit of 4.
INSTANTIATE_TEST_SUITE_P(Pairs, PointerTrackerPair,
                         testing::Values(PairCase{"SoonAndNear", Button::Left, 54, 1000, 1400, true},
                                         PairCase{"TooFar", Button::Left, 55, 1000, 1000, false},
                                         PairCase{"TooLate", Button::Left, 50, 1000, 1401, false},
                                         PairCase{"AcrossTheClocksWrap", Button::Left, 50, 0xFFFFFF00u,
                                                  0x00000010u, true},
                                         PairCase{"ARightPress", Button::Right, 50, 1000, 1001, false}),
                         [](const testing::TestParamInfo<PairCase>& c) { return std::string(c.param.name); });

// The first two left presses make a double click. The third, 50 ticks later, only starts a new
// pair, because a completed pair is not reused. The right press at 210 does not break that pair,
// so the left press at 220 pairs with the one at 200 and doubles.
TEST(PointerTracker, APressAfterADoubleClickStartsANewPairAndARightPressLeavesAPairAlone) {
  Recorder client;
  PointerTracker tracker(400, 4);
  tracker.Press(client, Button::Left, 10, 10, {.L = true}, 100);
  tracker.Press(client, Button::Left, 10, 10, {.L = true}, 150);
  tracker.Press(client, Button::Left, 10, 10, {.L = true}, 200);
  tracker.Press(client, Button::Right, 10, 10, {.R = true}, 210);
  tracker.Press(client, Button::Left, 10, 10, {.L = true}, 220);
  EXPECT_EQ(client.events, (std::vector<std::string>{"down 10,10", "down 10,10", "double 10,10", "down 10,10",
                                                     "down 10,10", "down 10,10", "double 10,10"}));
}

// With no button held, Enter and Move report hovering. After a press, each move is a drag measured
// from the last position: 25-20=5 and 28-30=-2. Holding only R still counts as dragging, which
// gives 26-25=1.
TEST(PointerTracker, MovesAreDragsFromTheLastPlaceWhileAButtonIsHeldElseHovering) {
  Recorder client;
  PointerTracker tracker(400, 4);
  tracker.Enter(client, 5, 5, {});
  tracker.Move(client, 7, 9, {});
  tracker.Press(client, Button::Left, 20, 30, {.L = true}, 0);
  tracker.Move(client, 25, 28, {.L = true});
  tracker.Move(client, 26, 28, {.R = true});
  EXPECT_EQ(client.events, (std::vector<std::string>{"over 5,5", "over 7,9", "down 20,30",
                                                     "drag 25,28 by 5,-2", "drag 26,28 by 1,0"}));
}

// While Hold is on, Move returns true after each drag, asking the caller to warp the pointer back
// to the press point at 20,30.
TEST(PointerTracker, AHeldDragAsksForThePointerBackAtThePressAndCountsOnFromThere) {
  Recorder client;
  PointerTracker tracker(400, 4);
  tracker.Press(client, Button::Left, 20, 30, {.L = true}, 0);
  tracker.Hold(true);
  // The delta counts from the press: 22-30=-8.
  EXPECT_TRUE(tracker.Move(client, 20, 22, {.L = true}));
  // Still on its way back: this move counts from where the last one was.
  EXPECT_TRUE(tracker.Move(client, 20, 15, {.L = true}));
  // Once MovedBack is called, the next move to the press point only resets the reference and
  // produces no event. Later deltas count from 30 again: 26-30=-4.
  tracker.MovedBack();
  EXPECT_FALSE(tracker.Move(client, 20, 30, {.L = true})) << "the way back itself moves nothing";
  EXPECT_TRUE(tracker.Move(client, 20, 26, {.L = true}));
  tracker.MovedBack();
  tracker.Hold(false);
  // After Hold(false) the delta is still taken from the press point where the pointer was returned
  // (20-30=-10), but Move no longer asks for a warp.
  EXPECT_FALSE(tracker.Move(client, 20, 20, {.L = true}));
  EXPECT_FALSE(tracker.Move(client, 25, 25, {})) << "hovering";
  EXPECT_EQ(client.events,
            (std::vector<std::string>{"down 20,30", "drag 20,22 by 0,-8", "drag 20,15 by 0,-7",
                                      "drag 20,26 by 0,-4", "drag 20,20 by 0,-10", "over 25,25"}));
}

} // namespace
} // namespace orvel_test
