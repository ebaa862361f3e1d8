// The window system's half of PlatformWindow.h for a build without one: no window opens, so the
// editor is available headless only.
#include "platform/igraphics/PlatformWindow.h"

#include "platform/igraphics/Trace.h"

namespace iplug::igraphics {

std::unique_ptr<IPlatformWindow> OpenPlatformWindow(const WindowPlacement&, IWindowClient&) {
  Trace("this build has no window system; the editor opens headless only");
  return nullptr;
}

int ParentWindowDpi(void*) {
  return 96;
}

} // namespace iplug::igraphics
