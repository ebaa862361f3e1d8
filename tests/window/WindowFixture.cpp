/*
 * Implements the window-test fixture and a client that records what a platform window reports.
 * SetUp connects to a shared Xvfb server, installs a counting error handler, requires XTest and
 * maps an 800 x 600 parent window. Tests open a child with OpenChild and send synthetic input
 * through XTest in the child's pixels, which MovePointer offsets by the parent's and the child's
 * positions. They then pump the host run loop through RunUntil or ServerShows until the effect
 * appears. RecordingClient turns each callback into one text line in events, so tests compare
 * lists of strings.
 */
#include "window/WindowFixture.h"

#include <X11/extensions/XTest.h>
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <sstream>

namespace orvel_test {

namespace {

using iplug::igraphics::EVirtualKey;
using iplug::igraphics::IKeyPress;
using iplug::igraphics::IMouseMod;

// Upper bound on every RunUntil wait.
constexpr auto kPatience = std::chrono::seconds(5);

// Xlib error handlers are plain functions with no context, so the count lives here; TakeErrors
// reads it and resets it.
int sTestErrors = 0;

// Counting errors instead of leaving Xlib's default handler in place, which exits the process,
// lets a test cause a server error and check for it.
int CountError(Display*, XErrorEvent*) {
  ++sTestErrors;
  return 0;
}

// Uses default stream formatting, so 5.0f prints as "5" and 2.5f as "2.5".
std::string Point(float x, float y) {
  std::ostringstream text;
  text << x << ',' << y;
  return text.str();
}

std::string Line(const std::string& what, float x, float y, const IMouseMod& mod) {
  return what + ' ' + Point(x, y) + " [" + ModText(mod) + ']';
}

// Names the keys the tests send; kNone and any value not listed give an empty string.
const char* KeyName(EVirtualKey vk) {
  switch (vk) {
  case EVirtualKey::kReturn:
    return "Return";
  case EVirtualKey::kEscape:
    return "Escape";
  case EVirtualKey::kBackspace:
    return "Backspace";
  case EVirtualKey::kDelete:
    return "Delete";
  case EVirtualKey::kLeft:
    return "Left";
  case EVirtualKey::kRight:
    return "Right";
  case EVirtualKey::kHome:
    return "Home";
  case EVirtualKey::kEnd:
    return "End";
  case EVirtualKey::kTab:
    return "Tab";
  case EVirtualKey::kNone:
    break;
  }
  return "";
}

} // namespace

// Walks the flags in the fixed order L R S C A and joins the set ones with single spaces: L and S
// set give "L S", and no flags give "".
std::string ModText(const IMouseMod& mod) {
  std::string text;
  for (const auto& [set, name] :
       {std::pair{mod.L, "L"}, {mod.R, "R"}, {mod.S, "S"}, {mod.C, "C"}, {mod.A, "A"}})
    if (set)
      text += text.empty() ? name : std::string(" ") + name;
  return text;
}

void RecordingClient::OnWindowMouseDown(float x, float y, const IMouseMod& mod) {
  events.push_back(Line("down", x, y, mod));
}

void RecordingClient::OnWindowMouseUp(float x, float y, const IMouseMod& mod) {
  events.push_back(Line("up", x, y, mod));
}

// Unlike the other mouse lines, a drag line also carries the movement, as "drag 15,26 by 10,20
// [L]".
void RecordingClient::OnWindowMouseDrag(float x, float y, float dX, float dY, const IMouseMod& mod) {
  events.push_back("drag " + Point(x, y) + " by " + Point(dX, dY) + " [" + ModText(mod) + ']');
}

void RecordingClient::OnWindowMouseOver(float x, float y, const IMouseMod& mod) {
  events.push_back(Line("over", x, y, mod));
}

void RecordingClient::OnWindowMouseOut() {
  events.push_back("out");
}

void RecordingClient::OnWindowMouseDblClick(float x, float y, const IMouseMod& mod) {
  events.push_back(Line("double", x, y, mod));
}

void RecordingClient::OnWindowMouseWheel(float x, float y, const IMouseMod& mod, float delta) {
  std::ostringstream text;
  text << "wheel " << Point(x, y) << ' ' << delta << " [" << ModText(mod) << ']';
  events.push_back(text.str());
}

bool RecordingClient::OnWindowKeyDown(const IKeyPress& key) {
  // A key press carries only Shift, Control and Alt, so L and R stay false in the line.
  IMouseMod mod;
  mod.S = key.S;
  mod.C = key.C;
  mod.A = key.A;
  // A key with no virtual code is shown as its quoted UTF-8 text, for example "key 'a' []".
  const std::string name = key.vk == EVirtualKey::kNone ? "'" + std::string(key.utf8) + "'" : KeyName(key.vk);
  events.push_back("key " + name + " [" + ModText(mod) + ']');
  // Every key is reported as handled.
  return true;
}

bool RecordingClient::WindowNeedsRedraw() {
  ++redrawQuestions;
  // Returns the flag and clears it, so setting needsRedraw once answers yes to exactly one
  // question; every question is counted.
  return std::exchange(needsRedraw, false);
}

void RecordingClient::DrawWindow(cairo_t* cr) {
  double left = 0, top = 0, right = 0, bottom = 0;
  // The clip extents give the area being drawn; rounding turns 319.6 into 320 for the recorded
  // size.
  cairo_clip_extents(cr, &left, &top, &right, &bottom);
  drawnWidth = static_cast<int>(std::lround(right - left));
  drawnHeight = static_cast<int>(std::lround(bottom - top));
  cairo_set_source_rgb(cr, red, green, blue);
  cairo_paint(cr);
  ++draws;
  if (whileDrawing)
    whileDrawing();
}

std::vector<std::string> RecordingClient::Presses() const {
  std::vector<std::string> presses;
  std::copy_if(events.begin(), events.end(), std::back_inserter(presses),
               [](const std::string& event) { return event.rfind("over ", 0) != 0; });
  return presses;
}

void WindowFixture::SetUp() {
  // When skipped, TearDown returns at once because mDisplay is still null.
  if (!XvfbServer::Installed())
    GTEST_SKIP() << "Xvfb is not installed";
  mServer = SharedXvfbServer();
  ASSERT_NE(mServer, nullptr) << "Xvfb did not start";
  mDisplay = XOpenDisplay(mServer->DisplayName().c_str());
  ASSERT_NE(mDisplay, nullptr);
  // The handler is process-wide; TearDown removes it after closing the display.
  XSetErrorHandler(&CountError);
  int eventBase = 0, errorBase = 0, major = 0, minor = 0;
  // XTest is required for the faked pointer and keyboard input.
  ASSERT_TRUE(XTestQueryExtension(mDisplay, &eventBase, &errorBase, &major, &minor));
  const int screen = DefaultScreen(mDisplay);
  // The parent is placed at kParentX, kParentY with no border, which MovePointer's screen
  // arithmetic relies on.
  mParent = XCreateSimpleWindow(mDisplay, RootWindow(mDisplay, screen), kParentX, kParentY, 800, 600, 0,
                                BlackPixel(mDisplay, screen), WhitePixel(mDisplay, screen));
  XMapWindow(mDisplay, mParent);
  // Start each test with the pointer away from the windows and no button or key held.
  XTestFakeMotionEvent(mDisplay, screen, 5, 5, CurrentTime);
  // XSync waits until the server has handled the setup requests, so any errors they cause are
  // counted before TakeErrors clears them.
  XSync(mDisplay, False);
  TakeErrors();
}

void WindowFixture::TearDown() {
  if (!mDisplay)
    return;
  // Destroying the parent also destroys any children still on it.
  XDestroyWindow(mDisplay, mParent);
  XCloseDisplay(mDisplay);
  XSetErrorHandler(nullptr);
}

std::unique_ptr<iplug::igraphics::IPlatformWindow> WindowFixture::OpenChild(bool onRunLoop) {
  iplug::igraphics::WindowPlacement placement;
  placement.parent = Handle(mParent);
  placement.x = kChildX;
  placement.y = kChildY;
  placement.pixelWidth = 320;
  placement.pixelHeight = 240;
  // With onRunLoop false, the window gets no host loop.
  placement.runLoop = onRunLoop ? &mRunLoop : nullptr;
  return iplug::igraphics::OpenPlatformWindow(placement, mClient);
}

Window WindowFixture::IdOf(const iplug::igraphics::IPlatformWindow& window) {
  // The native handle holds the X window id in pointer form; going through uintptr_t converts
  // between the two, and Handle does the reverse.
  return static_cast<Window>(reinterpret_cast<std::uintptr_t>(window.NativeHandle()));
}

void* WindowFixture::Handle(Window window) {
  return reinterpret_cast<void*>(static_cast<std::uintptr_t>(window));
}

void WindowFixture::MovePointer(int x, int y, unsigned long delayMs) {
  // Child pixel (5, 6) becomes screen point (100 + 10 + 5, 80 + 20 + 6) = (115, 106).
  XTestFakeMotionEvent(mDisplay, DefaultScreen(mDisplay), kParentX + kChildX + x, kParentY + kChildY + y,
                       delayMs);
  XSync(mDisplay, False);
}

void WindowFixture::Button(unsigned int button, bool press, unsigned long delayMs) {
  // delayMs is XTest's delay before the server applies the event.
  XTestFakeButtonEvent(mDisplay, button, press ? True : False, delayMs);
  XSync(mDisplay, False);
}

void WindowFixture::Click(unsigned int button, int x, int y) {
  MovePointer(x, y);
  Button(button, true);
  Button(button, false);
}

void WindowFixture::Key(unsigned long keysym, bool press) {
  // The keysym is turned into a keycode using the server's current keyboard map.
  XTestFakeKeyEvent(mDisplay, XKeysymToKeycode(mDisplay, keysym), press ? True : False, CurrentTime);
  XSync(mDisplay, False);
}

void WindowFixture::ClickForKeyboard(const iplug::igraphics::IPlatformWindow& window) {
  // The window takes the focus itself; the test asks the server on its own connection until the
  // focus is on the window.
  Click(1, 10, 10);
  EXPECT_TRUE(RunUntil([&] {
    Window focus = 0;
    int revertTo = 0;
    XGetInputFocus(mDisplay, &focus, &revertTo);
    return focus == IdOf(window);
  }));
}

bool WindowFixture::RunUntil(const std::function<bool()>& done) {
  // Converts the 5-second patience to 5000 ms for the loop.
  return mRunLoop.RunUntil(done, std::chrono::duration_cast<std::chrono::milliseconds>(kPatience));
}

bool WindowFixture::ServerShows(const std::function<bool()>& check) {
  return RunUntil([&] {
    // The round trip makes sure the server has handled the test's earlier requests before check
    // queries it.
    XSync(mDisplay, False);
    return check();
  });
}

int WindowFixture::TakeErrors() {
  // Returns the count since the last call and resets it to zero.
  return std::exchange(sTestErrors, 0);
}

} // namespace orvel_test
