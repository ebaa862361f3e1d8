/*
 * Turns raw presses and moves into the client's press, double-click, drag and hover calls. It
 * keeps the last position for drag deltas, the press point, and the first left press of a possible
 * double click. Move asks the window to warp a held pointer back to the press point, and MovedBack
 * then makes that point the new drag origin.
 */
#include "platform/igraphics/PointerTracker.h"

#include <cmath>

namespace iplug::igraphics {

void PointerTracker::Press(IWindowClient& client, Button button, float x, float y, const IMouseMod& mod,
                           uint32_t timeMs) {
  // Every press, left or right, resets the drag origin, so the first move of a drag is measured
  // from the press point.
  mLastX = mPressX = x;
  mLastY = mPressY = y;
  client.OnWindowMouseDown(x, y, mod);
  if (button != Button::Left)
    return;
  // Unsigned subtraction measures across the clock's wrap.
  const bool doubleClick = mClickPending && timeMs - mClickTime <= mDoubleClickMs &&
                           std::fabs(x - mClickX) <= static_cast<float>(mDoubleClickPixels) &&
                           std::fabs(y - mClickY) <= static_cast<float>(mDoubleClickPixels);
  if (doubleClick) {
    // Clearing the pending click makes a third quick press start a new pair instead of making a
    // second double click.
    mClickPending = false;
    client.OnWindowMouseDblClick(x, y, mod);
    return;
  }
  mClickPending = true;
  mClickTime = timeMs;
  mClickX = x;
  mClickY = y;
}

bool PointerTracker::Move(IWindowClient& client, float x, float y, const IMouseMod& mod) {
  const bool dragging = mod.L || mod.R;
  if (!dragging)
    client.OnWindowMouseOver(x, y, mod);
  else if (x != mLastX || y != mLastY)
    client.OnWindowMouseDrag(x, y, x - mLastX, y - mLastY, mod);
  mLastX = x;
  mLastY = y;
  // True only while held and away from the press point, so a move landing on it after MovedBack
  // asks for no further warp.
  return dragging && mHeld && (x != mPressX || y != mPressY);
}

void PointerTracker::MovedBack() {
  mLastX = mPressX;
  mLastY = mPressY;
}

void PointerTracker::Enter(IWindowClient& client, float x, float y, const IMouseMod& mod) {
  mLastX = x;
  mLastY = y;
  client.OnWindowMouseOver(x, y, mod);
}

} // namespace iplug::igraphics
