#include "tools/orvel-host/HostWindow.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <atomic>
#include <cstdio>

#include "tools/orvel-host/HostError.h"

namespace orvel::host {

struct HostWindow::State {
  Display* display = nullptr;
  Window window = 0;
  Atom deleteWindow = 0;
  int width = 0;
  int height = 0;
  bool closed = false;
  bool destroyed = false;
  bool lost = false;
  XErrorHandler previousErrorHandler = nullptr;
  XIOErrorHandler previousIOErrorHandler = nullptr;
};

namespace {

// Xlib's handlers are the process's; they learn which window is ours here.
std::atomic<Window> sOpenWindowId{0};

// Xlib's default ends the process on any error. A request on our window after someone else
// destroyed it fails harmlessly; anything else is worth a warning, not an exit.
int OnXError(Display* display, XErrorEvent* error) {
  if (error->error_code == BadWindow && error->resourceid == sOpenWindowId.load())
    return 0;
  char text[128] = {};
  XGetErrorText(display, error->error_code, text, sizeof text);
  std::fprintf(stderr, "orvel-host: warning: X error \"%s\" (request %d) on resource 0x%lx\n", text,
               error->request_code, error->resourceid);
  return 0;
}

// The exit handler below says what happened; Xlib's default would print its own lines first.
int OnXIOError(Display*) {
  return 0;
}

void OnConnectionLost(Display*, void* lost) {
  // Returning keeps Xlib from ending the process; the connection is dead from here on.
  *static_cast<bool*>(lost) = true;
}

// The window manager may give the window this size only.
void FixSize(Display* display, Window window, int width, int height) {
  XSizeHints* hints = XAllocSizeHints();
  if (!hints)
    return;
  hints->flags = PMinSize | PMaxSize;
  hints->min_width = hints->max_width = width;
  hints->min_height = hints->max_height = height;
  XSetWMNormalHints(display, window, hints);
  XFree(hints);
}

} // namespace

HostWindow::HostWindow(const std::string& title, int width, int height) : mState(std::make_unique<State>()) {
  State& s = *mState;
  s.display = XOpenDisplay(nullptr);
  if (!s.display)
    throw HostError("cannot open the X display (is DISPLAY set?)");
  s.previousErrorHandler = XSetErrorHandler(&OnXError);
  s.previousIOErrorHandler = XSetIOErrorHandler(&OnXIOError);
  XSetIOErrorExitHandler(s.display, &OnConnectionLost, &s.lost);
  s.width = std::max(width, 1);
  s.height = std::max(height, 1);
  const int screen = DefaultScreen(s.display);
  s.window = XCreateSimpleWindow(s.display, RootWindow(s.display, screen), 0, 0,
                                 static_cast<unsigned>(s.width), static_cast<unsigned>(s.height), 0,
                                 BlackPixel(s.display, screen), BlackPixel(s.display, screen));
  sOpenWindowId.store(s.window);
  XStoreName(s.display, s.window, title.c_str());
  FixSize(s.display, s.window, s.width, s.height);
  s.deleteWindow = XInternAtom(s.display, "WM_DELETE_WINDOW", False);
  XSetWMProtocols(s.display, s.window, &s.deleteWindow, 1);
  // Structure events tell of sizes that the window manager gives, and of the window's end.
  XSelectInput(s.display, s.window, StructureNotifyMask);
  XMapWindow(s.display, s.window);
  XSync(s.display, False);
}

HostWindow::~HostWindow() {
  State& s = *mState;
  if (!s.destroyed && !s.lost)
    XDestroyWindow(s.display, s.window);
  XCloseDisplay(s.display);
  sOpenWindowId.store(0);
  XSetErrorHandler(s.previousErrorHandler);
  XSetIOErrorHandler(s.previousIOErrorHandler);
}

unsigned long HostWindow::Id() const {
  return mState->window;
}

int HostWindow::Fd() const {
  return ConnectionNumber(mState->display);
}

void HostWindow::Resize(int width, int height) {
  State& s = *mState;
  if (s.destroyed || s.lost || width < 1 || height < 1 || (width == s.width && height == s.height))
    return;
  s.width = width;
  s.height = height;
  FixSize(s.display, s.window, width, height);
  XResizeWindow(s.display, s.window, static_cast<unsigned>(width), static_cast<unsigned>(height));
  XFlush(s.display);
}

bool HostWindow::ProcessEvents() {
  State& s = *mState;
  while (!s.lost && XPending(s.display) > 0) {
    XEvent event;
    XNextEvent(s.display, &event);
    if (event.type == ClientMessage && static_cast<Atom>(event.xclient.data.l[0]) == s.deleteWindow)
      s.closed = true;
    else if (event.type == ConfigureNotify && event.xconfigure.window == s.window) {
      s.width = event.xconfigure.width;
      s.height = event.xconfigure.height;
    } else if (event.type == DestroyNotify && event.xdestroywindow.window == s.window) {
      s.destroyed = true;
      s.closed = true;
    }
  }
  return !s.closed && !s.lost;
}

bool HostWindow::Closed() const {
  return mState->closed;
}

bool HostWindow::Lost() const {
  return mState->lost;
}

} // namespace orvel::host
