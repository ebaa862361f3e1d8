// The Win32 child window of the platform layer, driven by the thread's messages.
#include "HostWindowFixture.h"

#include <string>
#include <utility>
#include <vector>

namespace orvel_test {
namespace {

using Lines = std::vector<std::string>;
using Win32Window = HostWindowFixture;

// The handle becomes nullptr once the system has closed the window.
HWND HandleOf(const iplug::igraphics::IPlatformWindow& window) {
  return static_cast<HWND>(window.NativeHandle());
}

TEST_F(Win32Window, OpensAVisibleChildOfTheHostWindowWithTheFrameworkClassAndTitle) {
  RecordingClient client;
  const auto window = OpenChild(client);
  ASSERT_NE(window, nullptr);
  const HWND handle = HandleOf(*window);
  EXPECT_EQ(GetParent(handle), mHost);
  EXPECT_EQ(ClassOf(handle), L"IPlugWndClass");
  EXPECT_EQ(TitleOf(handle), L"IPlug");
  const LONG_PTR style = GetWindowLongPtrW(handle, GWL_STYLE);
  EXPECT_TRUE(style & WS_CHILD);
  EXPECT_TRUE(style & WS_VISIBLE);
  // The client area must match the 320 x 240 that OpenChild asks for, and the accessors must echo
  // that placement.
  const RECT client_area = ClientRectOf(handle);
  EXPECT_EQ(client_area.right - client_area.left, 320);
  EXPECT_EQ(client_area.bottom - client_area.top, 240);
  EXPECT_EQ(window->X(), 10);
  EXPECT_EQ(window->Y(), 20);
  EXPECT_EQ(window->PixelWidth(), 320);
  EXPECT_EQ(window->PixelHeight(), 240);
}

TEST_F(Win32Window, TheRedrawTimerAsksWhileOpenDrawsWhenToldAndStopsWithTheWindow) {
  RecordingClient client;
  auto window = OpenChild(client);
  ASSERT_NE(window, nullptr);
  const HWND handle = HandleOf(*window);
  // redrawQuestions counts the timer's WindowNeedsRedraw calls, and three show that it repeats.
  // The client is drawn only once needsRedraw is set, and DrawWindow clears it again.
  ASSERT_TRUE(PumpUntil([&] { return client.redrawQuestions >= 3; })) << "the redraw timer does not run";
  client.needsRedraw = true;
  ASSERT_TRUE(PumpUntil([&] { return client.draws > 0; })) << "a frame that needs drawing is never painted";

  window.reset();
  EXPECT_FALSE(IsWindow(handle));
  const int questions = client.redrawQuestions;
  // If the timer were still running, 100 ms of pumping would add questions.
  Pump(std::chrono::milliseconds(100));
  EXPECT_EQ(client.redrawQuestions, questions) << "the timer outlives the window";
  // Closing through the platform layer must not be reported as a close by the system.
  EXPECT_EQ(client.closedBySystem, 0) << "the platform layer closed it, not the system";
}

// One registration serves every open window; none is left once they are closed, so that an
// unloaded module leaves no class behind that points into it.
TEST_F(Win32Window, TheClassIsRegisteredOnceForTheOpenWindowsAndNotLeftBehind) {
  // This needs every earlier test in the process to have closed its windows.
  EXPECT_FALSE(EditorClassRegistered());
  RecordingClient firstClient;
  RecordingClient secondClient;
  auto first = OpenChild(firstClient);
  auto second = OpenChild(secondClient);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_TRUE(EditorClassRegistered());
  // An equal class atom shows that both windows use one registration.
  EXPECT_EQ(GetClassLongPtrW(HandleOf(*first), GCW_ATOM), GetClassLongPtrW(HandleOf(*second), GCW_ATOM));

  first.reset();
  EXPECT_TRUE(EditorClassRegistered()) << "the class left under an open window";
  const int questions = secondClient.redrawQuestions;
  // The remaining window still works after the first one closes: its timer goes on asking.
  EXPECT_TRUE(PumpUntil([&] { return secondClient.redrawQuestions > questions; }));
  second.reset();
  EXPECT_FALSE(EditorClassRegistered());

  RecordingClient againClient;
  const auto again = OpenChild(againClient);
  ASSERT_NE(again, nullptr) << "a window opens again after the class was unregistered";
  EXPECT_EQ(ClassOf(HandleOf(*again)), L"IPlugWndClass");
}

TEST_F(Win32Window, AHostWindowDestroyedUnderTheOpenWindowTellsTheClientOnce) {
  RecordingClient client;
  auto window = OpenChild(client);
  ASSERT_NE(window, nullptr);
  // Destroying the parent destroys the child window inside this call, so the client hears of it
  // with no pumping.
  DestroyWindow(mHost);
  EXPECT_EQ(client.closedBySystem, 1);
  EXPECT_EQ(window->NativeHandle(), nullptr);
  window.reset();
  // Dropping the window afterwards must not report the close a second time.
  EXPECT_EQ(client.closedBySystem, 1);
  EXPECT_FALSE(EditorClassRegistered());
}

TEST_F(Win32Window, GivesNoWindowForAParentThatIsNoWindow) {
  RecordingClient client;
  iplug::igraphics::WindowPlacement placement;
  placement.pixelWidth = 100;
  placement.pixelHeight = 100;
  // A null parent and a value that names no window must both give no window and a "not a window"
  // message on standard error.
  for (void* parent : {static_cast<void*>(nullptr), reinterpret_cast<void*>(0x1234)}) {
    placement.parent = parent;
    testing::internal::CaptureStderr();
    EXPECT_EQ(iplug::igraphics::OpenPlatformWindow(placement, client), nullptr);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("not a window"), std::string::npos);
  }
  EXPECT_FALSE(EditorClassRegistered());
}

TEST_F(Win32Window, DeliversPressDragReleaseAndWheelInWindowPixels) {
  RecordingClient client;
  const auto window = OpenChild(client);
  ASSERT_NE(window, nullptr);
  const HWND handle = HandleOf(*window);
  Post(handle, WM_LBUTTONDOWN, 50, 60, MK_LBUTTON);
  // A move with the left button held is a drag. Its offset of 10,20 is measured from the press at
  // 50,60, and MK_SHIFT adds S.
  Post(handle, WM_MOUSEMOVE, 60, 80, MK_LBUTTON | MK_SHIFT);
  // The release carries no button flags in wParam, yet it is recorded as [L], the button that was
  // released.
  Post(handle, WM_LBUTTONUP, 60, 80, 0);
  Post(handle, WM_RBUTTONDOWN, 5, 6, MK_RBUTTON | MK_CONTROL);
  Post(handle, WM_RBUTTONUP, 5, 6, MK_CONTROL);
  // The wheel's position comes in screen coordinates.
  POINT screen{30, 40};
  ClientToScreen(handle, &screen);
  // WHEEL_DELTA is one notch, so -2 * WHEEL_DELTA is reported as -2. The window turns the screen
  // point back into 30,40.
  PostMessageW(handle, WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-2 * WHEEL_DELTA)),
               MAKELPARAM(screen.x, screen.y));
  ASSERT_TRUE(PumpUntil([&] { return client.Presses().size() >= 6; }))
      << testing::PrintToString(client.events);
  EXPECT_EQ(client.Presses(), (Lines{"down 50,60 [L]", "drag 60,80 by 10,20 [L S]", "up 60,80 [L]",
                                     "down 5,6 [R C]", "up 5,6 [R C]", "wheel 30,40 -2 []"}));
}

