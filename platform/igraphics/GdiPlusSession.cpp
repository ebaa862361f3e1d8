#include "platform/igraphics/GdiPlusSession.h"

#include <windows.h>

#include <gdiplus.h>

namespace iplug::igraphics {

bool GdiPlusReady() {
  // Left running until the process ends: shutting it down at an unload could pull it from under
  // another editor of the same process.
  static const bool ready = [] {
    ULONG_PTR token = 0;
    const Gdiplus::GdiplusStartupInput input;
    return Gdiplus::GdiplusStartup(&token, &input, nullptr) == Gdiplus::Ok;
  }();
  return ready;
}

} // namespace iplug::igraphics
