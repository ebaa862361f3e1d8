// `orvel-host editor --window` as a person uses it: the binary on the test's X server, driven by
// synthetic pointer events, host automation on its standard input, and the window's close button.
#include <gtest/gtest.h>

// After GoogleTest: Xlib's macros (None, Bool) would clash with its names.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "TestPaths.h"
#include "window/XvfbServer.h"

extern char** environ;

namespace orvel_test {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr auto kPatience = 60s; // a bound for a host that hangs, generous for the sanitizer builds
// Where the test puts the host's window: low enough that a full drag up stays on the screen.
constexpr int kWindowX = 100;
constexpr int kWindowY = 500;
// Knob 1 (Low Boost) in the editor's points, which are pixels at scale 1 on a 96 DPI screen.
constexpr int kKnobLeft = 244;
constexpr int kKnobTop = 27;
constexpr int kKnobSize = 94;
constexpr int kFullRangeDrag = 4 * kKnobSize;

// orvel-host running with a pipe into its standard input and one from its standard output and
// error.
class HostProcess {
public:
  explicit HostProcess(const std::vector<std::string>& arguments) {
    int in[2];
    int out[2];
    if (pipe(in) != 0 || pipe(out) != 0)
      return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDERR_FILENO);
    posix_spawn_file_actions_addclose(&actions, in[1]);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
      argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    if (posix_spawn(&mPid, argv[0], &actions, nullptr, argv.data(), environ) != 0)
      mPid = -1;
    posix_spawn_file_actions_destroy(&actions);
    close(in[0]);
    close(out[1]);
    mIn = in[1];
    mOut = out[0];
  }
  ~HostProcess() {
    if (mPid > 0 && !mExitCode) {
      kill(mPid, SIGKILL);
      waitpid(mPid, nullptr, 0);
    }
    close(mIn);
    close(mOut);
  }
  HostProcess(const HostProcess&) = delete;
  HostProcess& operator=(const HostProcess&) = delete;

  bool Started() const { return mPid > 0; }
  void Write(const std::string& text) {
    ASSERT_EQ(write(mIn, text.data(), text.size()), static_cast<ssize_t>(text.size()));
  }
  // The lines printed so far, waiting until one satisfies `wanted` or the patience runs out.
  bool WaitForLine(const std::function<bool(const std::string&)>& wanted) {
    const auto deadline = Clock::now() + kPatience;
    for (size_t seen = 0;;) {
      for (; seen < lines.size(); ++seen)
        if (wanted(lines[seen]))
          return true;
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
      if (left.count() <= 0 || !ReadSome(static_cast<int>(left.count())))
        return false;
    }
  }
  // The exit code, waiting for it at most the patience, with every line printed; nothing when the
  // host did not end.
  std::optional<int> WaitForExit() {
    const auto deadline = Clock::now() + kPatience;
    while (!mExitCode && Clock::now() < deadline) {
      int status = 0;
      if (waitpid(mPid, &status, WNOHANG) == mPid)
        mExitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
      else
        std::this_thread::sleep_for(10ms);
    }
    // What it printed last.
    while (mExitCode && ReadSome(100)) {
    }
    return mExitCode;
  }

  std::vector<std::string> lines;

private:
  bool ReadSome(int timeoutMs) {
    pollfd ready{mOut, POLLIN, 0};
    if (poll(&ready, 1, timeoutMs) <= 0)
      return false;
    char buffer[4096];
    const ssize_t count = read(mOut, buffer, sizeof buffer);
    if (count <= 0)
      return false;
    mPending.append(buffer, static_cast<size_t>(count));
    for (size_t end = mPending.find('\n'); end != std::string::npos; end = mPending.find('\n')) {
      lines.push_back(mPending.substr(0, end));
      mPending.erase(0, end + 1);
    }
    return true;
  }

  pid_t mPid = -1;
  int mIn = -1;
  int mOut = -1;
  std::string mPending;
  std::optional<int> mExitCode;
};

bool StartsWith(const std::string& line, const std::string& start) {
  return line.rfind(start, 0) == 0;
}

bool Printed(const HostProcess& host, const std::string& line) {
  return std::find(host.lines.begin(), host.lines.end(), line) != host.lines.end();
}

