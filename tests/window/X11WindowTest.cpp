/*
 * Exercises the X11 platform window end to end against a live X server. Most tests open a child of
 * the fixture's parent window, drive the pointer and keyboard through the fixture, and pump the
 * run loop until the recording client has the expected lines. They then check what the server
 * itself reports about windows, pixels and cursors. The Xlib helpers at the top read back the
 * child list, geometry and single pixels, so results are judged from the server side and not only
 * from the window's own accessors. Parameterised suites cover modifiers, double-click distance and
 * timing, key translation, bad parents and DPI resources. The last tests destroy the parent or
 * kill a private server to check that the window stops without ending the process.
 */
#include "window/WindowFixture.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xfixes.h>
#include <X11/keysym.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/iplug/Timer.h"

namespace orvel_test {
namespace {

using iplug::igraphics::ECursor;
using Lines = std::vector<std::string>;

using X11Window = WindowFixture;

// Returns the direct children of parent in the order XQueryTree gives them, which is bottom to top
// in stacking order, and an empty list when the query fails. The array is copied before XFree, so
// the result holds no Xlib memory.
std::vector<Window> Children(Display* display, Window parent) {
  Window root = 0, parentOfParent = 0;
  Window* children = nullptr;
  unsigned int count = 0;
  std::vector<Window> found;
  if (XQueryTree(display, parent, &root, &parentOfParent, &children, &count)) {
    found.assign(children, children + count);
    XFree(children);
  }
  return found;
}

// Value type so gtest can compare geometries with == and print both sides, as x,y widthxheight,
// when an expectation fails.
struct Geometry {
  int x = 0, y = 0, width = 0, height = 0;
  friend bool operator==(const Geometry&, const Geometry&) = default;
  friend std::ostream& operator<<(std::ostream& out, const Geometry& g) {
    return out << g.x << ',' << g.y << ' ' << g.width << 'x' << g.height;
  }
};

// Position is relative to the window's parent and the size excludes the border. The status of
// XGetGeometry is ignored, so an unknown window yields all zeros from the initialised outputs.
Geometry GeometryOf(Display* display, Window window) {
  Window root = 0;
  int x = 0, y = 0;
  unsigned int width = 0, height = 0, border = 0, depth = 0;
  XGetGeometry(display, window, &root, &x, &y, &width, &height, &border, &depth);
  return {x, y, static_cast<int>(width), static_cast<int>(height)};
}

// Reads one pixel through a 1x1 ZPixmap image. Masking to the low 24 bits keeps only RGB, so pure
// red compares as 0xFF0000. The ~0ul returned on failure can never equal a masked value.
unsigned long PixelAt(Display* display, Window window, int x, int y) {
  XImage* image = XGetImage(display, window, x, y, 1, 1, AllPlanes, ZPixmap);
  if (!image)
    return ~0ul;
  const unsigned long pixel = XGetPixel(image, 0, 0) & 0xFFFFFF;
  XDestroyImage(image);
  return pixel;
}

TEST_F(X11Window, OpensAVisibleChildOfTheParentWithTheFrameworkClassAndTitle) {
  const auto window = OpenChild();
  ASSERT_NE(window, nullptr);
  const Window id = IdOf(*window);

  // Expecting exactly one child also rules out any extra window being placed under the parent.
  EXPECT_EQ(Children(mDisplay, mParent), std::vector<Window>{id});
  XClassHint hint{};
  // Both class-hint strings and the title are allocated by Xlib, so each is released with XFree
  // once compared.
  ASSERT_TRUE(XGetClassHint(mDisplay, id, &hint));
  EXPECT_STREQ(hint.res_name, "IPlugWndClass");
  EXPECT_STREQ(hint.res_class, "IPlugWndClass");
  XFree(hint.res_name);
  XFree(hint.res_class);
  char* title = nullptr;
  ASSERT_TRUE(XFetchName(mDisplay, id, &title));
  EXPECT_STREQ(title, "IPlug");
  XFree(title);

  // The server's geometry and the window's own accessors must agree on the same position and on
  // the 320x240 size OpenChild gives.
  EXPECT_EQ(GeometryOf(mDisplay, id), (Geometry{kChildX, kChildY, 320, 240}));
  EXPECT_EQ((Geometry{window->X(), window->Y(), window->PixelWidth(), window->PixelHeight()}),
            (Geometry{kChildX, kChildY, 320, 240}));
  XWindowAttributes attributes{};
  XGetWindowAttributes(mDisplay, id, &attributes);
  // IsViewable needs the child and every ancestor mapped, so this also confirms that the parent is
  // shown.
  EXPECT_EQ(attributes.map_state, IsViewable);
  EXPECT_EQ(TakeErrors(), 0);
}

TEST_F(X11Window, JoinsTheRunLoopWhileOpenAndLeavesNoWindowOrRegistrationWhenClosed) {
  auto window = OpenChild();
  ASSERT_NE(window, nullptr);
  const Window id = IdOf(*window);
  // While open, the window registers one descriptor and one timer with the run loop and holds at
  // least one reference on it.
  EXPECT_EQ(mRunLoop.FdCount(), 1u);
  EXPECT_EQ(mRunLoop.TimerCount(), 1u);
  EXPECT_GT(mRunLoop.References(), 0);

  // Destroying the window must undo every registration and release every reference, before the
  // server is even checked.
  window.reset();
  EXPECT_EQ(mRunLoop.FdCount(), 0u);
  EXPECT_EQ(mRunLoop.TimerCount(), 0u);
  EXPECT_EQ(mRunLoop.References(), 0);
  // XSync flushes the destroy and waits for the server, so the tree query below sees its effect.
  XSync(mDisplay, False);
  EXPECT_TRUE(Children(mDisplay, mParent).empty());
  XWindowAttributes attributes{};
  EXPECT_FALSE(XGetWindowAttributes(mDisplay, id, &attributes)) << "the window itself is gone";
  // The attribute query on the destroyed id is the one X error expected; any error raised by
  // closing itself would push the count above 1.
  EXPECT_EQ(TakeErrors(), 1);
}

TEST_F(X11Window, DeliversPressDragAndReleaseInWindowPixelsWithTheButtonHeld) {
  const auto window = OpenChild();
  ASSERT_NE(window, nullptr);
  // The expected lines use the same coordinates as the moves. Each drag's delta is taken from the
  // previous position: 15-5=10 and 26-6=20, then 12-15=-3 and 30-26=4. The release reports the
  // last position.
  MovePointer(5, 6);
  Button(1, true);
  MovePointer(15, 26);
  MovePointer(12, 30);
  Button(1, false);
  ASSERT_TRUE(RunUntil([&] { return mClient.Presses().size() == 4; }))
      << testing::PrintToString(mClient.events);
  EXPECT_EQ(mClient.Presses(),
            (Lines{"down 5,6 [L]", "drag 15,26 by 10,20 [L]", "drag 12,30 by -3,4 [L]", "up 12,30 [L]"}));

  // Clearing the record lets the right-button sequence be checked on its own; button 3 is reported
  // as R.
  mClient.events.clear();
  MovePointer(40, 50);
  Button(3, true);
  MovePointer(41, 52);
  Button(3, false);
  ASSERT_TRUE(RunUntil([&] { return mClient.Presses().size() == 3; }))
      << testing::PrintToString(mClient.events);
  EXPECT_EQ(mClient.Presses(), (Lines{"down 40,50 [R]", "drag 41,52 by 1,2 [R]", "up 41,52 [R]"}));
}

TEST_F(X11Window, HoverDeliversOverAndLeavingDeliversOut) {
  const auto window = OpenChild();
  ASSERT_NE(window, nullptr);
  // Both moves with no button held must arrive as over lines, and the wait is for the second, so
  // motion must keep being reported after the first.
  MovePointer(30, 40);
  MovePointer(31, 42);
  ASSERT_TRUE(RunUntil([&] { return !mClient.events.empty() && mClient.events.back() == "over 31,42 []"; }))
      << testing::PrintToString(mClient.events);
  EXPECT_EQ(mClient.events.front(), "over 30,40 []");
  MovePointer(400, 300); // inside the parent, outside the child
  ASSERT_TRUE(RunUntil([&] { return mClient.events.back() == "out"; }))
      << testing::PrintToString(mClient.events);
}

TEST_F(X11Window, ReleasingOutsideTheWindowEndsTheDragAndSaysThePointerIsOut) {
  const auto window = OpenChild();
  ASSERT_NE(window, nullptr);
  MovePointer(300, 200);
  Button(1, true);
  MovePointer(330, 250); // beyond the child's right and bottom edges
  Button(1, false);
  // The release outside the child still reports its position, and the drag delta is 330-300=30 by
  // 250-200=50. The out line follows because the pointer is no longer over the child.
  ASSERT_TRUE(RunUntil([&] { return mClient.Presses().size() == 4; }))
      << testing::PrintToString(mClient.events);
  EXPECT_EQ(mClient.Presses(),
            (Lines{"down 300,200 [L]", "drag 330,250 by 30,50 [L]", "up 330,250 [L]", "out"}));
}

TEST_F(X11Window, WheelNotchesGiveOneUnitEachWithoutAPress) {
  const auto window = OpenChild();
  ASSERT_NE(window, nullptr);
  MovePointer(7, 8);
  // Buttons 4 and 5 are the X wheel buttons, up and down. Each press and release pair must give
  // one wheel line of +1 or -1 and no down or up line.
  for (const unsigned int button : {4u, 4u, 5u}) {
    Button(button, true);
    Button(button, false);
  }
  ASSERT_TRUE(RunUntil([&] { return mClient.Presses().size() == 3; }))
      << testing::PrintToString(mClient.events);
  EXPECT_EQ(mClient.Presses(), (Lines{"wheel 7,8 1 []", "wheel 7,8 1 []", "wheel 7,8 -1 []"}));
}

// One modifier: the key to hold and the letter it adds inside the brackets of each expected line.
struct ModifierCase {
  const char* name;
  unsigned long keysym;
  const char* flag;
};
// Lets gtest print a case by its name in failure messages.
std::ostream& operator<<(std::ostream& out, const ModifierCase& test) {
  return out << test.name;
}

// Fixture combined with a parameter, so each TEST_P of this suite runs once per ModifierCase.
class X11WindowModifiers : public WindowFixture, public testing::WithParamInterface<ModifierCase> {};

TEST_P(X11WindowModifiers, AHeldKeyMarksPressesWheelAndDrags) {
  const auto window = OpenChild();
  ASSERT_NE(window, nullptr);
  const std::string flag = GetParam().flag;
  MovePointer(20, 20);
  // The key goes down before the button and comes up only after the wheel, so every event in
  // between must carry the flag. The wheel line has the flag alone because no button is held then,
  // and it sits at 20,30, where the drag ended.
  Key(GetParam().keysym, true);
  Button(1, true);
  MovePointer(20, 30);
  Button(1, false);
  Button(5, true);
  Button(5, false);
  Key(GetParam().keysym, false);
  ASSERT_TRUE(RunUntil([&] { return mClient.Presses().size() == 4; }))
      << testing::PrintToString(mClient.events);
  EXPECT_EQ(mClient.Presses(), (Lines{"down 20,20 [L " + flag + "]", "drag 20,30 by 0,10 [L " + flag + "]",
                                      "up 20,30 [L " + flag + "]", "wheel 20,30 -1 [" + flag + "]"}));
}

INSTANTIATE_TEST_SUITE_P(Keys, X11WindowModifiers,
                         testing::Values(ModifierCase{"Shift", XK_Shift_L, "S"},
                                         ModifierCase{"Ctrl", XK_Control_L, "C"},
                                         ModifierCase{"Alt", XK_Alt_L, "A"}),
                         [](const testing::TestParamInfo<ModifierCase>& test) {
                           // The name generator makes each case's name the test's suffix, so a
                           // failure names the modifier.
                           return std::string(test.param.name);
                         });

// Where and how late the second press of a pair lands, and whether it is expected to count as a
// double click of the first.
struct ClickPairCase {
  const char* name;
  int secondX;
  unsigned long secondDelayMs;
  bool doubleClick;
};
std::ostream& operator<<(std::ostream& out, const ClickPairCase& test) {
  return out << test.name;
}

class X11WindowDoubleClick : public WindowFixture, public testing::WithParamInterface<ClickPairCase> {};

TEST_P(X11WindowDoubleClick, ASecondPressSoonAndNearFollowsItsPressWithADoubleClick) {
  const auto window = OpenChild();
  ASSERT_NE(window, nullptr);
  const ClickPairCase& pair = GetParam();
  // The first click is at 50,60; the second press comes at secondX, with secondDelayMs passed to
  // the press.
  Click(1, 50, 60);
  MovePointer(pair.secondX, 60);
  Button(1, true, pair.secondDelayMs);
  Button(1, false);
  // A third press right after a double click starts a new pair.
  Button(1, true);
  Button(1, false);
  // Seven lines either way: down and up of the first click, down, up, down and up of the second
  // and third presses, and one double line. SoonAndNear, 3 px away with no delay, doubles on the
  // second press, so the third starts afresh. At 8 px apart or 600 ms late, the second press does
  // not double; it pairs with the third, and the double follows the third down.
  const std::size_t expected = 7;
  ASSERT_TRUE(RunUntil([&] { return mClient.Presses().size() >= expected; }))
      << testing::PrintToString(mClient.events);
  // The second and third presses land at the same point because the pointer is not moved between
  // them.
  const std::string second = std::to_string(pair.secondX) + ",60 [L]";
  Lines lines{"down 50,60 [L]", "up 50,60 [L]", "down " + second};
  if (pair.doubleClick)
    lines.push_back("double " + second);
  for (const std::string& line : {"up " + second, "down " + second})
    lines.push_back(line);
  if (!pair.doubleClick)
    lines.push_back("double " + second);
  lines.push_back("up " + second);
  EXPECT_EQ(mClient.Presses(), lines);
}

INSTANTIATE_TEST_SUITE_P(Pairs, X11WindowDoubleClick,
                         testing::Values(ClickPairCase{"SoonAndNear", 53, 0, true},
                                         ClickPairCase{"TooFarApart", 58, 0, false},
                                         ClickPairCase{"TooLate", 50, 600, false}),
                         [](const testing::TestParamInfo<ClickPairCase>& test) {
                           return std::string(test.param.name);
                         });

// Key to press, whether Shift is held around it, and the line the client must receive as its last
// entry.
struct KeyCase {
  const char* name;
  unsigned long keysym;
  bool shifted;
  const char* line;
};
std::ostream& operator<<(std::ostream& out, const KeyCase& test) {
  return out << test.name;
}

class X11WindowKeys : public WindowFixture, public testing::WithParamInterface<KeyCase> {};

TEST_P(X11WindowKeys, AKeyPressAfterAClickReachesTheClientTranslated) {
  const auto window = OpenChild();
  ASSERT_NE(window, nullptr);
  // The click comes before any key, and its down and up lines plus the key make the three entries
  // awaited, with the key third.
  ClickForKeyboard(*window);
  if (GetParam().shifted)
    Key(XK_Shift_L, true);
  Key(GetParam().keysym, true);
  Key(GetParam().keysym, false);
  if (GetParam().shifted)
    Key(XK_Shift_L, false);
  ASSERT_TRUE(RunUntil([&] { return mClient.Presses().size() == 3; }))
      << testing::PrintToString(mClient.events);
  EXPECT_EQ(mClient.Presses().back(), GetParam().line);
}

// Editing and navigation keys arrive by name, while letters and digits arrive as the typed
// character in quotes. Shift both changes the character and adds S.
INSTANTIATE_TEST_SUITE_P(Keys, X11WindowKeys,
                         testing::Values(KeyCase{"Return", XK_Return, false, "key Return []"},
                                         KeyCase{"Escape", XK_Escape, false, "key Escape []"},
                                         KeyCase{"BackSpace", XK_BackSpace, false, "key Backspace []"},
                                         KeyCase{"Delete", XK_Delete, false, "key Delete []"},
                                         KeyCase{"Left", XK_Left, false, "key Left []"},
                                         KeyCase{"Right", XK_Right, false, "key Right []"},
                                         KeyCase{"Home", XK_Home, false, "key Home []"},
                                         KeyCase{"End", XK_End, false, "key End []"},
                                         KeyCase{"Tab", XK_Tab, false, "key Tab []"},
                                         KeyCase{"Letter", XK_a, false, "key 'a' []"},
                                         KeyCase{"ShiftedLetter", XK_a, true, "key 'A' [S]"},
                                         KeyCase{"Digit", XK_7, false, "key '7' []"}),
                         [](const testing::TestParamInfo<KeyCase>& test) {
                           return std::string(test.param.name);
                         });

TEST_F(X11Window, KeysThatTypeNothingAndNameNoEditingKeyAreNotDelivered) {
  const auto window = OpenChild();
  ASSERT_NE(window, nullptr);
  ClickForKeyboard(*window);
  // F5 types no character and names no editing key, so it must add nothing. If it were delivered,
  // the third entry would be F5 rather than 'a'.
  Key(XK_F5, true);
  Key(XK_F5, false);
  Key(XK_a, true);
  Key(XK_a, false);
  ASSERT_TRUE(RunUntil([&] { return mClient.Presses().size() == 3; }))
      << testing::PrintToString(mClient.events);
  EXPECT_EQ(mClient.Presses().back(), "key 'a' []");
}

TEST_F(X11Window, DrawsWhatTheClientDrawsAtTheWindowsPixelSizeAndOnlyWhenAsked) {
  const auto window = OpenChild();
  ASSERT_NE(window, nullptr);
  const Window id = IdOf(*window);
  // A new window draws once, at its pixel size. Red at the corners 0,0 and 319,239 shows that the
  // whole 320x240 surface reached the server; ServerShows polls until the server shows it.
  ASSERT_TRUE(RunUntil([&] { return mClient.draws == 1; })) << "a new window draws once";
  EXPECT_EQ(mClient.drawnWidth, 320);
  EXPECT_EQ(mClient.drawnHeight, 240);
  EXPECT_TRUE(ServerShows([&] { return PixelAt(mDisplay, id, 0, 0) == 0xFF0000u; }));
  EXPECT_EQ(PixelAt(mDisplay, id, 319, 239), 0xFF0000u);

  // Frames go on asking the client whether to redraw. With nothing asking for a drawing, the draw
  // count must stay at 1.
  const int questions = mClient.redrawQuestions;
  ASSERT_TRUE(RunUntil([&] { return mClient.redrawQuestions >= questions + 3; })) << "frames keep asking";
  EXPECT_EQ(mClient.draws, 1) << "nothing asked for a drawing";

  // Both the client's own redraw flag and Invalidate must lead to a draw. With red already full,
  // adding green and then blue should read back as white, 0xFFFFFF.
  mClient.green = 1.0;
  mClient.needsRedraw = true;
  ASSERT_TRUE(RunUntil([&] { return mClient.draws == 2; }));
  mClient.blue = 1.0;
  window->Invalidate();
  ASSERT_TRUE(RunUntil([&] { return mClient.draws == 3; }));
  EXPECT_TRUE(ServerShows([&] { return PixelAt(mDisplay, id, 100, 100) == 0xFFFFFFu; }));
}

TEST_F(X11Window, AnExposedWindowIsRepaintedFromTheBackBufferWithoutDrawingAgain) {
  const auto window = OpenChild();
  ASSERT_NE(window, nullptr);
  const Window id = IdOf(*window);
  ASSERT_TRUE(RunUntil([&] { return mClient.draws == 1; }));
  // Cover the child with a window of the test's own, painted black, then take it away.
  const Window cover = XCreateSimpleWindow(mDisplay, mParent, 0, 0, 400, 300, 0, 0, 0);
  XMapRaised(mDisplay, cover);
  XSync(mDisplay, False);
  XClearWindow(mDisplay, cover);
  XSync(mDisplay, False);
  // Reading through the parent at the child's offset proves that the cover, not the child, is what
  // the server shows there.
  ASSERT_EQ(PixelAt(mDisplay, mParent, kChildX + 50, kChildY + 50), 0x000000u);
  XDestroyWindow(mDisplay, cover);
  XSync(mDisplay, False);
  // Destroying the cover exposes the child. It must show red again while the draw count stays 1,
  // so the repaint came from the kept buffer.
  ASSERT_TRUE(ServerShows([&] { return PixelAt(mDisplay, id, 50, 50) == 0xFF0000u; }));
  EXPECT_EQ(mClient.draws, 1);
}

TEST_F(X11Window, ResizeChangesTheWindowAndTheSurfaceItDrawsInto) {
  const auto window = OpenChild();
  ASSERT_NE(window, nullptr);
  ASSERT_TRUE(RunUntil([&] { return mClient.draws == 1; }));
  // Resize updates the pixel size at once. The drawing at the new size comes with the next draw,
  // and the server's geometry may lag, hence ServerShows.
  window->Resize(500, 180);
  EXPECT_EQ(window->PixelWidth(), 500);
  EXPECT_EQ(window->PixelHeight(), 180);
  ASSERT_TRUE(RunUntil([&] { return mClient.draws == 2; }));
  EXPECT_EQ(mClient.drawnWidth, 500);
  EXPECT_EQ(mClient.drawnHeight, 180);
  EXPECT_TRUE(ServerShows([&] {
    return GeometryOf(mDisplay, IdOf(*window)) == Geometry{kChildX, kChildY, 500, 180};
  }));

  // A request for the current size, then one with no valid dimensions, which is clamped to 1x1.
  // The test waits for the third draw and expects no X error.
  window->Resize(500, 180);
  window->Resize(0, -5); // no such size: the smallest there is
  EXPECT_EQ(window->PixelWidth(), 1);
  EXPECT_EQ(window->PixelHeight(), 1);
  ASSERT_TRUE(RunUntil([&] { return mClient.draws == 3; }));
  EXPECT_EQ(TakeErrors(), 0);
}

TEST_F(X11Window, AResizeWhileTheClientDrawsTakesEffectAtTheNextFrame) {
  const auto window = OpenChild();
  ASSERT_NE(window, nullptr);
  // The callback clears itself first, so the resize runs only during the first draw. The second
  // draw must then be 200x100, with its far corner at 199,99 showing red.
  mClient.whileDrawing = [&] {
    mClient.whileDrawing = nullptr;
    window->Resize(200, 100);
  };
  ASSERT_TRUE(RunUntil([&] { return mClient.draws == 2; }));
  EXPECT_EQ(mClient.drawnWidth, 200);
  EXPECT_EQ(mClient.drawnHeight, 100);
  EXPECT_TRUE(ServerShows([&] { return PixelAt(mDisplay, IdOf(*window), 199, 99) == 0xFF0000u; }));
  EXPECT_EQ(TakeErrors(), 0);
}

// The cursor image the server shows, as XFixes reports it.
struct PointerImage {
  int width = 0, height = 0, xhot = 0, yhot = 0;
  bool blank = true;
  friend bool operator==(const PointerImage&, const PointerImage&) = default;
};

// Returns the default blank shape when XFixes gives no image. Each pixel is 32-bit ARGB held in an
// unsigned long, and any nonzero alpha byte marks the cursor as visible, so a hidden cursor reads
// as blank.
PointerImage ShownCursor(Display* display) {
  PointerImage shape;
  XFixesCursorImage* image = XFixesGetCursorImage(display);
  if (!image)
    return shape;
  shape = {image->width, image->height, image->xhot, image->yhot, true};
  for (int i = 0; i < image->width * image->height; ++i)
    if (image->pixels[i] >> 24)
      shape.blank = false;
  XFree(image);
  return shape;
}

TEST_F(X11Window, ShowsTheArrowTheDiagonalResizeCursorOrNoneAsAsked) {
  // The version query announces the client's XFixes version before the cursor image request, as
  // XFixes requires.
  int eventBase = 0, errorBase = 0, major = 4, minor = 0;
  if (!XFixesQueryExtension(mDisplay, &eventBase, &errorBase))
    GTEST_SKIP() << "no XFIXES to read the cursor with";
  XFixesQueryVersion(mDisplay, &major, &minor);
  const auto window = OpenChild();
  ASSERT_NE(window, nullptr);
  MovePointer(100, 100);
  // Polls the server's current cursor until accept holds, because cursor changes reach the server
  // asynchronously.
  const auto shownSoon = [&](auto accept) {
    return ServerShows([&] { return accept(ShownCursor(mDisplay)); });
  };
  // Whatever non-blank cursor first appears over the window is taken as the arrow, and later
  // shapes are compared against it rather than against fixed images.
  ASSERT_TRUE(shownSoon([](const PointerImage& shape) { return !shape.blank; }));
  const PointerImage arrow = ShownCursor(mDisplay);

  window->SetCursor(ECursor::kSizeNWSE);
  ASSERT_TRUE(shownSoon([&](const PointerImage& shape) { return !shape.blank && !(shape == arrow); }));
  const PointerImage sizing = ShownCursor(mDisplay);

  window->HideCursor(true);
  ASSERT_TRUE(shownSoon([](const PointerImage& shape) { return shape.blank; }));
  window->SetCursor(ECursor::kArrow); // remembered, shown when the cursor comes back
  window->HideCursor(false);
  ASSERT_TRUE(shownSoon([&](const PointerImage& shape) { return shape == arrow; }));
  // Setting the resize shape again must reproduce exactly the image recorded earlier.
  window->SetCursor(ECursor::kSizeNWSE);
  ASSERT_TRUE(shownSoon([&](const PointerImage& shape) { return shape == sizing; }));
}

TEST_F(X11Window, WithoutARunLoopTheModulesTimerServesTheWindowWhenTheThreadPumps) {
  // Opened with no run loop, so nothing may be registered. Events and drawing must come through
  // MessagePump::Pump, driven by hand here with a 5 s limit.
  const auto window = OpenChild(false);
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(mRunLoop.FdCount(), 0u);
  EXPECT_EQ(mRunLoop.TimerCount(), 0u);
  Click(1, 33, 44);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (mClient.Presses().size() < 2 && std::chrono::steady_clock::now() < deadline) {
    iplug::MessagePump::Pump();
    mRunLoop.RunOnce(std::chrono::milliseconds(5)); // only a sleep: nothing is registered
  }
  EXPECT_EQ(mClient.Presses(), (Lines{"down 33,44 [L]", "up 33,44 [L]"}));
  EXPECT_GE(mClient.draws, 1);
}

// kNone leaves the placement's parent at its default. The other kinds pass an id the test expects
// to name no window, or a pixmap.
struct BadParentCase {
  const char* name;
  enum Kind { kNone, kUnknownId, kPixmap } kind;
};
std::ostream& operator<<(std::ostream& out, const BadParentCase& test) {
  return out << test.name;
}

class X11WindowBadParent : public WindowFixture, public testing::WithParamInterface<BadParentCase> {};

TEST_P(X11WindowBadParent, GivesNoWindowAndATraceLine) {
  // A real pixmap on the server, synced so that it exists before being passed as a parent.
  Pixmap pixmap = XCreatePixmap(mDisplay, mParent, 8, 8, 24);
  XSync(mDisplay, False);
  iplug::igraphics::WindowPlacement placement;
  placement.pixelWidth = 100;
  placement.pixelHeight = 100;
  placement.runLoop = &mRunLoop;
  if (GetParam().kind == BadParentCase::kUnknownId)
    placement.parent = Handle(mParent + 0x12345);
  if (GetParam().kind == BadParentCase::kPixmap)
    placement.parent = Handle(pixmap);

  // Stderr is captured around the open so the trace prefix can be searched for.
  testing::internal::CaptureStderr();
  const auto window = iplug::igraphics::OpenPlatformWindow(placement, mClient);
  const std::string trace = testing::internal::GetCapturedStderr();
  EXPECT_EQ(window, nullptr);
  EXPECT_NE(trace.find("IPlug X11 window: "), std::string::npos) << trace;
  // A failed open must leave no registration, no reference and no child behind, and must raise no
  // X error that the fixture counts.
  EXPECT_EQ(mRunLoop.FdCount() + mRunLoop.TimerCount(), 0u);
  EXPECT_EQ(mRunLoop.References(), 0);
  EXPECT_TRUE(Children(mDisplay, mParent).empty());
  XFreePixmap(mDisplay, pixmap);
  EXPECT_EQ(TakeErrors(), 0);
}

INSTANTIATE_TEST_SUITE_P(Parents, X11WindowBadParent,
                         testing::Values(BadParentCase{"None", BadParentCase::kNone},
                                         BadParentCase{"UnknownId", BadParentCase::kUnknownId},
                                         BadParentCase{"Pixmap", BadParentCase::kPixmap}),
                         [](const testing::TestParamInfo<BadParentCase>& test) {
                           return std::string(test.param.name);
                         });

TEST_F(X11Window, ADisplayThatCannotBeOpenedGivesNoWindowAndATraceLine) {
  const std::string display = std::getenv("DISPLAY");
  // DISPLAY is changed only for the open and restored before any assertion, so a failed
  // expectation cannot leave later tests on the wrong display.
  setenv("DISPLAY", ":4095", 1);
  testing::internal::CaptureStderr();
  const auto window = OpenChild();
  const std::string trace = testing::internal::GetCapturedStderr();
  setenv("DISPLAY", display.c_str(), 1);
  EXPECT_EQ(window, nullptr);
  EXPECT_NE(trace.find("cannot open display \":4095\""), std::string::npos) << trace;
  EXPECT_EQ(mRunLoop.FdCount() + mRunLoop.TimerCount(), 0u);
}

TEST_F(X11Window, AParentDestroyedUnderTheOpenWindowStopsItAndTellsTheClientOnce) {
  auto window = OpenChild();
  ASSERT_NE(window, nullptr);
  ASSERT_TRUE(RunUntil([&] { return mClient.draws == 1; }));
  // Destroying the parent also destroys the child on the server. The window must notice,
  // unregister from the run loop and report closure.
  XDestroyWindow(mDisplay, mParent);
  XSync(mDisplay, False);
  ASSERT_TRUE(RunUntil([&] { return mClient.closedBySystem == 1; }));
  EXPECT_EQ(mRunLoop.FdCount() + mRunLoop.TimerCount(), 0u);
  // Calls made after the stop must not report closure again, and neither must destroying the
  // window.
  window->Resize(200, 200);
  window->SetCursor(ECursor::kSizeNWSE);
  window->HideCursor(true);
  window->Invalidate();
  window.reset();
  EXPECT_EQ(mClient.closedBySystem, 1);
  EXPECT_EQ(mRunLoop.References(), 0);
  mParent = XCreateSimpleWindow(mDisplay, DefaultRootWindow(mDisplay), 0, 0, 10, 10, 0, 0, 0); // for TearDown
}

TEST_F(X11Window, ALostServerStopsTheWindowWithoutEndingTheProcess) {
  // A private server, so killing it leaves the shared one used by the other tests running.
  const std::unique_ptr<XvfbServer> server = XvfbServer::Start();
  ASSERT_NE(server, nullptr);
  // The test's own connection to that server must survive its loss too.
  const XIOErrorHandler hostIOHandler = XSetIOErrorHandler([](Display*) { return 0; });
  Display* display = XOpenDisplay(server->DisplayName().c_str());
  ASSERT_NE(display, nullptr);
  // An exit handler that returns keeps Xlib from exiting the process when this connection is lost.
  XSetIOErrorExitHandler(
      display, [](Display*, void*) {}, nullptr);
  const Window parent = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 400, 300, 0, 0, 0);
  XMapWindow(display, parent);
  XSync(display, False);

