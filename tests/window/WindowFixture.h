#pragma once

#include <gtest/gtest.h>

// After GoogleTest: Xlib's macros (None, Bool) would clash with its names.
#include <X11/Xlib.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/igraphics/PlatformWindow.h"
#include "tools/orvel-host/host-side/HostRunLoop.h"
#include "window/XvfbServer.h"

namespace orvel_test {

// "L R S C A" for the flags that are set.
std::string ModText(const iplug::igraphics::IMouseMod& mod);

// A graphics object stand-in that writes down every call its window makes, one line each:
// "down 5,6 [L]", "drag 15,26 by 10,20 [L]", "wheel 5,6 -1 []", "key Return [S]", "key 'a' []".
class RecordingClient final : public iplug::igraphics::IWindowClient {
public:
  void OnWindowMouseDown(float x, float y, const iplug::igraphics::IMouseMod& mod) override;
  void OnWindowMouseUp(float x, float y, const iplug::igraphics::IMouseMod& mod) override;
  void OnWindowMouseDrag(float x, float y, float dX, float dY,
                         const iplug::igraphics::IMouseMod& mod) override;
  void OnWindowMouseOver(float x, float y, const iplug::igraphics::IMouseMod& mod) override;
  void OnWindowMouseOut() override;
  void OnWindowMouseDblClick(float x, float y, const iplug::igraphics::IMouseMod& mod) override;
  void OnWindowMouseWheel(float x, float y, const iplug::igraphics::IMouseMod& mod, float delta) override;
  bool OnWindowKeyDown(const iplug::igraphics::IKeyPress& key) override;
  bool WindowNeedsRedraw() override;
  void DrawWindow(cairo_t* cr) override;
  void OnWindowClosedBySystem() override { ++closedBySystem; }

  // Events other than hovering ("over" lines), which the pointer's way into place may add.
  std::vector<std::string> Presses() const;

  std::vector<std::string> events;
  bool needsRedraw = false;
  int redrawQuestions = 0;
  int draws = 0;
  int drawnWidth = 0;
  int drawnHeight = 0;
  double red = 1.0, green = 0.0, blue = 0.0;
  // Runs inside DrawWindow, after the painting.
  std::function<void()> whileDrawing;
  int closedBySystem = 0;
};

// An X server, the test's own connection to it, a mapped top-level parent window at a known place
// on the screen, the host's run loop, and a recording client.
class WindowFixture : public testing::Test {
protected:
  static constexpr int kParentX = 100;
  static constexpr int kParentY = 80;
  static constexpr int kChildX = 10;
  static constexpr int kChildY = 20;

  void SetUp() override;
  void TearDown() override;

  // A child of the parent at kChildX, kChildY, 320 x 240 pixels, on the host's run loop.
  std::unique_ptr<iplug::igraphics::IPlatformWindow> OpenChild(bool onRunLoop = true);
  static Window IdOf(const iplug::igraphics::IPlatformWindow& window);
  static void* Handle(Window window);

  // Synthetic input through XTest; positions are in the child's pixels.
  void MovePointer(int x, int y, unsigned long delayMs = 0);
  void Button(unsigned int button, bool press, unsigned long delayMs = 0);
  void Click(unsigned int button, int x, int y);
  void Key(unsigned long keysym, bool press);
  // Clicks the window and waits until the server has given it the keyboard.
  void ClickForKeyboard(const iplug::igraphics::IPlatformWindow& window);

  // Runs the host's run loop until `done`, for at most a few seconds.
  bool RunUntil(const std::function<bool()>& done);
  // Runs the run loop until the server, asked on the test's own connection, shows what `check`
  // looks for: what the window's connection sent may reach the server after the test's requests.
  bool ServerShows(const std::function<bool()>& check);
  // Errors the server reported to the test's own connection since the last call.
  static int TakeErrors();

  XvfbServer* mServer = nullptr;
  Display* mDisplay = nullptr;
  Window mParent = 0;
  orvel::host::HostRunLoop mRunLoop;
  RecordingClient mClient;
};

} // namespace orvel_test
