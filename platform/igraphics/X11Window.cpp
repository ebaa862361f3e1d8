#include "platform/igraphics/X11Window.h"

#include <X11/Xlib.h>
#include <X11/Xresource.h>
#include <X11/Xutil.h>
#include <X11/cursorfont.h>
#include <X11/keysym.h>
#include <cairo-xlib.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <utility>

namespace iplug::igraphics {

namespace {

constexpr char kWindowClass[] = "IPlugWndClass";
constexpr char kWindowTitle[] = "IPlug";
constexpr int kDefaultDpi = 96;
// A second press within this time and distance of the first makes a double click.
constexpr uint32_t kDoubleClickMs = 400;
constexpr int kDoubleClickPixels = 4;
constexpr long kEventMask = ExposureMask | StructureNotifyMask | ButtonPressMask | ButtonReleaseMask |
                            PointerMotionMask | EnterWindowMask | LeaveWindowMask | KeyPressMask;

void Trace(const char* format, ...) __attribute__((format(printf, 1, 2)));
void Trace(const char* format, ...) {
  std::va_list args;
  va_start(args, format);
  std::fputs("IPlug X11 window: ", stderr);
  std::vfprintf(stderr, format, args);
  std::fputc('\n', stderr);
  va_end(args);
}

// Xlib must know about threads before the first connection; libX11 1.8 does this by itself,
// and a second call is harmless.
void InitXlibOnce() {
  static std::once_flag once;
  std::call_once(once, [] {
    XInitThreads();
    XrmInitialize();
  });
}

// Xlib reports protocol errors and a lost connection to process-wide handlers, whose defaults end
// the process. Every call on one of our connections runs inside a trap: errors of that connection
// are traced and counted, and a lost connection is left to the connection's exit handler (which
// returns); what happens on other connections (the host's) goes on to the handlers that were
// there before. Traps of all threads share one lock, so a thread that does not hold it is in no
// trap of ours.
class ErrorTrap {
public:
  explicit ErrorTrap(Display* display) : mDisplay(display), mHold(Lock()), mOuter(sInnermost) {
    const XErrorHandler previous = XSetErrorHandler(&ErrorTrap::OnError);
    const XIOErrorHandler previousIO = XSetIOErrorHandler(&ErrorTrap::OnIOError);
    if (!mOuter) {
      sHostHandler.store(previous, std::memory_order_release);
      sHostIOHandler.store(previousIO, std::memory_order_release);
    }
    sInnermost = this;
  }
  ~ErrorTrap() {
    sInnermost = mOuter;
    if (mOuter)
      return;
    XSetErrorHandler(sHostHandler.load(std::memory_order_acquire));
    XSetIOErrorHandler(sHostIOHandler.load(std::memory_order_acquire));
  }
  ErrorTrap(const ErrorTrap&) = delete;
  ErrorTrap& operator=(const ErrorTrap&) = delete;

  // Waits until the server has handled every request so far; whether none of them failed.
  bool SyncClean() {
    XSync(mDisplay, False);
    return mErrors == 0;
  }

private:
  static std::recursive_mutex& Lock() {
    static std::recursive_mutex lock;
    return lock;
  }

  // The innermost trap of this thread for the display, or null.
  static ErrorTrap* TrapFor(Display* display, const std::unique_lock<std::recursive_mutex>& hold) {
    for (ErrorTrap* trap = hold.owns_lock() ? sInnermost : nullptr; trap; trap = trap->mOuter)
      if (trap->mDisplay == display)
        return trap;
    return nullptr;
  }

  static int OnError(Display* display, XErrorEvent* error) {
    const std::unique_lock<std::recursive_mutex> hold(Lock(), std::try_to_lock);
    if (ErrorTrap* trap = TrapFor(display, hold)) {
      char text[128] = {};
      XGetErrorText(display, error->error_code, text, sizeof text);
      Trace("X error \"%s\" (request %d) on resource 0x%lx", text, error->request_code, error->resourceid);
      ++trap->mErrors;
      return 0;
    }
    const XErrorHandler host = sHostHandler.load(std::memory_order_acquire);
    return host ? host(display, error) : 0;
  }

