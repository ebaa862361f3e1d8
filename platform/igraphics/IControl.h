#pragma once

#include <functional>
#include <string>

#include "platform/igraphics/IGraphicsStructs.h"
#include "platform/igraphics/PlatformWindow.h"

namespace iplug {
class IParam;
}

namespace iplug::igraphics {

class IGraphics;
class IControl;

// Runs after every change the user makes on a control, with that control.
using IActionFunction = std::function<void(IControl*)>;

// Something drawn in the editor that may take pointer input and may be bound to a parameter. It
// holds the bound parameter's value normalised to 0..1. Every call comes on the editor's thread;
// positions are in points.
class IControl {
public:
  explicit IControl(const IRECT& bounds, int paramIdx = kNoParameter, IActionFunction actionFunc = nullptr);
  virtual ~IControl() = default;
  IControl(const IControl&) = delete;
  IControl& operator=(const IControl&) = delete;

  virtual void Draw(IGraphics& g) = 0;

  // Pointer input, delivered by the graphics object. A press is followed by drags and one release,
  // all to the pressed control; a double click follows the second press.
  virtual void OnMouseDown(float /*x*/, float /*y*/, const IMouseMod& /*mod*/) {}
  virtual void OnMouseUp(float /*x*/, float /*y*/, const IMouseMod& /*mod*/) {}
  virtual void OnMouseDrag(float /*x*/, float /*y*/, float /*dX*/, float /*dY*/, const IMouseMod& /*mod*/) {}
  virtual void OnMouseDblClick(float /*x*/, float /*y*/, const IMouseMod& /*mod*/) {}
  virtual void OnMouseWheel(float /*x*/, float /*y*/, const IMouseMod& /*mod*/, float /*delta*/) {}
  // Hover: repeated while the pointer moves over the control, then one leave.
  virtual void OnMouseOver(float x, float y, const IMouseMod& mod);
  virtual void OnMouseOut();
  // The editor's size or draw scale changed.
  virtual void OnResize() {}
  // The text the user committed in a text entry that this control opened.
  virtual void OnTextEntryCompletion(const char* /*text*/) {}
  virtual bool IsHit(float x, float y) const { return mRECT.Contains(x, y); }
  // Whether the pointer reaches the control at all (the value bubble only shows).
  virtual bool TakesPointer() const { return true; }

  int GetParamIdx() const { return mParamIdx; }
  // The bound parameter; null when unbound or not attached.
  const IParam* GetParam() const;
  double GetValue() const { return mValue; }
  // A value from the plug-in side (opening, host, state): shown, nothing sent. Limited to 0..1,
  // NaN counts as 0.
  void SetValueFromDelegate(double normalizedValue);
  // A value the user made here: shown, sent to the parameter, taken by every other control bound
  // to the same parameter; then the action function runs.
  void SetValueFromUserInput(double normalizedValue);
  void SetActionFunction(IActionFunction actionFunc) { mActionFunc = std::move(actionFunc); }

  const IRECT& GetRECT() const { return mRECT; }
  // Moving a control redraws where it was and where it is.
  void SetRECT(const IRECT& bounds);
  int GetTag() const { return mTag; }
  const std::string& GetGroup() const { return mGroup; }
  bool IsHidden() const { return mHidden; }
  void Hide(bool hide);
  bool IsDirty() const { return mDirty; }
  void SetDirty() { mDirty = true; }
  void SetClean() { mDirty = false; }
  bool GetMouseIsOver() const { return mMouseIsOver; }

  // Set by the graphics object when it attaches the control.
  void OnAttached(IGraphics& graphics, int tag, const char* group);
  IGraphics* GetUI() const { return mGraphics; }

protected:
  void SetValue(double normalizedValue);

  IRECT mRECT;
  bool mMouseIsOver = false;

private:
  const int mParamIdx;
  double mValue = 0.0;
  IActionFunction mActionFunc;
  IGraphics* mGraphics = nullptr;
  int mTag = kNoTag;
  std::string mGroup;
  bool mHidden = false;
  bool mDirty = true;
};

} // namespace iplug::igraphics
