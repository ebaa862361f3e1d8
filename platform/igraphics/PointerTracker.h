#pragma once

#include <cstdint>

#include "platform/igraphics/PlatformWindow.h"

namespace iplug::igraphics {

// The pointer bookkeeping that a window needs whatever its window system: where the pointer was
// last, from which a drag's movement is measured, and the left press that may begin a double
// click. Positions are window pixels; times are the window system's milliseconds, which wrap
// around. The window's thread.
class PointerTracker {
public:
  enum class Button { Left, Right };

  // A second left press within doubleClickMs of the first and at most doubleClickPixels from it
  // (each way) makes a double click.
  PointerTracker(uint32_t doubleClickMs, int doubleClickPixels)
      : mDoubleClickMs(doubleClickMs), mDoubleClickPixels(doubleClickPixels) {}

  // Delivers the press, and after the second left press of a pair its double click; the press
  // after a double click starts a new pair. A right press leaves a pair alone.
  void Press(IWindowClient& client, Button button, float x, float y, const IMouseMod& mod, uint32_t timeMs);
  // Delivers a drag by the movement since the last position while a button is held (a move that
  // moved nothing delivers nothing), else hovering. Returns whether the window is to put the
  // pointer back at the press point (see Hold), and then to call MovedBack once it is there.
  bool Move(IWindowClient& client, float x, float y, const IMouseMod& mod);
  // While held (the editor hides the pointer for a drag) the pointer goes back to the press point
  // after each movement, so that a drag never stops at the screen's edge.
  void Hold(bool hold) { mHeld = hold; }
  bool Held() const { return mHeld; }
  float PressX() const { return mPressX; }
  float PressY() const { return mPressY; }
  // The pointer is at the press point again: movement counts from there.
  void MovedBack();
  // The pointer came into the window without a button held: hovering from there.
  void Enter(IWindowClient& client, float x, float y, const IMouseMod& mod);

private:
  const uint32_t mDoubleClickMs;
  const int mDoubleClickPixels;
  float mLastX = 0.f;
  float mLastY = 0.f;
  float mPressX = 0.f;
  float mPressY = 0.f;
  bool mHeld = false;
  bool mClickPending = false;
  uint32_t mClickTime = 0;
  float mClickX = 0.f;
  float mClickY = 0.f;
};

} // namespace iplug::igraphics
