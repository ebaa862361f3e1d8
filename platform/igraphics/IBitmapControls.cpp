/*
 * Draws bitmap controls by showing one frame of a strip. FrameForValue maps a control's normalised
 * value to a frame number. IBitmapBase sizes each control to one frame and hands that frame to
 * IGraphics::DrawBitmap.
 */
#include "platform/igraphics/IBitmapControls.h"

#include <cmath>

#include "platform/igraphics/IGraphics.h"

namespace iplug::igraphics {

int FrameForValue(double normalizedValue, int nFrames) {
  // !(v > 0) also catches NaN, so NaN, 0 and negative values all show frame 1.
  if (nFrames <= 1 || !(normalizedValue > 0.0))
    return 1;
  // With 5 frames, 0.5 gives floor(2.5) + 1 = 3 and 1.0 gives floor(4.5) + 1 = 5; values past 1
  // are held at the last frame by the comparison below.
  const double frame = std::floor(normalizedValue * static_cast<double>(nFrames - 1) + 0.5) + 1.0;
  return frame >= static_cast<double>(nFrames) ? nFrames : static_cast<int>(frame);
}

IRECT IBitmapBase::FrameRECT(float x, float y, const IBitmap& bitmap) {
  // The rectangle is one frame wide and high, not the whole strip, so hit testing covers one
  // frame.
  return IRECT::MakeXYWH(x, y, static_cast<float>(bitmap.FrameWidth()),
                         static_cast<float>(bitmap.FrameHeight()));
}

void IBitmapBase::DrawFrame(IGraphics& g, const IRECT& bounds, double normalizedValue) const {
  const float w = static_cast<float>(mBitmap.FrameWidth());
  const float h = static_cast<float>(mBitmap.FrameHeight());
  g.DrawBitmap(mBitmap, bounds.GetCentredInside(w, h), FrameForValue(normalizedValue, mBitmap.N()));
}

IBitmapControl::IBitmapControl(float x, float y, const IBitmap& bitmap, int paramIdx)
    : IControl(FrameRECT(x, y, bitmap), paramIdx), IBitmapBase(bitmap) {}

void IBitmapControl::Draw(IGraphics& g) {
  DrawFrame(g, mRECT, GetValue());
}

IBKnobControl::IBKnobControl(float x, float y, const IBitmap& bitmap, int paramIdx, EDirection direction,
                             double gearing)
    : IKnobControlBase(FrameRECT(x, y, bitmap), paramIdx, direction, gearing), IBitmapBase(bitmap) {}

void IBKnobControl::Draw(IGraphics& g) {
  DrawFrame(g, mRECT, GetValue());
}

IBSwitchControl::IBSwitchControl(float x, float y, const IBitmap& bitmap, int paramIdx)
    : ISwitchControlBase(FrameRECT(x, y, bitmap), paramIdx, bitmap.N()), IBitmapBase(bitmap) {}

void IBSwitchControl::Draw(IGraphics& g) {
  DrawFrame(g, mRECT, GetValue());
}

} // namespace iplug::igraphics
