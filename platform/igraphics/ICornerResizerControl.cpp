/*
 * Scales the editor from its lower right corner. OnResize places the triangle there, pressing
 * records the pointer position, and dragging turns the movement relative to that press into a draw
 * scale passed to Resize.
 */
#include "platform/igraphics/ICornerResizerControl.h"

#include <algorithm>

#include "platform/igraphics/IGraphics.h"

namespace iplug::igraphics {

ICornerResizerControl::ICornerResizerControl(int layoutWidth, int layoutHeight, float size, IColor color,
                                             IColor mouseOverColor, IColor dragColor)
    : IControl(IRECT()), mLayoutWidth(layoutWidth), mLayoutHeight(layoutHeight), mSize(size), mColor(color),
      mMouseOverColor(mouseOverColor), mDragColor(dragColor) {}

IColor ICornerResizerControl::CurrentColor() const {
  // The drag colour takes priority over the hover colour.
  if (mDragging)
    return mDragColor;
  return mMouseIsOver ? mMouseOverColor : mColor;
}

void ICornerResizerControl::Draw(IGraphics& g) {
  g.FillTriangle(CurrentColor(), mRECT.L, mRECT.B, mRECT.R, mRECT.T, mRECT.R, mRECT.B);
}

void ICornerResizerControl::OnResize() {
  const IGraphics* ui = GetUI();
  if (!ui)
    return;
  // At draw scale 2, a size of 20 gives a side of 10 points.
  const float side = mSize / ui->GetDrawScale();
  const auto w = static_cast<float>(ui->Width());
  const auto h = static_cast<float>(ui->Height());
  SetRECT(IRECT(w - side, h - side, w, h));
}

void ICornerResizerControl::OnMouseDown(float x, float y, const IMouseMod&) {
  mDragging = true;
  mPressX = x;
  mPressY = y;
  SetDirty();
}

void ICornerResizerControl::OnMouseUp(float, float, const IMouseMod&) {
  mDragging = false;
  SetDirty();
}

void ICornerResizerControl::OnMouseDrag(float x, float y, float, float, const IMouseMod&) {
  IGraphics* ui = GetUI();
  // A press at 0 on either axis would divide by zero, so such a drag does nothing.
  if (!ui || !(mPressX > 0.f) || !(mPressY > 0.f))
    return;
  // The pointer's position in points changes with the scale; times the scale it does not.
  const float scale = ui->GetDrawScale();
  // A press at (400, 300) at scale 1, dragged to (480, 330), gives min(1.2, 1.1) = scale 1.1.
  // Width and height in points stay the same.
  ui->Resize(ui->Width(), ui->Height(), std::min(scale * x / mPressX, scale * y / mPressY));
}

void ICornerResizerControl::OnMouseDblClick(float, float, const IMouseMod&) {
  if (IGraphics* ui = GetUI())
    ui->Resize(mLayoutWidth, mLayoutHeight, 1.f);
}

void ICornerResizerControl::OnMouseOver(float x, float y, const IMouseMod& mod) {
  // The cursor is saved only on the first over of a hover, since over repeats while the pointer
  // moves; saving again would store the resize cursor itself.
  if (!mMouseIsOver) {
    if (IGraphics* ui = GetUI())
      mPreviousCursor = ui->SetMouseCursor(ECursor::kSizeNWSE);
    SetDirty();
  }
  // The base call sets mMouseIsOver only after the check above has used its old value.
  IControl::OnMouseOver(x, y, mod);
}

void ICornerResizerControl::OnMouseOut() {
  if (mMouseIsOver) {
    // The cursor is restored only if a hover began, matching the single save in OnMouseOver.
    if (IGraphics* ui = GetUI())
      ui->SetMouseCursor(mPreviousCursor);
    SetDirty();
  }
  IControl::OnMouseOut();
}

} // namespace iplug::igraphics
