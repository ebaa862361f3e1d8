#pragma once

#include "platform/igraphics/IControl.h"

namespace iplug::igraphics {

// A knob: dragging along its direction moves the value (the whole range over the knob's length
// times the gearing, ten times finer with Shift or Ctrl), the wheel nudges it, and a double click
// opens a text entry for the parameter. While dragged the pointer is hidden.
class IKnobControlBase : public IControl {
public:
  static constexpr double kFineFactor = 10.0;
  static constexpr double kWheelStep = 0.01;
  static constexpr double kFineWheelStep = 0.001;
  // The entry's size for a parameter without display texts.
  static constexpr float kTextEntryWidth = 40.f;
  static constexpr float kTextEntryHeight = 16.f;

  IKnobControlBase(const IRECT& bounds, int paramIdx, EDirection direction = EDirection::Vertical,
                   double gearing = 4.0);

  void OnMouseDown(float x, float y, const IMouseMod& mod) override;
  void OnMouseUp(float x, float y, const IMouseMod& mod) override;
  void OnMouseDrag(float x, float y, float dX, float dY, const IMouseMod& mod) override;
  void OnMouseWheel(float x, float y, const IMouseMod& mod, float delta) override;
  void OnMouseDblClick(float x, float y, const IMouseMod& mod) override;
  void OnTextEntryCompletion(const char* text) override;

  double GetGearing() const { return mGearing; }
  EDirection GetDirection() const { return mDirection; }
  // The style of the knob's text entry; its empty font identifier means the editor's first font.
  IText mText;

private:
  // A stepped parameter shows and sends only the values of its steps.
  double SnappedToSteps(double normalizedValue) const;
  bool IsStepped() const;

  const EDirection mDirection;
  const double mGearing;
  double mDragValue = 0.0;
  // What the drag under way sent last (the value at the press before it sent any).
  double mLastSentValue = 0.0;
};

} // namespace iplug::igraphics