  static int OnIOError(Display* display) {
    const std::unique_lock<std::recursive_mutex> hold(Lock(), std::try_to_lock);
    if (TrapFor(display, hold))
      return 0;
    const XIOErrorHandler host = sHostIOHandler.load(std::memory_order_acquire);
    return host ? host(display) : 0;
  }

  // Guarded by Lock().
  static inline ErrorTrap* sInnermost = nullptr;
  static inline std::atomic<XErrorHandler> sHostHandler{nullptr};
  static inline std::atomic<XIOErrorHandler> sHostIOHandler{nullptr};

  Display* const mDisplay;
  const std::unique_lock<std::recursive_mutex> mHold;
  ErrorTrap* const mOuter;
  int mErrors = 0;
};

Window ParentId(void* parent) {
  return static_cast<Window>(reinterpret_cast<std::uintptr_t>(parent));
}

int LimitedSize(int pixels) {
  return std::clamp(pixels, 1, 32767);
}

int LimitedPosition(int pixels) {
  return std::clamp(pixels, -32768, 32767);
}

std::chrono::milliseconds FramePeriod(int frameRate) {
  const int rate = frameRate > 0 ? std::min(frameRate, 1000) : 60;
  return std::chrono::milliseconds(1000 / rate);
}

IMouseMod KeyMods(unsigned int state) {
  IMouseMod mod;
  mod.S = (state & ShiftMask) != 0;
  mod.C = (state & ControlMask) != 0;
  mod.A = (state & Mod1Mask) != 0;
  return mod;
}

// Modifiers and the buttons held before the event.
IMouseMod PointerMods(unsigned int state) {
  IMouseMod mod = KeyMods(state);
  mod.L = (state & Button1Mask) != 0;
  mod.R = (state & Button3Mask) != 0;
  return mod;
}

// Modifiers and the one button that a press or release concerns.
IMouseMod ButtonMods(unsigned int state, unsigned int button) {
  IMouseMod mod = KeyMods(state);
  mod.L = button == Button1;
  mod.R = button == Button3;
  return mod;
}

void AppendUtf8(char (&text)[8], std::uint32_t codePoint) {
  char* out = text;
  if (codePoint < 0x80) {
    *out++ = static_cast<char>(codePoint);
  } else if (codePoint < 0x800) {
    *out++ = static_cast<char>(0xC0 | (codePoint >> 6));
    *out++ = static_cast<char>(0x80 | (codePoint & 0x3F));
  } else if (codePoint < 0x10000) {
    *out++ = static_cast<char>(0xE0 | (codePoint >> 12));
    *out++ = static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
    *out++ = static_cast<char>(0x80 | (codePoint & 0x3F));
  } else if (codePoint < 0x110000) {
    *out++ = static_cast<char>(0xF0 | (codePoint >> 18));
    *out++ = static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F));
    *out++ = static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
    *out++ = static_cast<char>(0x80 | (codePoint & 0x3F));
  }
  *out = '\0';
}

EVirtualKey VirtualKey(KeySym keysym) {
  switch (keysym) {
  case XK_Return:
  case XK_KP_Enter:
    return EVirtualKey::kReturn;
  case XK_Escape:
    return EVirtualKey::kEscape;
  case XK_BackSpace:
    return EVirtualKey::kBackspace;
  case XK_Delete:
  case XK_KP_Delete:
    return EVirtualKey::kDelete;
  case XK_Left:
  case XK_KP_Left:
    return EVirtualKey::kLeft;
  case XK_Right:
  case XK_KP_Right:
    return EVirtualKey::kRight;
  case XK_Home:
  case XK_KP_Home:
    return EVirtualKey::kHome;
  case XK_End:
  case XK_KP_End:
    return EVirtualKey::kEnd;
  case XK_Tab:
  case XK_ISO_Left_Tab:
    return EVirtualKey::kTab;
  default:
    return EVirtualKey::kNone;
  }
}

