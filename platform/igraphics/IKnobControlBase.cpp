/*
 * Turns pointer, wheel and text input into normalized values for a knob's parameter. A press
 * records the starting value and hides the pointer. Drags add up in mDragValue and send a value
 * only when the snapped value changes. The wheel moves by a fixed amount, or by one parameter step
 * when the parameter is stepped. A double click opens a text entry, and the finished text is read
 * back through ParseParamText.
 */
#include "platform/igraphics/IKnobControlBase.h"

#include <algorithm>
#include <cmath>

#include "platform/igraphics/IGraphics.h"
#include "platform/igraphics/ParamText.h"
#include "platform/iplug/IParam.h"

namespace iplug::igraphics {

IKnobControlBase::IKnobControlBase(const IRECT& bounds, int paramIdx, EDirection direction, double gearing)
    : IControl(bounds, paramIdx), mDirection(direction), mGearing(gearing > 0.0 ? gearing : 4.0) {}

bool IKnobControlBase::IsStepped() const {
  const IParam* param = GetParam();
  return param && param->Stepped() && param->GetStep() > 0.0;
}

double IKnobControlBase::SnappedToSteps(double normalizedValue) const {
  if (!IsStepped())
    return normalizedValue;
  const IParam* param = GetParam();
  // Goes through the parameter's plain value and back, so the result is a normalized value that
  // the parameter itself produced.
  return param->ToNormalized(param->FromNormalized(normalizedValue));
}

void IKnobControlBase::OnMouseDown(float, float, const IMouseMod&) {
  mDragValue = GetValue();
  mLastSentValue = mDragValue;
  if (IGraphics* ui = GetUI())
    ui->HideMouseCursor(true);
}

void IKnobControlBase::OnMouseUp(float, float, const IMouseMod&) {
  if (IGraphics* ui = GetUI())
    ui->HideMouseCursor(false);
}

void IKnobControlBase::OnMouseDrag(float, float, float dX, float dY, const IMouseMod& mod) {
  const bool vertical = mDirection == EDirection::Vertical;
  const double length = vertical ? mRECT.H() : mRECT.W();
  // A zero-length or inverted rectangle would divide by zero below, so the drag is dropped.
  if (!(length > 0.0))
    return;
  const double gearing = (mod.S || mod.C) ? mGearing * kFineFactor : mGearing;
  // Up and right increase.
  const double moved = vertical ? -static_cast<double>(dY) : static_cast<double>(dX);
  // Worked example: a vertical knob 100 points tall with gearing 4, dragged up 10 points, adds 10
  // / 100 / 4 = 0.025; with Shift the same drag adds 0.0025. mDragValue keeps the unsnapped sum,
  // so small moves add up until they cross a step.
  mDragValue = std::clamp(mDragValue + moved / length / gearing, 0.0, 1.0);
  // Compared with what the drag sent last, not with the value shown: the host's echo of a sent
  // value may differ from it in the last bits, and must not make the same value go out again.
  const double shown = SnappedToSteps(mDragValue);
  if (shown == mLastSentValue)
    return;
  mLastSentValue = shown;
  SetValueFromUserInput(shown);
}

void IKnobControlBase::OnMouseWheel(float, float, const IMouseMod& mod, float delta) {
  if (!(delta != 0.f) || std::isnan(delta))
    return;
  double value = GetValue();
  if (IsStepped()) {
    const IParam* param = GetParam();
    // Each notch moves one step in plain units, whatever the size of delta.
    const double plain = param->FromNormalized(value) + (delta > 0.f ? param->GetStep() : -param->GetStep());
    value = param->ToNormalized(plain);
  } else {
    const double step = (mod.S || mod.C) ? kFineWheelStep : kWheelStep;
    value = std::clamp(value + static_cast<double>(delta) * step, 0.0, 1.0);
  }
  // At either end of the range the clamped value equals the current one, and nothing is sent.
  if (value != GetValue())
    SetValueFromUserInput(value);
}

void IKnobControlBase::OnMouseDblClick(float, float, const IMouseMod&) {
  IGraphics* ui = GetUI();
  const IParam* param = GetParam();
  if (!ui || !param)
    return;
  // A parameter with display texts gets the knob's whole bounds; any other gets a 40 x 16 field
  // centred on the knob.
  const IRECT field =
      param->NDisplayTexts() > 0 ? mRECT : mRECT.GetCentredInside(kTextEntryWidth, kTextEntryHeight);
  ui->CreateTextEntry(*this, mText, field, param->GetDisplay());
}

void IKnobControlBase::OnTextEntryCompletion(const char* text) {
  const IParam* param = GetParam();
  if (!param)
    return;
  if (const std::optional<double> value = ParseParamText(*param, text))
    SetValueFromUserInput(param->ToNormalized(*value));
}

} // namespace iplug::igraphics
