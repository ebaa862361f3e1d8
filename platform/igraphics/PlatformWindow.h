#pragma once

#if defined(_WIN32)
struct HDC__;
#else
#include <cairo.h>
#endif

#include <cstdint>
#include <memory>
#include <string>

namespace iplug {
class IRunLoop;
}

namespace iplug::igraphics {

// What a window draws into: a Cairo context, or on Windows the window's GDI device context.
#if defined(_WIN32)
using WindowDrawContext = HDC__;
#else
using WindowDrawContext = cairo_t;
#endif

// Modifier keys and buttons held during a pointer event.
struct IMouseMod {
  bool L = false; // left button
  bool R = false; // right button
  bool S = false; // Shift
  bool C = false; // Ctrl
  bool A = false; // Alt
};

// Keys the text entry needs, independent of the window system.
enum class EVirtualKey : int {
  kNone = 0,
  kReturn,
  kEscape,
  kBackspace,
  kDelete,
  kLeft,
  kRight,
  kHome,
  kEnd,
  kTab
};

struct IKeyPress {
  EVirtualKey vk = EVirtualKey::kNone;
  char utf8[8] = {}; // the text the key types, when it types any
  bool S = false;
  bool C = false;
  bool A = false;
};

enum class ECursor : int { kArrow = 0, kSizeNWSE };

// What a platform window asks of the graphics object it shows. Every call comes on the window's
// thread. Pointer positions are in window pixels; the client divides by its own pixel scale.
class IWindowClient {
public:
  virtual ~IWindowClient() = default;
  virtual void OnWindowMouseDown(float x, float y, const IMouseMod& mod) = 0;
  virtual void OnWindowMouseUp(float x, float y, const IMouseMod& mod) = 0;
  // A move with a button held.
  virtual void OnWindowMouseDrag(float x, float y, float dX, float dY, const IMouseMod& mod) = 0;
  // A move with no button held.
  virtual void OnWindowMouseOver(float x, float y, const IMouseMod& mod) = 0;
  virtual void OnWindowMouseOut() = 0;
  // Follows the second press of a double click (the press itself was delivered first).
  virtual void OnWindowMouseDblClick(float x, float y, const IMouseMod& mod) = 0;
  // One unit per wheel notch; positive is up.
  virtual void OnWindowMouseWheel(float x, float y, const IMouseMod& mod, float delta) = 0;
  // Returns whether the key was used.
  virtual bool OnWindowKeyDown(const IKeyPress& key) = 0;
  // Paced at the frame rate: whether anything needs drawing.
  virtual bool WindowNeedsRedraw() = 0;
  // Draws the whole editor into a surface of the window's pixel size.
  virtual void DrawWindow(WindowDrawContext* context) = 0;
  // The window was closed by the system (not by the graphics object).
  virtual void OnWindowClosedBySystem() {}
};

// What the graphics object asks of its platform window.
class IPlatformWindow {
public:
  virtual ~IPlatformWindow() = default;
  // The native handle (an X11 window id on Linux, an HWND on Windows) as the host would see it.
  virtual void* NativeHandle() const = 0;
  // Position and size within the parent, in pixels.
  virtual int X() const = 0;
  virtual int Y() const = 0;
  virtual int PixelWidth() const = 0;
  virtual int PixelHeight() const = 0;
  virtual void Resize(int pixelWidth, int pixelHeight) = 0;
  // Asks for a redraw at the next paced frame.
  virtual void Invalidate() = 0;
  virtual void SetCursor(ECursor cursor) = 0;
  // Hides the pointer (while a knob is dragged) or shows it again.
  virtual void HideCursor(bool hide) = 0;
  // Whether the system reports a touch digitiser that is ready.
  virtual bool TouchDeviceReady() const = 0;
  virtual void RegisterTouchWindow() = 0;
};

// Where a platform window lives: a parent window handed over by the host, and the run loop of
// the host's view when the host offers one (else null: the module's own message pump is used).
struct WindowPlacement {
  void* parent = nullptr;
  int x = 0;
  int y = 0;
  int pixelWidth = 0;
  int pixelHeight = 0;
  int frameRate = 60;
  IRunLoop* runLoop = nullptr;
};

// Opens a visible child window of placement.parent. Returns null, with a trace line, when the
// display cannot be opened or the parent is not a window.
std::unique_ptr<IPlatformWindow> OpenPlatformWindow(const WindowPlacement& placement, IWindowClient& client);

// The parent window's DPI, or 96 when the system offers no per-window DPI.
int ParentWindowDpi(void* parent);

} // namespace iplug::igraphics
