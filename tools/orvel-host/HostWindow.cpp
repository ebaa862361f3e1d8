#include "tools/orvel-host/HostWindow.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>

#include "tools/orvel-host/HostError.h"

namespace orvel::host {

struct HostWindow::State {
  Display* display = nullptr;
  Window window = 0;
  Atom deleteWindow = 0;
  int width = 0;
  int height = 0;
  bool closed = false;
};

HostWindow::HostWindow(const std::string& title, int width, int height) : mState(std::make_unique<State>()) {
  State& s = *mState;
  s.display = XOpenDisplay(nullptr);
  if (!s.display)
    throw HostError("cannot open the X display (is DISPLAY set?)");
  s.width = std::max(width, 1);
  s.height = std::max(height, 1);
  const int screen = DefaultScreen(s.display);
  s.window = XCreateSimpleWindow(s.display, RootWindow(s.display, screen), 0, 0,
                                 static_cast<unsigned>(s.width), static_cast<unsigned>(s.height), 0,
                                 BlackPixel(s.display, screen), BlackPixel(s.display, screen));
  XStoreName(s.display, s.window, title.c_str());
  s.deleteWindow = XInternAtom(s.display, "WM_DELETE_WINDOW", False);
  XSetWMProtocols(s.display, s.window, &s.deleteWindow, 1);
  // Structure events tell of sizes that the window manager gives.
  XSelectInput(s.display, s.window, StructureNotifyMask);
  XMapWindow(s.display, s.window);
  XSync(s.display, False);
}

HostWindow::~HostWindow() {
  XDestroyWindow(mState->display, mState->window);
  XCloseDisplay(mState->display);
}

unsigned long HostWindow::Id() const {
  return mState->window;
}

int HostWindow::Fd() const {
  return ConnectionNumber(mState->display);
}

void HostWindow::Resize(int width, int height) {
  State& s = *mState;
  if (width < 1 || height < 1 || (width == s.width && height == s.height))
    return;
  s.width = width;
  s.height = height;
  XResizeWindow(s.display, s.window, static_cast<unsigned>(width), static_cast<unsigned>(height));
  XFlush(s.display);
}

bool HostWindow::ProcessEvents() {
  State& s = *mState;
  while (XPending(s.display) > 0) {
    XEvent event;
    XNextEvent(s.display, &event);
    if (event.type == ClientMessage && static_cast<Atom>(event.xclient.data.l[0]) == s.deleteWindow)
      s.closed = true;
    else if (event.type == ConfigureNotify && event.xconfigure.window == s.window) {
      s.width = event.xconfigure.width;
      s.height = event.xconfigure.height;
    } else if (event.type == DestroyNotify && event.xdestroywindow.window == s.window)
      s.closed = true;
  }
  return !s.closed;
}

bool HostWindow::Closed() const {
  return mState->closed;
}

} // namespace orvel::host