class EditorWindow : public testing::Test {
protected:
  void SetUp() override {
    if (!XvfbServer::Installed())
      GTEST_SKIP() << "Xvfb is not installed";
    XvfbServer* server = SharedXvfbServer();
    ASSERT_NE(server, nullptr) << "Xvfb did not start";
    mDisplay = XOpenDisplay(server->DisplayName().c_str());
    ASSERT_NE(mDisplay, nullptr);
    XTestFakeMotionEvent(mDisplay, DefaultScreen(mDisplay), 5, 5, CurrentTime);
    XSync(mDisplay, False);
  }
  void TearDown() override {
    if (mDisplay) {
      XDeleteProperty(mDisplay, DefaultRootWindow(mDisplay),
                      XInternAtom(mDisplay, "RESOURCE_MANAGER", False));
      XCloseDisplay(mDisplay);
    }
  }

  // The host's window, once it has said which it is: moved to mWindowX, mWindowY, and shown with
  // knob 1 drawn (its frame the same between two looks, and not flat), which `resting` receives.
  Window ShownWindow(HostProcess& host, std::vector<unsigned long>* resting = nullptr) {
    const std::string prefix = "window 0x";
    std::string line;
    if (!host.WaitForLine(
            [&](const std::string& each) { return StartsWith(each, prefix) && !(line = each).empty(); }))
      return 0;
    const Window window = std::stoul(line.substr(prefix.size()), nullptr, 16);
    XMoveWindow(mDisplay, window, mWindowX, mWindowY);
    XSync(mDisplay, False);
    std::vector<unsigned long> last;
    const bool drawn = WaitFor([&] {
      const std::vector<unsigned long> now = KnobPixels(window);
      const bool notFlat =
          !now.empty() && Differences(now, std::vector<unsigned long>(now.size(), now[0])) > 1000;
      const bool same = notFlat && Differences(now, last) == 0;
      last = now;
      return same;
    });
    if (resting)
      *resting = last;
    return drawn ? window : 0;
  }
  std::pair<int, int> SizeOf(Window window) {
    Window root = 0;
    int x = 0, y = 0;
    unsigned width = 0, height = 0, border = 0, depth = 0;
    if (!XGetGeometry(mDisplay, window, &root, &x, &y, &width, &height, &border, &depth))
      return {0, 0};
    return {static_cast<int>(width), static_cast<int>(height)};
  }
  // Presses knob 1 and moves it up until the host has heard a value; the button stays down.
  bool BeginKnobDrag(HostProcess& host) {
    const int x = kKnobLeft + kKnobSize / 2;
    const int y = kKnobTop + kKnobSize / 2;
    Motion(x, y);
    Button(true);
    Motion(x, y - 20);
    return host.WaitForLine([](const std::string& line) { return StartsWith(line, "set Low Boost"); });
  }
  void AskToClose(Window window) {
    XEvent close{};
    close.xclient.type = ClientMessage;
    close.xclient.window = window;
    close.xclient.message_type = XInternAtom(mDisplay, "WM_PROTOCOLS", False);
    close.xclient.format = 32;
    close.xclient.data.l[0] = static_cast<long>(XInternAtom(mDisplay, "WM_DELETE_WINDOW", False));
    close.xclient.data.l[1] = CurrentTime;
    XSendEvent(mDisplay, window, False, NoEventMask, &close);
    XSync(mDisplay, False);
  }
  // The pointer's place on the screen.
  std::pair<int, int> PointerAt() {
    Window root = 0, child = 0;
    int rootX = 0, rootY = 0, x = 0, y = 0;
    unsigned mask = 0;
    XQueryPointer(mDisplay, DefaultRootWindow(mDisplay), &root, &child, &rootX, &rootY, &x, &y, &mask);
    return {rootX, rootY};
  }

