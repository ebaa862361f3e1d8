/*
 * Gives the window tests a visible host window, a way to run the thread's message queue, and a
 * client that writes each window callback down as one text line. The RecordingClient callbacks
 * build their lines from At and ModText. Presses then drops the hover and leave lines, so
 * expectations do not depend on where the real pointer is. SetUp creates the host window before
 * any test opens children in it. Posted messages reach the window procedures only while Pump or
 * PumpUntil dispatches this thread's queue.
 */
#include "HostWindowFixture.h"

#include <windowsx.h>

#include <cmath>
#include <sstream>

#include "platform/igraphics/ModuleHandle.h"

namespace orvel_test {

namespace {

constexpr wchar_t kHostClass[] = L"OrvelTestHost";

// Letters come in a fixed order, L R S C A, one space apart and in brackets; left and shift set
// give "[L S]", and no modifier gives "[]".
std::string ModText(const iplug::igraphics::IMouseMod& mod) {
  std::string text;
  for (const auto& [set, letter] : {std::pair{mod.L, "L"}, std::pair{mod.R, "R"}, std::pair{mod.S, "S"},
                                    std::pair{mod.C, "C"}, std::pair{mod.A, "A"}}) {
    if (!set)
      continue;
    if (!text.empty())
      text += ' ';
    text += letter;
  }
  return "[" + text + "]";
}

// Default stream formatting prints whole floats without a decimal point, so 50.0f and 60.0f give
// "50,60" and -2.0f gives "-2", as the tests expect.
std::string At(float x, float y) {
  std::ostringstream out;
  out << x << ',' << y;
  return out.str();
}

} // namespace

void RecordingClient::OnWindowMouseDown(float x, float y, const iplug::igraphics::IMouseMod& mod) {
  events.push_back("down " + At(x, y) + " " + ModText(mod));
}

void RecordingClient::OnWindowMouseUp(float x, float y, const iplug::igraphics::IMouseMod& mod) {
  events.push_back("up " + At(x, y) + " " + ModText(mod));
}

void RecordingClient::OnWindowMouseDrag(float x, float y, float dX, float dY,
                                        const iplug::igraphics::IMouseMod& mod) {
  events.push_back("drag " + At(x, y) + " by " + At(dX, dY) + " " + ModText(mod));
}

void RecordingClient::OnWindowMouseOver(float x, float y, const iplug::igraphics::IMouseMod& mod) {
  events.push_back("over " + At(x, y) + " " + ModText(mod));
}

void RecordingClient::OnWindowMouseDblClick(float x, float y, const iplug::igraphics::IMouseMod& mod) {
  events.push_back("double " + At(x, y) + " " + ModText(mod));
}

void RecordingClient::OnWindowMouseWheel(float x, float y, const iplug::igraphics::IMouseMod& mod,
                                         float delta) {
  std::ostringstream out;
  out << delta;
  events.push_back("wheel " + At(x, y) + " " + out.str() + " " + ModText(mod));
}

std::vector<std::string> RecordingClient::Presses() const {
  std::vector<std::string> presses;
  for (const std::string& event : events)
    if (event.rfind("over ", 0) != 0 && event != "out")
      presses.push_back(event);
  return presses;
}

void HostWindowFixture::SetUp() {
  WNDCLASSW hostClass{};
  hostClass.lpfnWndProc = DefWindowProcW;
  hostClass.hInstance = GetModuleHandleW(nullptr);
  hostClass.lpszClassName = kHostClass;
  // The result is not checked: in a later test the class is already registered, so this call fails
  // and CreateWindowExW uses the earlier registration.
  RegisterClassW(&hostClass);
  mHost = CreateWindowExW(0, kHostClass, L"Orvel test host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 1200,
                          600, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
  ASSERT_NE(mHost, nullptr);
  // Lets the new window's first messages (show, paint) be handled before the test begins.
  Pump(std::chrono::milliseconds(20));
}

void HostWindowFixture::TearDown() {
  // A test may already have destroyed the host window itself.
  if (IsWindow(mHost))
    DestroyWindow(mHost);
  Pump(std::chrono::milliseconds(10));
}

std::unique_ptr<iplug::igraphics::IPlatformWindow> HostWindowFixture::OpenChild(RecordingClient& client,
                                                                                int frameRate) {
  iplug::igraphics::WindowPlacement placement;
  placement.parent = mHost;
  placement.x = 10;
  placement.y = 20;
  placement.pixelWidth = 320;
  placement.pixelHeight = 240;
  placement.frameRate = frameRate;
  return iplug::igraphics::OpenPlatformWindow(placement, client);
}

void HostWindowFixture::Pump(std::chrono::milliseconds duration) {
  const auto end = std::chrono::steady_clock::now() + duration;
  // The queue is drained at least once even for a zero duration; the double-click cases pass a
  // pause of 0.
  do {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
    Sleep(1);
  } while (std::chrono::steady_clock::now() < end);
}

bool HostWindowFixture::PumpUntil(const std::function<bool()>& condition) {
  // The condition is checked before the clock, so one that already holds returns true without
  // pumping.
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(2);
  while (!condition()) {
    if (std::chrono::steady_clock::now() >= end)
      return false;
    Pump(std::chrono::milliseconds(5));
  }
  return true;
}

void HostWindowFixture::Post(HWND window, UINT message, int x, int y, WPARAM state) {
  // x goes in the low word of lParam and y in the high word; the key state such as MK_LBUTTON goes
  // in wParam.
  PostMessageW(window, message, state, MAKELPARAM(x, y));
}

std::wstring HostWindowFixture::ClassOf(HWND window) {
  wchar_t name[64] = {};
  GetClassNameW(window, name, 64);
  return name;
}

std::wstring HostWindowFixture::TitleOf(HWND window) {
  wchar_t title[64] = {};
  GetWindowTextW(window, title, 64);
  return title;
}

RECT HostWindowFixture::ClientRectOf(HWND window) {
  RECT rect{};
  GetClientRect(window, &rect);
  return rect;
}

bool HostWindowFixture::EditorClassRegistered() {
  WNDCLASSEXW info{};
  info.cbSize = sizeof info;
  // Classes are looked up per instance handle, so this asks under the handle ThisModuleHandle
  // gives, not the executable handle SetUp used for the host class.
  return GetClassInfoExW(static_cast<HINSTANCE>(iplug::igraphics::ThisModuleHandle()), L"IPlugWndClass",
                         &info) != 0;
}

} // namespace orvel_test