// The Xft.dpi resource of the window's screen, or of the display, when it holds a usable number.
int ResourceDpi(Display* display, Screen* screen) {
  const char* const sources[] = {screen ? XScreenResourceString(screen) : nullptr,
                                 XResourceManagerString(display)};
  int dpi = 0;
  for (const char* resources : sources) {
    if (!resources || dpi)
      continue;
    XrmDatabase database = XrmGetStringDatabase(resources);
    char* type = nullptr;
    XrmValue value{};
    if (database && XrmGetResource(database, "Xft.dpi", "Xft.Dpi", &type, &value) && value.addr) {
      char* end = nullptr;
      const double parsed = std::strtod(value.addr, &end);
      if (end != value.addr && std::isfinite(parsed) && parsed >= 1.0 && parsed < 10000.0)
        dpi = static_cast<int>(std::lround(parsed));
    }
    if (database)
      XrmDestroyDatabase(database);
    // XScreenResourceString hands over a copy; XResourceManagerString does not.
    if (resources == sources[0])
      XFree(const_cast<char*>(resources));
  }
  return dpi;
}

} // namespace

std::unique_ptr<IPlatformWindow> OpenPlatformWindow(const WindowPlacement& placement, IWindowClient& client) {
  return X11Window::Open(placement, client);
}

// Toolkits on X11 read the screen's DPI from the Xft.dpi resource; the millimetre sizes that
// servers report are too often made up to be of use. So: Xft.dpi of the parent's screen (or of
// the display), else 96, also when there is no parent or no display.
int ParentWindowDpi(void* parent) {
  if (!parent)
    return kDefaultDpi;
  InitXlibOnce();
  Display* display = XOpenDisplay(nullptr);
  if (!display)
    return kDefaultDpi;
  int dpi = 0;
  {
    ErrorTrap trap(display);
    XWindowAttributes attributes{};
    if (XGetWindowAttributes(display, ParentId(parent), &attributes))
      dpi = ResourceDpi(display, attributes.screen);
    XCloseDisplay(display);
  }
  return dpi ? dpi : kDefaultDpi;
}

std::unique_ptr<X11Window> X11Window::Open(const WindowPlacement& placement, IWindowClient& client) {
  if (!placement.parent) {
    Trace("no parent window");
    return nullptr;
  }
  InitXlibOnce();
  Display* display = XOpenDisplay(nullptr);
  if (!display) {
    const char* name = std::getenv("DISPLAY");
    Trace("cannot open display \"%s\"", name ? name : "");
    return nullptr;
  }
  std::unique_ptr<X11Window> window(new X11Window(display, client, placement.frameRate));
  if (!window->Create(placement))
    return nullptr;
  window->JoinRunLoop(placement.runLoop);
  return window;
}

X11Window::X11Window(Display* display, IWindowClient& client, int frameRate)
    : mClient(client), mDisplay(display), mFramePeriod(FramePeriod(frameRate)),
      mPointer(kDoubleClickMs, kDoubleClickPixels) {
  XSetIOErrorExitHandler(mDisplay, &X11Window::OnConnectionLost, this);
}