  // The pixels of knob 1 as the server holds them.
  std::vector<unsigned long> KnobPixels(Window window) {
    XImage* image =
        XGetImage(mDisplay, window, kKnobLeft, kKnobTop, kKnobSize, kKnobSize, AllPlanes, ZPixmap);
    std::vector<unsigned long> pixels;
    if (!image)
      return pixels;
    for (int y = 0; y < kKnobSize; ++y)
      for (int x = 0; x < kKnobSize; ++x)
        pixels.push_back(XGetPixel(image, x, y));
    XDestroyImage(image);
    return pixels;
  }
  static int Differences(const std::vector<unsigned long>& a, const std::vector<unsigned long>& b) {
    if (a.size() != b.size())
      return -1;
    int count = 0;
    for (size_t i = 0; i < a.size(); ++i)
      count += a[i] != b[i];
    return count;
  }
  bool WaitFor(const std::function<bool()>& done) {
    for (const auto deadline = Clock::now() + kPatience; Clock::now() < deadline;
         std::this_thread::sleep_for(20ms))
      if (done())
        return true;
    return false;
  }
  void Motion(int x, int y) {
    XTestFakeMotionEvent(mDisplay, DefaultScreen(mDisplay), mWindowX + x, mWindowY + y, 5);
    XSync(mDisplay, False);
  }
  void Button(bool press) {
    XTestFakeButtonEvent(mDisplay, 1, press ? True : False, 5);
    XSync(mDisplay, False);
  }

  Display* mDisplay = nullptr;
  int mWindowX = kWindowX;
  int mWindowY = kWindowY;
};

TEST_F(EditorWindow, APersonTurnsAKnobTheHostAutomatesItAndClosesTheWindow) {
  HostProcess host({ORVEL_HOST_PATH, "editor", "--window", "--seconds", "60", "--module", ORVEL_MODULE_PATH});
  ASSERT_TRUE(host.Started());
  std::vector<unsigned long> resting;
  const Window window = ShownWindow(host, &resting);
  ASSERT_NE(window, 0u);

  const int x = kKnobLeft + kKnobSize / 2;
  const int y = kKnobTop + kKnobSize / 2;
  Motion(x, y);
  Button(true);
  for (int moved = 8; moved <= kFullRangeDrag; moved += 8)
    Motion(x, y - moved);
  Button(false);
  EXPECT_TRUE(host.WaitForLine([](const std::string& line) { return line == "release Low Boost"; }));
  const auto touch = std::find(host.lines.begin(), host.lines.end(), "touch Low Boost");
  EXPECT_NE(touch, host.lines.end());
  EXPECT_LT(std::find(host.lines.begin(), host.lines.end(), "press Low Boost"), touch)
      << "the press is offered to the host's view first";
  EXPECT_NE(std::find(host.lines.begin(), host.lines.end(), "set Low Boost = 10.00"), host.lines.end())
      << "a full drag up reaches the top of the range";
  EXPECT_TRUE(WaitFor([&] { return Differences(KnobPixels(window), resting) > 100; }))
      << "the pointer turned";

  // Back to 0 from the host: the knob shows its first frame again once its timer has run.
  host.Write("Low Boost=0\n");
  EXPECT_TRUE(
      host.WaitForLine([](const std::string& line) { return line == "automation Low Boost = 0.00"; }));
  EXPECT_TRUE(WaitFor([&] { return Differences(KnobPixels(window), resting) == 0; }));

  host.Write("Treble=3\n"); // only a warning
  AskToClose(window);
  EXPECT_EQ(host.WaitForExit(), std::optional<int>(0));
  EXPECT_TRUE(Printed(host, "window closed"));
}

TEST_F(EditorWindow, OnA192DpiScreenTheWindowHasTheEditorsDoubleSizeAsItsOnlySize) {
  const char resources[] = "Xft.dpi:\t192\n";
  XChangeProperty(mDisplay, DefaultRootWindow(mDisplay), XInternAtom(mDisplay, "RESOURCE_MANAGER", False),
                  XA_STRING, 8, PropModeReplace, reinterpret_cast<const unsigned char*>(resources),
                  static_cast<int>(sizeof resources - 1));
  XSync(mDisplay, False);
  HostProcess host({ORVEL_HOST_PATH, "editor", "--window", "--seconds", "60", "--module", ORVEL_MODULE_PATH});
  ASSERT_TRUE(host.Started());
  mWindowY = 0;
  const Window window = ShownWindow(host);
  ASSERT_NE(window, 0u);
  EXPECT_EQ(SizeOf(window), std::make_pair(2050, 702));
  XSizeHints hints{};
  long supplied = 0;
  ASSERT_TRUE(XGetWMNormalHints(mDisplay, window, &hints, &supplied));
  EXPECT_EQ(hints.flags & (PMinSize | PMaxSize), PMinSize | PMaxSize);
  EXPECT_EQ(std::make_pair(hints.min_width, hints.min_height), std::make_pair(2050, 702));
  EXPECT_EQ(std::make_pair(hints.max_width, hints.max_height), std::make_pair(2050, 702));
  AskToClose(window);
  EXPECT_EQ(host.WaitForExit(), std::optional<int>(0));
}

