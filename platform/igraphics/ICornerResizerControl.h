#pragma once

#include "platform/igraphics/IControl.h"

namespace iplug::igraphics {

// A triangle in the editor's lower right corner that scales the editor: dragging sets the draw
// scale by how far the pointer moved from the press (the smaller of the two ratios), and a double
// click returns to the size the editor had when the resizer was attached, at draw scale 1. Its
// side is `size` points divided by the draw scale, so it keeps its size on the screen.
class ICornerResizerControl : public IControl {
public:
  ICornerResizerControl(int layoutWidth, int layoutHeight, float size, IColor color, IColor mouseOverColor,
                        IColor dragColor);

  void Draw(IGraphics& g) override;
  void OnResize() override;
  void OnMouseDown(float x, float y, const IMouseMod& mod) override;
  void OnMouseUp(float x, float y, const IMouseMod& mod) override;
  void OnMouseDrag(float x, float y, float dX, float dY, const IMouseMod& mod) override;
  void OnMouseDblClick(float x, float y, const IMouseMod& mod) override;
  // Over it the pointer shows the diagonal resize cursor; leaving brings the previous one back.
  void OnMouseOver(float x, float y, const IMouseMod& mod) override;
  void OnMouseOut() override;

  // The colour it is drawn in now.
  IColor CurrentColor() const;
  bool IsDragging() const { return mDragging; }

private:
  const int mLayoutWidth;
  const int mLayoutHeight;
  const float mSize;
  const IColor mColor;
  const IColor mMouseOverColor;
  const IColor mDragColor;
  bool mDragging = false;
  float mPressX = 0.f;
  float mPressY = 0.f;
  ECursor mPreviousCursor = ECursor::kArrow;
};

} // namespace iplug::igraphics
