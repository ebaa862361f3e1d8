#pragma once

#include "platform/igraphics/IControl.h"

namespace iplug::igraphics {

// A switch of N states: each press moves the value on by 1 / (N - 1) (by 1 below two states) and
// past 1 wraps to 0; a double click counts as one more press.
class ISwitchControlBase : public IControl {
public:
  ISwitchControlBase(const IRECT& bounds, int paramIdx, int nStates);

  void OnMouseDown(float x, float y, const IMouseMod& mod) override;
  void OnMouseDblClick(float x, float y, const IMouseMod& mod) override;

  int GetNStates() const { return mNStates; }

private:
  const int mNStates;
};

} // namespace iplug::igraphics