TEST_F(EditorWindow, AFullDragUpFromAWindowAtTheTopOfTheScreenReachesTheTopOfTheRange) {
  HostProcess host({ORVEL_HOST_PATH, "editor", "--window", "--seconds", "60", "--module", ORVEL_MODULE_PATH});
  ASSERT_TRUE(host.Started());
  mWindowY = 0;
  const Window window = ShownWindow(host);
  ASSERT_NE(window, 0u);
  const int x = kKnobLeft + kKnobSize / 2;
  const int y = kKnobTop + kKnobSize / 2; // 74 pixels below the screen's edge
  Motion(x, y);
  Button(true);
  // A mouse moves by steps from where the pointer is; the window puts it back after each.
  for (int moved = 8; moved <= 400; moved += 8) {
    XTestFakeRelativeMotionEvent(mDisplay, 0, -8, CurrentTime);
    XSync(mDisplay, False);
    const auto deadline = Clock::now() + 500ms;
    while (PointerAt().second != y && Clock::now() < deadline)
      std::this_thread::sleep_for(1ms);
  }
  Button(false);
  EXPECT_TRUE(host.WaitForLine([](const std::string& line) { return line == "release Low Boost"; }));
  EXPECT_TRUE(Printed(host, "set Low Boost = 10.00"));
  EXPECT_EQ(PointerAt(), std::make_pair(mWindowX + x, y)) << "shown where it was pressed";
  const auto repeated =
      std::adjacent_find(host.lines.begin(), host.lines.end(),
                         [](const auto& a, const auto& b) { return StartsWith(a, "set ") && a == b; });
  EXPECT_EQ(repeated, host.lines.end()) << "sent again: " << *repeated;
  AskToClose(window);
  EXPECT_EQ(host.WaitForExit(), std::optional<int>(0));
}

// The editor's child window of the host's window.
Window EditorChild(Display* display, Window window) {
  Window root = 0, parent = 0;
  Window* children = nullptr;
  unsigned count = 0;
  if (!XQueryTree(display, window, &root, &parent, &children, &count))
    return 0;
  const Window child = count == 1 ? children[0] : 0;
  if (children)
    XFree(children);
  return child;
}

TEST_F(EditorWindow, WindowsDestroyedFromOutsideEndTheGestureAndThenTheHostQuietly) {
  HostProcess host({ORVEL_HOST_PATH, "editor", "--window", "--seconds", "60", "--module", ORVEL_MODULE_PATH});
  ASSERT_TRUE(host.Started());
  const Window window = ShownWindow(host);
  ASSERT_NE(window, 0u);
  const Window child = EditorChild(mDisplay, window);
  ASSERT_NE(child, 0u);
  ASSERT_TRUE(BeginKnobDrag(host));
  XDestroyWindow(mDisplay, child);
  XSync(mDisplay, False);
  EXPECT_TRUE(host.WaitForLine([](const std::string& line) { return line == "release Low Boost"; }))
      << "the destroyed child ended the drag";
  Button(false);

  XDestroyWindow(mDisplay, window);
  XSync(mDisplay, False);
  EXPECT_EQ(host.WaitForExit(), std::optional<int>(0));
  EXPECT_TRUE(Printed(host, "window closed"));
  EXPECT_EQ(std::count(host.lines.begin(), host.lines.end(), "release Low Boost"), 1);
  // The editor may have traced errors of requests that met its destroyed window; the host has none.
  for (const std::string& line : host.lines)
    EXPECT_FALSE(StartsWith(line, "orvel-host:") && line.find("X error") != std::string::npos) << line;
}

