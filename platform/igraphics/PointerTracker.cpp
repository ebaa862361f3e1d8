#include "platform/igraphics/PointerTracker.h"

#include <cmath>

namespace iplug::igraphics {

void PointerTracker::Press(IWindowClient& client, Button button, float x, float y, const IMouseMod& mod,
                           uint32_t timeMs) {
  mLastX = x;
  mLastY = y;
  client.OnWindowMouseDown(x, y, mod);
  if (button != Button::Left)
    return;
  // Unsigned subtraction measures across the clock's wrap.
  const bool doubleClick = mClickPending && timeMs - mClickTime <= mDoubleClickMs &&
                           std::fabs(x - mClickX) <= static_cast<float>(mDoubleClickPixels) &&
                           std::fabs(y - mClickY) <= static_cast<float>(mDoubleClickPixels);
  if (doubleClick) {
    mClickPending = false;
    client.OnWindowMouseDblClick(x, y, mod);
    return;
  }
  mClickPending = true;
  mClickTime = timeMs;
  mClickX = x;
  mClickY = y;
}

void PointerTracker::Move(IWindowClient& client, float x, float y, const IMouseMod& mod) {
  if (mod.L || mod.R)
    client.OnWindowMouseDrag(x, y, x - mLastX, y - mLastY, mod);
  else
    client.OnWindowMouseOver(x, y, mod);
  mLastX = x;
  mLastY = y;
}

void PointerTracker::Enter(IWindowClient& client, float x, float y, const IMouseMod& mod) {
  mLastX = x;
  mLastY = y;
  client.OnWindowMouseOver(x, y, mod);
}

} // namespace iplug::igraphics
