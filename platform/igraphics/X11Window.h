#pragma once

#include <chrono>
#include <memory>

#include "platform/igraphics/PlatformWindow.h"
#include "platform/igraphics/PointerTracker.h"
#include "platform/iplug/RunLoop.h"
#include "platform/iplug/Timer.h"

struct _XDisplay;
union _XEvent;
struct _XGC;

namespace iplug::igraphics {

// The editor's window on X11: a child of the host's parent window on a display connection of its
// own, drawn with Cairo into a back pixmap that is copied to the window, so nothing flickers.
//
// Every call, all input and all drawing happen on the thread that opened the window. With the
// host's run loop, the window watches its connection's descriptor and paces frames with the loop's
// timer; without one, a framework timer of that thread does both whenever the thread pumps its
// messages (MessagePump). The client must not destroy the window from inside one of its calls.
//
// X errors of this connection are traced and never end the process; when the parent goes away or
// the server is lost, the window stops, tells its client once, and ignores later calls.
class X11Window final : public IPlatformWindow, private IFdHandler, private ITimerHandler {
public:
  using XID = unsigned long;

  // Null, with a trace line, when there is no parent, the display cannot be opened, or the
  // parent is not a window.
  static std::unique_ptr<X11Window> Open(const WindowPlacement& placement, IWindowClient& client);
  ~X11Window() override;
  X11Window(const X11Window&) = delete;
  X11Window& operator=(const X11Window&) = delete;

  void* NativeHandle() const override;
  int X() const override { return mX; }
  int Y() const override { return mY; }
  int PixelWidth() const override { return mWidth; }
  int PixelHeight() const override { return mHeight; }
  // Sizes are limited to 1 .. 32767 pixels, as X allows.
  void Resize(int pixelWidth, int pixelHeight) override;
  void Invalidate() override { mInvalidated = true; }
  void SetCursor(ECursor cursor) override;
  // While hidden during a press, the pointer is put back at the press point after each movement,
  // and so shows there at the release.
  void HideCursor(bool hide) override;
  // Touches reach the window as pointer presses through the server's pointer emulation, and the
  // editor has no gestures of its own for several fingers, so no touch device is looked for.
  bool TouchDeviceReady() const override { return false; }
  void RegisterTouchWindow() override {}

private:
  X11Window(_XDisplay* display, IWindowClient& client, int frameRate);
  bool Create(const WindowPlacement& placement);
  void JoinRunLoop(iplug::IRunLoop* runLoop);
  void LeaveRunLoop();

  void OnFdReady(int fd) override;
  void OnTimer() override;

  void ProcessEvents();
  void Dispatch(_XEvent& event);
  void OnButtonPress(_XEvent& event);
  void OnButtonRelease(_XEvent& event);
  void OnMotion(_XEvent& event);
  void OnKeyPress(_XEvent& event);
  void PaceFrame();
  bool MakeBackBuffer();
  void DropBackBuffer();
  void Present();
  void DefineCursor();
  // The window is destroyed or the connection lost: stop, and tell the client once.
  void Stop();
  bool Live() const { return !mStopped && !mConnectionLost; }
  static void OnConnectionLost(_XDisplay* display, void* window);

  IWindowClient& mClient;
  _XDisplay* const mDisplay;
  const std::chrono::milliseconds mFramePeriod;
  XID mWindow = 0;
  void* mVisual = nullptr;
  int mDepth = 0;
  int mX = 0;
  int mY = 0;
  int mWidth = 1;
  int mHeight = 1;

  XID mBackBuffer = 0;
  _XGC* mCopyGC = nullptr;
  cairo_surface_t* mBackSurface = nullptr;
  bool mBackBufferDrawn = false;
  bool mInvalidated = true;
  // While the client draws, a resize only marks the back buffer for dropping afterwards.
  bool mDrawing = false;
  bool mBackBufferStale = false;

  XID mArrowCursor = 0;
  XID mSizeCursor = 0;
  XID mBlankCursor = 0;
  ECursor mCursor = ECursor::kArrow;
  bool mCursorHidden = false;

  PointerTracker mPointer;
  // The pointer is on its way back to the press point: events from the request with this serial
  // on are measured from there.
  bool mMovingBack = false;
  unsigned long mMoveBackSerial = 0;

  bool mStopped = false;
  bool mConnectionLost = false;

  iplug::IRunLoop* mRunLoop = nullptr;
  std::unique_ptr<iplug::Timer> mOwnTimer;
};

} // namespace iplug::igraphics
