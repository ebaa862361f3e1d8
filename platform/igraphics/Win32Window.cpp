// The Windows half of PlatformWindow.h: a child window of the host's, driven by the thread's own
// message loop. Pacing comes from a window timer; the host's run loop is not needed here.
#include <windows.h>
#include <windowsx.h>

#include <versionhelpers.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <mutex>

#include "platform/igraphics/ModuleHandle.h"
#include "platform/igraphics/PlatformWindow.h"
#include "platform/igraphics/PointerTracker.h"
#include "platform/igraphics/Trace.h"

namespace iplug::igraphics {

namespace {

// The system's cursors by their resource numbers, for the wide-character calls.
HCURSOR SystemCursor(LPSTR id) {
  return LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(id));
}

constexpr wchar_t kWindowClass[] = L"IPlugWndClass";
constexpr UINT_PTR kRedrawTimer = 1;
// Older systems' timers tick no faster than this.
constexpr UINT kLegacyTimerMs = 15;

IMouseMod MouseModOf(WPARAM state) {
  IMouseMod mod;
  mod.L = (state & MK_LBUTTON) != 0;
  mod.R = (state & MK_RBUTTON) != 0;
  mod.S = (state & MK_SHIFT) != 0;
  mod.C = (state & MK_CONTROL) != 0;
  mod.A = GetKeyState(VK_MENU) < 0;
  return mod;
}

EVirtualKey VirtualKeyOf(WPARAM key) {
  switch (key) {
  case VK_RETURN:
    return EVirtualKey::kReturn;
  case VK_ESCAPE:
    return EVirtualKey::kEscape;
  case VK_BACK:
    return EVirtualKey::kBackspace;
  case VK_DELETE:
    return EVirtualKey::kDelete;
  case VK_LEFT:
    return EVirtualKey::kLeft;
  case VK_RIGHT:
    return EVirtualKey::kRight;
  case VK_HOME:
    return EVirtualKey::kHome;
  case VK_END:
    return EVirtualKey::kEnd;
  case VK_TAB:
    return EVirtualKey::kTab;
  default:
    return EVirtualKey::kNone;
  }
}

// The window class's registration, shared by the open windows (below).
bool AcquireWindowClass();
void ReleaseWindowClass();

class Win32Window final : public IPlatformWindow {
public:
  // Double clicks by the system's settings: its time, and its rectangle about the first press.
  Win32Window(IWindowClient& client, int frameRate)
      : mClient(client), mFrameRate(std::max(1, frameRate)),
        mPointer(GetDoubleClickTime(),
                 std::max(GetSystemMetrics(SM_CXDOUBLECLK), GetSystemMetrics(SM_CYDOUBLECLK)) / 2) {}
  ~Win32Window() override {
    if (mWindow) {
      mClosing = true;
      DestroyWindow(mWindow);
    }
    if (mHoldsClass)
      ReleaseWindowClass();
  }

  bool Open(const WindowPlacement& placement);

  void* NativeHandle() const override { return mWindow; }
  int X() const override { return Rect().left; }
  int Y() const override { return Rect().top; }
  int PixelWidth() const override { return mWidth; }
  int PixelHeight() const override { return mHeight; }
  void Resize(int pixelWidth, int pixelHeight) override {
    mWidth = std::max(1, pixelWidth);
    mHeight = std::max(1, pixelHeight);
    SetWindowPos(mWindow, nullptr, 0, 0, mWidth, mHeight, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    Invalidate();
  }
  void Invalidate() override { InvalidateRect(mWindow, nullptr, FALSE); }
  void SetCursor(ECursor cursor) override {
    mCursor = cursor;
    ::SetCursor(SystemCursor(cursor == ECursor::kSizeNWSE ? IDC_SIZENWSE : IDC_ARROW));
  }
  // While hidden during a press, the pointer is put back at the press point after each movement,
  // and so shows there at the release.
  void HideCursor(bool hide) override {
    mPointer.Hold(hide);
    if (hide != mCursorHidden)
      ShowCursor(hide ? FALSE : TRUE);
    mCursorHidden = hide;
  }
  bool TouchDeviceReady() const override {
    const int digitizer = GetSystemMetrics(SM_DIGITIZER);
    return (digitizer & NID_READY) != 0 && (digitizer & (NID_INTEGRATED_TOUCH | NID_EXTERNAL_TOUCH)) != 0;
  }
  void RegisterTouchWindow() override { ::RegisterTouchWindow(mWindow, 0); }

  static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

private:
  RECT Rect() const {
    RECT rect{};
    GetWindowRect(mWindow, &rect);
    MapWindowPoints(HWND_DESKTOP, GetParent(mWindow), reinterpret_cast<POINT*>(&rect), 2);
    return rect;
  }
  LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);

