#include "platform/igraphics/ISwitchControlBase.h"

namespace iplug::igraphics {

ISwitchControlBase::ISwitchControlBase(const IRECT& bounds, int paramIdx, int nStates)
    : IControl(bounds, paramIdx), mNStates(nStates) {}

void ISwitchControlBase::OnMouseDown(float, float, const IMouseMod&) {
  const double step = mNStates < 2 ? 1.0 : 1.0 / static_cast<double>(mNStates - 1);
  double value = GetValue() + step;
  // The margin keeps the last state reachable despite rounding of the step.
  if (value > 1.001)
    value = 0.0;
  SetValueFromUserInput(value);
}

void ISwitchControlBase::OnMouseDblClick(float x, float y, const IMouseMod& mod) {
  OnMouseDown(x, y, mod);
}

} // namespace iplug::igraphics
