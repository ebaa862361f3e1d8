/*
 * Keeps each control's value, rectangle and visibility, and marks the control dirty on every real
 * change so it is redrawn. Changes made by the user are passed on to the graphics object and then
 * to the action function.
 */
#include "platform/igraphics/IControl.h"

#include "platform/igraphics/IGEditorDelegate.h"
#include "platform/igraphics/IGraphics.h"

namespace iplug::igraphics {

IControl::IControl(const IRECT& bounds, int paramIdx, IActionFunction actionFunc)
    : mRECT(bounds), mParamIdx(paramIdx < 0 ? kNoParameter : paramIdx), mActionFunc(std::move(actionFunc)) {}

void IControl::OnMouseOver(float, float, const IMouseMod&) {
  mMouseIsOver = true;
}

void IControl::OnMouseOut() {
  mMouseIsOver = false;
}

const IParam* IControl::GetParam() const {
  if (!mGraphics || mParamIdx == kNoParameter)
    return nullptr;
  return mGraphics->GetDelegate().GetParam(mParamIdx);
}

void IControl::SetValue(double normalizedValue) {
  // !(v >= 0) is also true for NaN, so NaN becomes 0.
  if (!(normalizedValue >= 0.0))
    normalizedValue = 0.0;
  else if (normalizedValue > 1.0)
    normalizedValue = 1.0;
  // An equal value leaves the dirty flag alone, so repeating the same value causes no redraw.
  if (normalizedValue != mValue) {
    mValue = normalizedValue;
    SetDirty();
  }
}

void IControl::SetValueFromDelegate(double normalizedValue) {
  SetValue(normalizedValue);
}

void IControl::SetValueFromUserInput(double normalizedValue) {
  // The value is stored before the graphics object is told, so it reads the new value; the action
  // function runs last.
  SetValue(normalizedValue);
  if (mGraphics)
    mGraphics->OnControlValueChangedByUser(*this);
  if (mActionFunc)
    mActionFunc(this);
}

void IControl::SetRECT(const IRECT& bounds) {
  if (bounds == mRECT)
    return;
  if (mGraphics)
    mGraphics->InvalidateRect(mRECT);
  mRECT = bounds;
  SetDirty();
}

void IControl::Hide(bool hide) {
  if (hide != mHidden) {
    mHidden = hide;
    SetDirty();
  }
}

void IControl::OnAttached(IGraphics& graphics, int tag, const char* group) {
  mGraphics = &graphics;
  mTag = tag;
  mGroup = group ? group : "";
}

} // namespace iplug::igraphics