  const std::string shared = std::getenv("DISPLAY");
  // The window opens its own connection from DISPLAY, as the unopenable-display test shows, so
  // DISPLAY points at the private server only for the open.
  setenv("DISPLAY", server->DisplayName().c_str(), 1);
  iplug::igraphics::WindowPlacement placement;
  placement.parent = Handle(parent);
  placement.pixelWidth = 200;
  placement.pixelHeight = 100;
  placement.runLoop = &mRunLoop;
  auto window = iplug::igraphics::OpenPlatformWindow(placement, mClient);
  setenv("DISPLAY", shared.c_str(), 1);
  ASSERT_NE(window, nullptr);
  ASSERT_TRUE(RunUntil([&] { return mClient.draws == 1; }));

  // Killing the server drops the window's connection. The window must report closure once and
  // leave the run loop empty, and later calls on it must not end the process.
  server->Kill();
  ASSERT_TRUE(RunUntil([&] { return mClient.closedBySystem == 1; }));
  EXPECT_EQ(mRunLoop.FdCount() + mRunLoop.TimerCount(), 0u);
  window->Resize(300, 300);
  window->SetCursor(ECursor::kSizeNWSE);
  window.reset();
  EXPECT_EQ(mRunLoop.References(), 0);
  // The test's connection is closed before the previous IO error handler is put back.
  XCloseDisplay(display);
  XSetIOErrorHandler(hostIOHandler);
}

// Text for the SCREEN_RESOURCES and RESOURCE_MANAGER root properties, null to leave one unset, and
// the DPI expected from them.
struct DpiCase {
  const char* name;
  const char* screenResources;
  const char* displayResources;
  int dpi;
};
std::ostream& operator<<(std::ostream& out, const DpiCase& test) {
  return out << test.name;
}

class X11WindowDpi : public WindowFixture, public testing::WithParamInterface<DpiCase> {
protected:
  // Replaces or deletes a string property on the default root window. XSync makes the change
  // visible before ParentWindowDpi reads it.
  void SetResources(const char* property, const char* text) {
    const Atom atom = XInternAtom(mDisplay, property, False);
    const Window root = DefaultRootWindow(mDisplay);
    if (text)
      XChangeProperty(mDisplay, root, atom, XA_STRING, 8, PropModeReplace,
                      reinterpret_cast<const unsigned char*>(text), static_cast<int>(std::strlen(text)));
    else
      XDeleteProperty(mDisplay, root, atom);
    XSync(mDisplay, False);
  }
  // Removing both properties keeps these resources from reaching later tests; this is skipped when
  // the fixture has no display.
  void TearDown() override {
    if (mDisplay) {
      SetResources("SCREEN_RESOURCES", nullptr);
      SetResources("RESOURCE_MANAGER", nullptr);
    }
    WindowFixture::TearDown();
  }
};

// A null handle and an id that names no window both fall back to 96. The latter's trace is
// captured and dropped, and it must raise no counted X error.
TEST_P(X11WindowDpi, ComesFromTheXftDpiResourceElse96) {
  SetResources("SCREEN_RESOURCES", GetParam().screenResources);
  SetResources("RESOURCE_MANAGER", GetParam().displayResources);
  EXPECT_EQ(iplug::igraphics::ParentWindowDpi(Handle(mParent)), GetParam().dpi);
  EXPECT_EQ(iplug::igraphics::ParentWindowDpi(nullptr), 96);
  testing::internal::CaptureStderr();
  EXPECT_EQ(iplug::igraphics::ParentWindowDpi(Handle(mParent + 0x12345)), 96) << "not a window";
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(TakeErrors(), 0);
}

// 143.6 rounds to 144, and a non-number or zero falls back to 96. Screen resources win over
// RESOURCE_MANAGER, but only when they contain Xft.dpi.
INSTANTIATE_TEST_SUITE_P(
    Resources, X11WindowDpi,
    testing::Values(DpiCase{"Unset", nullptr, nullptr, 96},
                    DpiCase{"Double", nullptr, "Xft.dpi:\t192\n", 192},
                    DpiCase{"Fraction", nullptr, "Xft.antialias:\t1\nXft.dpi:\t143.6\n", 144},
                    DpiCase{"NotANumber", nullptr, "Xft.dpi:\tmany\n", 96},
                    DpiCase{"Zero", nullptr, "Xft.dpi:\t0\n", 96},
                    DpiCase{"OtherResourcesOnly", nullptr, "Xcursor.size:\t24\n", 96},
                    DpiCase{"ScreenBeforeDisplay", "Xft.dpi:\t144\n", "Xft.dpi:\t192\n", 144},
                    DpiCase{"ScreenWithoutDpi", "Xcursor.size:\t24\n", "Xft.dpi:\t192\n", 192}),
    [](const testing::TestParamInfo<DpiCase>& test) { return std::string(test.param.name); });

} // namespace
} // namespace orvel_test