TEST_F(Win32Window, AMoveWithoutAButtonIsHoverFromTheLastPosition) {
  RecordingClient client;
  const auto window = OpenChild(client);
  ASSERT_NE(window, nullptr);
  const HWND handle = HandleOf(*window);
  // A move with no button held is a hover and comes before any press in the events.
  Post(handle, WM_MOUSEMOVE, 7, 8, 0);
  Post(handle, WM_LBUTTONDOWN, 20, 30, MK_LBUTTON);
  // The offset 5,-2 is measured from the press at 20,30, the last position seen.
  Post(handle, WM_MOUSEMOVE, 25, 28, MK_LBUTTON);
  Post(handle, WM_LBUTTONUP, 25, 28, 0);
  ASSERT_TRUE(PumpUntil([&] { return client.Presses().size() >= 3; }))
      << testing::PrintToString(client.events);
  EXPECT_EQ(client.events.front(), "over 7,8 []");
  EXPECT_EQ(client.Presses(), (Lines{"down 20,30 [L]", "drag 25,28 by 5,-2 [L]", "up 25,28 [L]"}));
}

TEST_F(Win32Window, WhileHiddenThePointerGoesBackToThePressAfterEachMove) {
  RecordingClient client;
  const auto window = OpenChild(client);
  ASSERT_NE(window, nullptr);
  const HWND handle = HandleOf(*window);
  Post(handle, WM_LBUTTONDOWN, 50, 60, MK_LBUTTON);
  ASSERT_TRUE(PumpUntil([&] { return client.Presses().size() >= 1; }));
  // Hiding the cursor during a drag puts the pointer back at the press point after each move. The
  // second move at 50,30 is therefore reported as 0,-30 rather than 0,-10.
  window->HideCursor(true);
  Post(handle, WM_MOUSEMOVE, 50, 40, MK_LBUTTON);
  Post(handle, WM_MOUSEMOVE, 50, 30, MK_LBUTTON);
  ASSERT_TRUE(PumpUntil([&] { return client.Presses().size() >= 3; }))
      << testing::PrintToString(client.events);
  EXPECT_EQ(client.Presses(), (Lines{"down 50,60 [L]", "drag 50,40 by 0,-20 [L]", "drag 50,30 by 0,-30 [L]"}))
      << "the second move counts from the press point";
  POINT press{50, 60};
  ClientToScreen(handle, &press);
  POINT cursor{};
  GetCursorPos(&cursor);
  EXPECT_EQ(std::make_pair(cursor.x, cursor.y), std::make_pair(press.x, press.y));
  // Shows the cursor again, so the tests after this one start with it visible.
  window->HideCursor(false);
}

