#pragma once

#include "platform/igraphics/IBitmap.h"
#include "platform/igraphics/IControl.h"
#include "platform/igraphics/IKnobControlBase.h"
#include "platform/igraphics/ISwitchControlBase.h"

namespace iplug::igraphics {

// The frame (1 .. N) that shows a normalised value: the whole part of v (N - 1) + 0.5, plus 1.
int FrameForValue(double normalizedValue, int nFrames);

// What every bitmap control shares: its bitmap, and drawing the frame of its value centred in its
// rectangle.
class IBitmapBase {
public:
  explicit IBitmapBase(const IBitmap& bitmap) : mBitmap(bitmap) {}
  const IBitmap& GetBitmap() const { return mBitmap; }

protected:
  // The rectangle at (x, y) that one frame fills.
  static IRECT FrameRECT(float x, float y, const IBitmap& bitmap);
  void DrawFrame(IGraphics& g, const IRECT& bounds, double normalizedValue) const;

  IBitmap mBitmap;
};

// A bitmap showing the frame of its value; bound to no parameter, it shows its first frame (a
// background).
class IBitmapControl : public IControl, public IBitmapBase {
public:
  IBitmapControl(float x, float y, const IBitmap& bitmap, int paramIdx = kNoParameter);
  void Draw(IGraphics& g) override;
};

class IBKnobControl : public IKnobControlBase, public IBitmapBase {
public:
  IBKnobControl(float x, float y, const IBitmap& bitmap, int paramIdx,
                EDirection direction = EDirection::Vertical, double gearing = 4.0);
  void Draw(IGraphics& g) override;
};

// A switch with one state per frame of its bitmap.
class IBSwitchControl : public ISwitchControlBase, public IBitmapBase {
public:
  IBSwitchControl(float x, float y, const IBitmap& bitmap, int paramIdx = kNoParameter);
  void Draw(IGraphics& g) override;
};

} // namespace iplug::igraphics
