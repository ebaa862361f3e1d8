/*
 * Shows a value bubble. ShowBubble sizes and places the hidden rounded box around the measured
 * text and remembers the calling control. FollowValueFromDelegate redraws it when that control's
 * parameter changes from the plug-in side. The action function feeds the bubble the parameter's
 * display text through the editor's ShowBubbleControl.
 */
#include "platform/igraphics/IBubbleControl.h"

#include <algorithm>

#include "platform/igraphics/IGraphics.h"
#include "platform/iplug/IParam.h"

namespace iplug::igraphics {

IBubbleControl::IBubbleControl(const IText& text, IColor fill, IColor outline, float outlineThickness,
                               float cornerRadius)
    : IControl(IRECT()), mText(text), mFill(fill), mOutline(outline), mOutlineThickness(outlineThickness),
      mCornerRadius(cornerRadius) {
  // It starts hidden, with an empty rectangle, until ShowBubble sizes it.
  Hide(true);
}

void IBubbleControl::Draw(IGraphics& g) {
  const IRECT area = GetTextArea();
  g.FillRoundRect(mFill, area, mCornerRadius);
  g.DrawRoundRect(mOutline, area, mCornerRadius, mOutlineThickness);
  g.DrawText(mText, mStr, area);
}

void IBubbleControl::ShowBubble(const IControl& caller, float x, float y, const std::string& text) {
  IGraphics* ui = GetUI();
  if (!ui)
    return;
  const IRECT measured = ui->MeasureText(mText, text);
  // Text 30 x 12 with outline 2 gives w = max(50, 38) + 2 = 52 and h = max(20, 20) + 2 = 22.
  const float w = std::max(kMinWidth, measured.W() + 2.f * kPadding) + mOutlineThickness;
  const float h = std::max(kMinHeight, measured.H() + 2.f * kPadding) + mOutlineThickness;
  float left = x - 0.5f * w;
  // The box is held within 0..Width - w; when the editor is narrower than w, the outer max puts it
  // at 0.
  left = std::max(0.f, std::min(left, static_cast<float>(ui->Width()) - w));
  // With y = 10 and h = 22 there is no room above, so the box's top sits at y instead.
  const float top = y - h >= 0.f ? y - h : y;
  mStr = text;
  mCaller = &caller;
  SetRECT(IRECT::MakeXYWH(left, top, w, h));
  Hide(false);
  SetDirty();
}

void IBubbleControl::HideBubble() {
  mCaller = nullptr;
  Hide(true);
}

void IBubbleControl::FollowValueFromDelegate(int paramIdx) {
  if (IsHidden() || !mCaller || mCaller->GetParamIdx() != paramIdx)
    return;
  const IParam* param = mCaller->GetParam();
  if (!param) {
    // A caller that is no longer bound leaves nothing to show, so the bubble closes.
    HideBubble();
    return;
  }
  const IRECT& r = mCaller->GetRECT();
  // The caller's normalised value is turned back into a parameter value for display, at the same
  // anchor the action function uses.
  ShowBubble(*mCaller, r.MW(), r.T, param->GetDisplayWithLabel(param->FromNormalized(mCaller->GetValue())));
}

void ShowBubbleControlActionFunc(IControl* caller) {
  if (!caller || !caller->GetUI())
    return;
  const IParam* param = caller->GetParam();
  if (!param)
    return;
  const IRECT& r = caller->GetRECT();
  caller->GetUI()->ShowBubbleControl(*caller, r.MW(), r.T, param->GetDisplayWithLabel(param->Value()));
}

} // namespace iplug::igraphics