  IWindowClient& mClient;
  const int mFrameRate;
  HWND mWindow = nullptr;
  int mWidth = 0;
  int mHeight = 0;
  PointerTracker mPointer;
  bool mTrackingLeave = false;
  bool mClosing = false;
  bool mCursorHidden = false;
  ECursor mCursor = ECursor::kArrow;
  bool mHoldsClass = false;
};

// One registration of the class serves every open window of the process: the first window
// registers it with the handle of the module that holds the procedure, the last one to close
// unregisters it. A class left registered would outlive the module's unloading and send the next
// loaded copy's windows to a procedure that is gone.
struct WindowClassUsers {
  std::mutex lock;
  int windows = 0;
};

WindowClassUsers& TheWindowClassUsers() {
  static WindowClassUsers users;
  return users;
}

bool AcquireWindowClass() {
  WindowClassUsers& users = TheWindowClassUsers();
  const std::lock_guard<std::mutex> guard(users.lock);
  if (users.windows == 0) {
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = Win32Window::Procedure;
    windowClass.hInstance = static_cast<HINSTANCE>(ThisModuleHandle());
    windowClass.hCursor = SystemCursor(IDC_ARROW);
    windowClass.lpszClassName = kWindowClass;
    if (RegisterClassW(&windowClass) == 0)
      return false;
  }
  ++users.windows;
  return true;
}

void ReleaseWindowClass() {
  WindowClassUsers& users = TheWindowClassUsers();
  const std::lock_guard<std::mutex> guard(users.lock);
  if (--users.windows == 0)
    UnregisterClassW(kWindowClass, static_cast<HINSTANCE>(ThisModuleHandle()));
}

bool Win32Window::Open(const WindowPlacement& placement) {
  mHoldsClass = AcquireWindowClass();
  if (!mHoldsClass) {
    Trace("the editor's window class cannot be registered");
    return false;
  }
  mWidth = std::max(1, placement.pixelWidth);
  mHeight = std::max(1, placement.pixelHeight);
  mWindow = CreateWindowExW(0, kWindowClass, L"IPlug", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, placement.x,
                            placement.y, mWidth, mHeight, static_cast<HWND>(placement.parent), nullptr,
                            static_cast<HINSTANCE>(ThisModuleHandle()), this);
  if (!mWindow)
    return false;
  const UINT interval =
      IsWindows8OrGreater() ? static_cast<UINT>(std::max(1, 1000 / mFrameRate)) : kLegacyTimerMs;
  SetTimer(mWindow, kRedrawTimer, interval, nullptr);
  return true;
}

LRESULT CALLBACK Win32Window::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    auto* self = static_cast<Win32Window*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
    self->mWindow = window;
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
  }
  auto* self = reinterpret_cast<Win32Window*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (!self)
    return DefWindowProcW(window, message, wParam, lParam);
  return self->Handle(message, wParam, lParam);
}