bool X11Window::Create(const WindowPlacement& placement) {
  ErrorTrap trap(mDisplay);
  const Window parent = ParentId(placement.parent);
  XWindowAttributes parentAttributes{};
  if (!XGetWindowAttributes(mDisplay, parent, &parentAttributes)) {
    Trace("parent 0x%lx is not a window", parent);
    return false;
  }
  mX = LimitedPosition(placement.x);
  mY = LimitedPosition(placement.y);
  mWidth = LimitedSize(placement.pixelWidth);
  mHeight = LimitedSize(placement.pixelHeight);

  // No background: the server leaves exposed pixels alone and the back buffer is copied over them.
  XSetWindowAttributes attributes{};
  attributes.background_pixmap = None;
  attributes.event_mask = kEventMask;
  mWindow =
      XCreateWindow(mDisplay, parent, mX, mY, static_cast<unsigned>(mWidth), static_cast<unsigned>(mHeight),
                    0, CopyFromParent, InputOutput, CopyFromParent, CWBackPixmap | CWEventMask, &attributes);
  if (!trap.SyncClean()) {
    Trace("cannot create a window in parent 0x%lx", parent);
    mWindow = 0;
    return false;
  }

  // Xlib only reads the hint's texts.
  XClassHint classHint{const_cast<char*>(kWindowClass), const_cast<char*>(kWindowClass)};
  XSetClassHint(mDisplay, mWindow, &classHint);
  XStoreName(mDisplay, mWindow, kWindowTitle);

  mArrowCursor = XCreateFontCursor(mDisplay, XC_left_ptr);
  mSizeCursor = XCreateFontCursor(mDisplay, XC_bottom_right_corner);
  static const char blankBits[1] = {0};
  const Pixmap blank = XCreateBitmapFromData(mDisplay, mWindow, blankBits, 1, 1);
  XColor black{};
  mBlankCursor = XCreatePixmapCursor(mDisplay, blank, blank, &black, &black, 0, 0);
  XFreePixmap(mDisplay, blank);
  DefineCursor();

  XGCValues gcValues{};
  gcValues.graphics_exposures = False;
  mCopyGC = XCreateGC(mDisplay, mWindow, GCGraphicsExposures, &gcValues);

  XWindowAttributes own{};
  XGetWindowAttributes(mDisplay, mWindow, &own);
  mVisual = own.visual;
  mDepth = own.depth;

  XMapWindow(mDisplay, mWindow);
  if (!trap.SyncClean()) {
    Trace("cannot show the window in parent 0x%lx", parent);
    return false;
  }
  return true;
}

void X11Window::JoinRunLoop(iplug::IRunLoop* runLoop) {
  if (runLoop) {
    const int fd = ConnectionNumber(mDisplay);
    const auto period = static_cast<std::uint32_t>(mFramePeriod.count());
    if (runLoop->RegisterFd(fd, this) == ACF_OK && runLoop->RegisterTimer(period, this) == ACF_OK) {
      runLoop->AddRef();
      mRunLoop = runLoop;
      return;
    }
    runLoop->UnregisterFd(this);
    Trace("the host's run loop refused the window; using the module's timer");
  }
  mOwnTimer = std::make_unique<iplug::Timer>(mFramePeriod, [this] { OnTimer(); });
}

void X11Window::LeaveRunLoop() {
  if (mRunLoop) {
    mRunLoop->UnregisterFd(this);
    mRunLoop->UnregisterTimer(this);
    mRunLoop->Release();
    mRunLoop = nullptr;
  }
  if (mOwnTimer)
    mOwnTimer->Stop();
}

X11Window::~X11Window() {
  LeaveRunLoop();
  mOwnTimer.reset();
  ErrorTrap trap(mDisplay);
  DropBackBuffer();
  if (mCopyGC)
    XFreeGC(mDisplay, mCopyGC);
  if (mWindow)
    XDestroyWindow(mDisplay, mWindow);
  for (const XID cursor : {mArrowCursor, mSizeCursor, mBlankCursor})
    if (cursor)
      XFreeCursor(mDisplay, cursor);
  XCloseDisplay(mDisplay);
}

void* X11Window::NativeHandle() const {
  return reinterpret_cast<void*>(static_cast<std::uintptr_t>(mWindow));
}

void X11Window::Resize(int pixelWidth, int pixelHeight) {
  const int width = LimitedSize(pixelWidth);
  const int height = LimitedSize(pixelHeight);
  if (!Live() || (width == mWidth && height == mHeight))
    return;
  ErrorTrap trap(mDisplay);
  mWidth = width;
  mHeight = height;
  XResizeWindow(mDisplay, mWindow, static_cast<unsigned>(width), static_cast<unsigned>(height));
  DropBackBuffer();
  mInvalidated = true;
  XFlush(mDisplay);
}

void X11Window::SetCursor(ECursor cursor) {
  mCursor = cursor;
  if (!Live() || mCursorHidden)
    return;
  ErrorTrap trap(mDisplay);
  DefineCursor();
  XFlush(mDisplay);
}

void X11Window::HideCursor(bool hide) {
  mPointer.Hold(hide);
  mMovingBack = false;
  if (!Live() || hide == mCursorHidden)
    return;
  ErrorTrap trap(mDisplay);
  mCursorHidden = hide;
  DefineCursor();
  XFlush(mDisplay);
}