// name becomes the test's suffix, secondX is the x of the second click, pauseMs is pumped between
// the two clicks, and doubleClick says whether a double click is expected.
struct ClickPairCase {
  const char* name;
  int secondX;
  DWORD pauseMs;
  bool doubleClick;
};

class Win32WindowDoubleClick : public HostWindowFixture, public testing::WithParamInterface<ClickPairCase> {};

// Every press reaches the client as a press; a second one soon and near follows with a double
// click, by the system's double-click time and rectangle.
TEST_P(Win32WindowDoubleClick, ASecondPressSoonAndNearFollowsItsPressWithADoubleClick) {
  const ClickPairCase& pair = GetParam();
  RecordingClient client;
  const auto window = OpenChild(client);
  ASSERT_NE(window, nullptr);
  const HWND handle = HandleOf(*window);
  Post(handle, WM_LBUTTONDOWN, 50, 60, MK_LBUTTON);
  Post(handle, WM_LBUTTONUP, 50, 60, 0);
  Pump(std::chrono::milliseconds(pair.pauseMs));
  Post(handle, WM_LBUTTONDOWN, pair.secondX, 60, MK_LBUTTON);
  Post(handle, WM_LBUTTONUP, pair.secondX, 60, 0);
  // A double click adds one line between the second press and its release: down, up, down, double,
  // up.
  const std::size_t expected = pair.doubleClick ? 5 : 4;
  ASSERT_TRUE(PumpUntil([&] { return client.Presses().size() >= expected; }))
      << testing::PrintToString(client.events);
  const std::string second = std::to_string(pair.secondX) + ",60 [L]";
  Lines lines{"down 50,60 [L]", "up 50,60 [L]", "down " + second};
  if (pair.doubleClick)
    lines.push_back("double " + second);
  lines.push_back("up " + second);
  EXPECT_EQ(client.Presses(), lines);
}

// These cases rely on the system's double-click settings: one pixel away with no pause counts as a
// double click, while eight pixels away, or the same place after 1200 ms, does not.
INSTANTIATE_TEST_SUITE_P(Pairs, Win32WindowDoubleClick,
                         testing::Values(ClickPairCase{"SoonAndNear", 51, 0, true},
                                         ClickPairCase{"TooFarApart", 58, 0, false},
                                         ClickPairCase{"TooLate", 50, 1200, false}),
                         [](const testing::TestParamInfo<ClickPairCase>& test) {
                           // The case's name becomes the suffix of its test name, such as
                           // Pairs/Win32WindowDoubleClick.ASecondPressSoonAndNearFollowsItsPressWithADoubleClick/TooLate.
                           return std::string(test.param.name);
                         });

} // namespace
} // namespace orvel_test
