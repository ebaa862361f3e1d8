#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/igraphics/PlatformWindow.h"

namespace orvel_test {

// A graphics object stand-in that writes down every call its window makes, one line each:
// "down 5,6 [L]", "drag 15,26 by 10,20 [L]", "double 5,6 [L]", "wheel 5,6 1 []", "out".
class RecordingClient final : public iplug::igraphics::IWindowClient {
public:
  void OnWindowMouseDown(float x, float y, const iplug::igraphics::IMouseMod& mod) override;
  void OnWindowMouseUp(float x, float y, const iplug::igraphics::IMouseMod& mod) override;
  void OnWindowMouseDrag(float x, float y, float dX, float dY,
                         const iplug::igraphics::IMouseMod& mod) override;
  void OnWindowMouseOver(float x, float y, const iplug::igraphics::IMouseMod& mod) override;
  void OnWindowMouseOut() override { events.push_back("out"); }
  void OnWindowMouseDblClick(float x, float y, const iplug::igraphics::IMouseMod& mod) override;
  void OnWindowMouseWheel(float x, float y, const iplug::igraphics::IMouseMod& mod, float delta) override;
  bool OnWindowKeyDown(const iplug::igraphics::IKeyPress&) override { return false; }
  bool WindowNeedsRedraw() override {
    ++redrawQuestions;
    return needsRedraw;
  }
  void DrawWindow(HDC__*) override {
    ++draws;
    needsRedraw = false;
  }
  void OnWindowClosedBySystem() override { ++closedBySystem; }

  // The events but hovering and leaving, which the pointer's place on the screen may add.
  std::vector<std::string> Presses() const;

  std::vector<std::string> events;
  bool needsRedraw = false;
  int redrawQuestions = 0;
  int draws = 0;
  int closedBySystem = 0;
};

// A visible top-level window of the test, the host's, in which the editor's windows open; and the
// thread's message pump.
class HostWindowFixture : public testing::Test {
protected:
  void SetUp() override;
  void TearDown() override;

  // A child of the host window through the platform layer, at 10, 20 and 320 x 240 pixels.
  std::unique_ptr<iplug::igraphics::IPlatformWindow> OpenChild(RecordingClient& client, int frameRate = 60);
  // Dispatches the thread's messages for that long.
  static void Pump(std::chrono::milliseconds duration);
  // Dispatches the thread's messages until the condition holds, for two seconds at most.
  static bool PumpUntil(const std::function<bool()>& condition);
  // Posts a pointer message to the window, at window pixels x, y with the key state.
  static void Post(HWND window, UINT message, int x, int y, WPARAM state);

  static std::wstring ClassOf(HWND window);
  static std::wstring TitleOf(HWND window);
  static RECT ClientRectOf(HWND window);
  // Whether the editor's window class is registered now.
  static bool EditorClassRegistered();

  HWND mHost = nullptr;
};

} // namespace orvel_test