// Disabled: now and then (1 run in 6 under AddressSanitizer) the host hangs when it closes the editor
// after the loss: Cairo's surface, going, waits for libX11's display lock, which libX11's own
// lost-connection path left taken. Run it with --gtest_also_run_disabled_tests.
TEST_F(EditorWindow, DISABLED_AServerLostMidDragReleasesTheGestureAndFailsWithOneError) {
#if defined(__SANITIZE_THREAD__)
  // As in the window's own test: libX11's lost-connection path is not ThreadSanitizer-clean.
  GTEST_SKIP() << "libX11's lost-connection path is not ThreadSanitizer-clean";
#endif
  const std::unique_ptr<XvfbServer> server = XvfbServer::Start();
  ASSERT_NE(server, nullptr);
  // The test's own connection to that server must survive its loss too.
  const XIOErrorHandler testIOHandler = XSetIOErrorHandler([](Display*) { return 0; });
  Display* shared = mDisplay;
  mDisplay = XOpenDisplay(server->DisplayName().c_str());
  ASSERT_NE(mDisplay, nullptr);
  XSetIOErrorExitHandler(
      mDisplay, [](Display*, void*) {}, nullptr);

  const std::string sharedName = getenv("DISPLAY");
  setenv("DISPLAY", server->DisplayName().c_str(), 1);
  HostProcess host({ORVEL_HOST_PATH, "editor", "--window", "--seconds", "60", "--module", ORVEL_MODULE_PATH});
  setenv("DISPLAY", sharedName.c_str(), 1);
  ASSERT_TRUE(host.Started());
  const Window window = ShownWindow(host);
  ASSERT_NE(window, 0u);
  ASSERT_TRUE(BeginKnobDrag(host));
  server->Kill();
  EXPECT_EQ(host.WaitForExit(), std::optional<int>(1));
  EXPECT_TRUE(Printed(host, "release Low Boost"));
  EXPECT_EQ(std::count_if(host.lines.begin(), host.lines.end(),
                          [](const std::string& line) { return StartsWith(line, "orvel-host: error: "); }),
            1);
  XCloseDisplay(mDisplay);
  mDisplay = shared;
  XSetIOErrorHandler(testIOHandler);
}

// The picture needs no display; it is here because it needs the program itself: in-process, the
// test's own use of Cairo would keep it loaded. Under AddressSanitizer the drawing libraries'
// caches, orphaned by the module's unloading, would be reported as leaks at the program's end.
TEST(EditorPictureProgram, EndsWithNothingLeftBehind) {
  const std::string path = testing::TempDir() + "orvel-editor-program.png";
  HostProcess host(
      {ORVEL_HOST_PATH, "editor", "--png", path, "--scale", "1.5", "--module", ORVEL_MODULE_PATH});
  ASSERT_TRUE(host.Started());
  EXPECT_EQ(host.WaitForExit(), std::optional<int>(0));
  for (const std::string& line : host.lines)
    EXPECT_EQ(line.find("Sanitizer"), std::string::npos) << line;
  std::remove(path.c_str());
}

TEST_F(EditorWindow, EndsAfterItsSecondsWithoutADisplayItFailsAtOnce) {
  HostProcess timed(
      {ORVEL_HOST_PATH, "editor", "--window", "--seconds", "0.5", "--module", ORVEL_MODULE_PATH});
  ASSERT_TRUE(timed.Started());
  EXPECT_EQ(timed.WaitForExit(), std::optional<int>(0));

  const std::string display = getenv("DISPLAY") ? getenv("DISPLAY") : "";
  setenv("DISPLAY", ":9999", 1);
  HostProcess lost({ORVEL_HOST_PATH, "editor", "--window", "--module", ORVEL_MODULE_PATH});
  setenv("DISPLAY", display.c_str(), 1);
  ASSERT_TRUE(lost.Started());
  EXPECT_EQ(lost.WaitForExit(), std::optional<int>(1));
}

} // namespace
} // namespace orvel_test