void X11Window::DefineCursor() {
  const XID cursor = mCursorHidden                   ? mBlankCursor
                     : mCursor == ECursor::kSizeNWSE ? mSizeCursor
                                                     : mArrowCursor;
  XDefineCursor(mDisplay, mWindow, cursor);
}

void X11Window::OnFdReady(int) {
  ProcessEvents();
}

void X11Window::OnTimer() {
  ProcessEvents();
  PaceFrame();
}

void X11Window::ProcessEvents() {
  if (mStopped)
    return;
  ErrorTrap trap(mDisplay);
  // XPending also reads what the server has sent; a lost connection shows up here.
  while (!mStopped && !mConnectionLost && XPending(mDisplay) > 0) {
    XEvent event;
    XNextEvent(mDisplay, &event);
    Dispatch(event);
  }
  if (mConnectionLost)
    Stop();
}

void X11Window::Dispatch(XEvent& event) {
  switch (event.type) {
  case Expose:
    if (event.xexpose.count > 0)
      break;
    if (mBackBufferDrawn)
      Present();
    else
      mInvalidated = true;
    break;
  case ConfigureNotify:
    mX = event.xconfigure.x;
    mY = event.xconfigure.y;
    if (event.xconfigure.width != mWidth || event.xconfigure.height != mHeight) {
      mWidth = event.xconfigure.width;
      mHeight = event.xconfigure.height;
      DropBackBuffer();
      mInvalidated = true;
    }
    break;
  case DestroyNotify:
    if (event.xdestroywindow.window != mWindow)
      break;
    mWindow = 0;
    Stop();
    break;
  case ButtonPress:
    OnButtonPress(event);
    break;
  case ButtonRelease:
    OnButtonRelease(event);
    break;
  case MotionNotify:
    OnMotion(event);
    break;
  case EnterNotify:
    if (!(event.xcrossing.state & (Button1Mask | Button3Mask)))
      mPointer.Enter(mClient, static_cast<float>(event.xcrossing.x), static_cast<float>(event.xcrossing.y),
                     PointerMods(event.xcrossing.state));
    break;
  case LeaveNotify:
    // While a button is held the pointer stays the window's; when the release finds it outside,
    // the server sends a further leave, without the button.
    if (event.xcrossing.detail != NotifyInferior && !(event.xcrossing.state & (Button1Mask | Button3Mask)))
      mClient.OnWindowMouseOut();
    break;
  case KeyPress:
    OnKeyPress(event);
    break;
  default:
    break;
  }
}

void X11Window::OnButtonPress(XEvent& event) {
  const XButtonEvent& press = event.xbutton;
  const auto x = static_cast<float>(press.x);
  const auto y = static_cast<float>(press.y);
  if (press.button == Button4 || press.button == Button5) {
    mClient.OnWindowMouseWheel(x, y, PointerMods(press.state), press.button == Button4 ? 1.0f : -1.0f);
    return;
  }
  if (press.button != Button1 && press.button != Button3)
    return;
  // Keys go to the window that was last clicked, as text entry needs.
  XSetInputFocus(mDisplay, mWindow, RevertToParent, press.time);
  // The server's times are 32-bit milliseconds.
  mPointer.Press(mClient,
                 press.button == Button1 ? PointerTracker::Button::Left : PointerTracker::Button::Right, x, y,
                 ButtonMods(press.state, press.button), static_cast<uint32_t>(press.time));
}

void X11Window::OnButtonRelease(XEvent& event) {
  const XButtonEvent& release = event.xbutton;
  if (release.button != Button1 && release.button != Button3)
    return;
  const auto x = static_cast<float>(release.x);
  const auto y = static_cast<float>(release.y);
  mClient.OnWindowMouseUp(x, y, ButtonMods(release.state, release.button));
}