LRESULT Win32Window::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
  const auto x = static_cast<float>(GET_X_LPARAM(lParam));
  const auto y = static_cast<float>(GET_Y_LPARAM(lParam));
  switch (message) {
  case WM_TIMER:
    if (wParam == kRedrawTimer && mClient.WindowNeedsRedraw())
      Invalidate();
    return 0;
  case WM_PAINT: {
    PAINTSTRUCT paint;
    HDC context = BeginPaint(mWindow, &paint);
    mClient.DrawWindow(context);
    EndPaint(mWindow, &paint);
    return 0;
  }
  case WM_ERASEBKGND:
    return 1;
  case WM_LBUTTONDOWN:
  case WM_RBUTTONDOWN:
    SetFocus(mWindow);
    SetCapture(mWindow);
    // The class asks for no double-click messages: every press comes here, and the tracker
    // tells the double clicks by the press's time, as on the other window systems.
    mPointer.Press(mClient,
                   message == WM_LBUTTONDOWN ? PointerTracker::Button::Left : PointerTracker::Button::Right,
                   x, y, MouseModOf(wParam | (message == WM_LBUTTONDOWN ? MK_LBUTTON : MK_RBUTTON)),
                   static_cast<uint32_t>(GetMessageTime()));
    return 0;
  case WM_LBUTTONUP:
  case WM_RBUTTONUP: {
    ReleaseCapture();
    IMouseMod mod = MouseModOf(wParam);
    (message == WM_LBUTTONUP ? mod.L : mod.R) = true;
    mClient.OnWindowMouseUp(x, y, mod);
    return 0;
  }
  case WM_MOUSEMOVE: {
    if (!mTrackingLeave) {
      TRACKMOUSEEVENT track{sizeof(TRACKMOUSEEVENT), TME_LEAVE, mWindow, 0};
      mTrackingLeave = TrackMouseEvent(&track) != 0;
    }
    if (mPointer.Move(mClient, x, y, MouseModOf(wParam))) {
      POINT press{static_cast<LONG>(std::lround(mPointer.PressX())),
                  static_cast<LONG>(std::lround(mPointer.PressY()))};
      ClientToScreen(mWindow, &press);
      SetCursorPos(press.x, press.y);
      mPointer.MovedBack();
    }
    return 0;
  }
  case WM_MOUSELEAVE:
    mTrackingLeave = false;
    mClient.OnWindowMouseOut();
    return 0;
  case WM_MOUSEWHEEL: {
    // The wheel's position comes in screen coordinates.
    POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    ScreenToClient(mWindow, &point);
    const float notches = static_cast<float>(GET_WHEEL_DELTA_WPARAM(wParam)) / WHEEL_DELTA;
    mClient.OnWindowMouseWheel(static_cast<float>(point.x), static_cast<float>(point.y),
                               MouseModOf(GET_KEYSTATE_WPARAM(wParam)), notches);
    return 0;
  }
  case WM_KEYDOWN: {
    IKeyPress key;
    key.vk = VirtualKeyOf(wParam);
    key.S = GetKeyState(VK_SHIFT) < 0;
    key.C = GetKeyState(VK_CONTROL) < 0;
    key.A = GetKeyState(VK_MENU) < 0;
    if (key.vk != EVirtualKey::kNone && mClient.OnWindowKeyDown(key))
      return 0;
    break;
  }
  case WM_CHAR: {
    // Typed text, as UTF-8; the keys above arrive through WM_KEYDOWN.
    const wchar_t typed = static_cast<wchar_t>(wParam);
    if (typed < L' ' || typed == 0x7F)
      return 0;
    IKeyPress key;
    WideCharToMultiByte(CP_UTF8, 0, &typed, 1, key.utf8, sizeof key.utf8 - 1, nullptr, nullptr);
    key.S = GetKeyState(VK_SHIFT) < 0;
    key.C = GetKeyState(VK_CONTROL) < 0;
    key.A = GetKeyState(VK_MENU) < 0;
    mClient.OnWindowKeyDown(key);
    return 0;
  }
  case WM_SETCURSOR:
    if (LOWORD(lParam) == HTCLIENT) {
      SetCursor(mCursor);
      return TRUE;
    }
    break;
  case WM_DESTROY:
    KillTimer(mWindow, kRedrawTimer);
    SetWindowLongPtrW(mWindow, GWLP_USERDATA, 0);
    mWindow = nullptr;
    if (!mClosing)
      mClient.OnWindowClosedBySystem();
    return 0;
  default:
    break;
  }
  return DefWindowProcW(mWindow, message, wParam, lParam);
}

} // namespace

std::unique_ptr<IPlatformWindow> OpenPlatformWindow(const WindowPlacement& placement, IWindowClient& client) {
  if (!placement.parent || !IsWindow(static_cast<HWND>(placement.parent))) {
    Trace("the editor's parent is not a window");
    return nullptr;
  }
  auto window = std::make_unique<Win32Window>(client, placement.frameRate);
  if (!window->Open(placement)) {
    Trace("the editor's window cannot be created");
    return nullptr;
  }
  return window;
}

int ParentWindowDpi(void* parent) {
  // Per-window DPI came with Windows 10 (1607); older systems have none to offer.
  using GetDpiForWindowProc = UINT(WINAPI*)(HWND);
  static const auto getDpiForWindow = reinterpret_cast<GetDpiForWindowProc>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"user32.dll"), "GetDpiForWindow")));
  if (!getDpiForWindow || !parent || !IsWindow(static_cast<HWND>(parent)))
    return 96;
  const UINT dpi = getDpiForWindow(static_cast<HWND>(parent));
  return dpi > 0 ? static_cast<int>(dpi) : 96;
}

} // namespace iplug::igraphics
