#pragma once

#include <memory>
#include <string>

namespace orvel::host {

// The host's top-level X11 window in which the editor's view opens, on a display connection of
// its own. Main thread, the thread of the host's run loop. One at a time.
//
// X errors of the connection are warnings rather than the end of the process, and a lost
// connection only marks the window lost.
class HostWindow {
public:
  // Opens the display named by $DISPLAY and maps a window of that size in pixels (each side at
  // least 1) with the title. Throws HostError when no display can be opened.
  HostWindow(const std::string& title, int width, int height);
  ~HostWindow();
  HostWindow(const HostWindow&) = delete;
  HostWindow& operator=(const HostWindow&) = delete;

  unsigned long Id() const;
  // The display connection's descriptor, for the run loop to watch.
  int Fd() const;
  // Gives the window that size, the only one the window manager may give it; sides below 1 are
  // ignored.
  void Resize(int width, int height);
  // Handles the events that came in; returns false once the window manager (or anyone) asked
  // the window to close, the window was destroyed, or the connection was lost.
  bool ProcessEvents();
  bool Closed() const;
  // The connection to the X server was lost.
  bool Lost() const;

private:
  struct State;
  std::unique_ptr<State> mState;
};

} // namespace orvel::host