void X11Window::OnMotion(XEvent& event) {
  const XMotionEvent& motion = event.xmotion;
  // The server had moved the pointer back before it made this event.
  if (mMovingBack && motion.serial >= mMoveBackSerial) {
    mMovingBack = false;
    mPointer.MovedBack();
  }
  const auto x = static_cast<float>(motion.x);
  const auto y = static_cast<float>(motion.y);
  if (!mPointer.Move(mClient, x, y, PointerMods(motion.state)) || mMovingBack || !Live())
    return;
  // One way back at a time: events made before it arrives count from where they are.
  mMovingBack = true;
  mMoveBackSerial = NextRequest(mDisplay);
  XWarpPointer(mDisplay, None, mWindow, 0, 0, 0, 0, static_cast<int>(std::lround(mPointer.PressX())),
               static_cast<int>(std::lround(mPointer.PressY())));
  XFlush(mDisplay);
}

void X11Window::OnKeyPress(XEvent& event) {
  char latin1[8] = {};
  KeySym keysym = NoSymbol;
  const int length = XLookupString(&event.xkey, latin1, sizeof latin1 - 1, &keysym, nullptr);
  IKeyPress key;
  key.vk = VirtualKey(keysym);
  const IMouseMod mod = KeyMods(event.xkey.state);
  key.S = mod.S;
  key.C = mod.C;
  key.A = mod.A;
  const auto first = static_cast<unsigned char>(latin1[0]);
  if (key.vk == EVirtualKey::kNone) {
    if (length == 1 && first >= 0x20 && first != 0x7F)
      AppendUtf8(key.utf8, first);
    else if ((keysym & 0xFF000000) == 0x01000000) // keysyms that name a Unicode character
      AppendUtf8(key.utf8, static_cast<std::uint32_t>(keysym & 0x00FFFFFF));
    if (!key.utf8[0])
      return;
  }
  mClient.OnWindowKeyDown(key);
}

void X11Window::PaceFrame() {
  if (!Live())
    return;
  const bool clientAsks = mClient.WindowNeedsRedraw();
  if (!clientAsks && !mInvalidated && mBackBufferDrawn)
    return;
  ErrorTrap trap(mDisplay);
  if (!mBackSurface && !MakeBackBuffer())
    return;
  mInvalidated = false;
  mDrawing = true;
  cairo_t* cr = cairo_create(mBackSurface);
  mClient.DrawWindow(cr);
  cairo_destroy(cr);
  mDrawing = false;
  if (std::exchange(mBackBufferStale, false)) {
    // The client resized the window while it drew: the next frame draws at the new size.
    DropBackBuffer();
    return;
  }
  cairo_surface_flush(mBackSurface);
  mBackBufferDrawn = true;
  Present();
  XFlush(mDisplay);
}

bool X11Window::MakeBackBuffer() {
  mBackBuffer = XCreatePixmap(mDisplay, mWindow, static_cast<unsigned>(mWidth),
                              static_cast<unsigned>(mHeight), static_cast<unsigned>(mDepth));
  mBackSurface =
      cairo_xlib_surface_create(mDisplay, mBackBuffer, static_cast<Visual*>(mVisual), mWidth, mHeight);
  if (cairo_surface_status(mBackSurface) == CAIRO_STATUS_SUCCESS)
    return true;
  Trace("cannot draw into a %d x %d back buffer", mWidth, mHeight);
  DropBackBuffer();
  return false;
}

void X11Window::DropBackBuffer() {
  mBackBufferDrawn = false;
  if (mDrawing) {
    mBackBufferStale = true;
    return;
  }
  if (mBackSurface)
    cairo_surface_destroy(mBackSurface);
  mBackSurface = nullptr;
  if (mBackBuffer)
    XFreePixmap(mDisplay, mBackBuffer);
  mBackBuffer = 0;
}

void X11Window::Present() {
  XCopyArea(mDisplay, mBackBuffer, mWindow, mCopyGC, 0, 0, static_cast<unsigned>(mWidth),
            static_cast<unsigned>(mHeight), 0, 0);
}

void X11Window::Stop() {
  if (mStopped)
    return;
  mStopped = true;
  LeaveRunLoop();
  mClient.OnWindowClosedBySystem();
}

void X11Window::OnConnectionLost(Display*, void* window) {
  // Returning keeps Xlib from ending the process; the connection is dead from here on.
  static_cast<X11Window*>(window)->mConnectionLost = true;
  Trace("the connection to the X server was lost");
}

} // namespace iplug::igraphics
