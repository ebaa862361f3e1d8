#pragma once

#include <string>

#include "platform/igraphics/IControl.h"

namespace iplug::igraphics {

// A rounded box that shows a text next to a control (the value bubble). Hidden until shown; the
// pointer passes through it.
class IBubbleControl : public IControl {
public:
  static constexpr float kMinWidth = 50.f;
  static constexpr float kMinHeight = 20.f;
  static constexpr float kPadding = 4.f;

  explicit IBubbleControl(const IText& text, IColor fill = COLOR_WHITE, IColor outline = COLOR_BLACK,
                          float outlineThickness = 2.f, float cornerRadius = 5.f);

  void Draw(IGraphics& g) override;
  bool TakesPointer() const override { return false; }

  // Shows the text centred above (x, y), or below it when the editor has no room above; kept inside
  // the editor's width.
  void ShowBubble(const IControl& caller, float x, float y, const std::string& text);
  void HideBubble();
  // A value from the plug-in side reached the controls of the parameter: while the bubble shows
  // one of them, it shows that control's new value (as the value-bubble action does).
  void FollowValueFromDelegate(int paramIdx);

  // The area the text lies in: at least kMinWidth x kMinHeight, the outline around it.
  IRECT GetTextArea() const { return mRECT.GetPadded(-0.5f * mOutlineThickness); }
  const std::string& GetText() const { return mStr; }
  const IControl* GetCaller() const { return mCaller; }
  const IText& GetTextStyle() const { return mText; }

private:
  const IText mText;
  const IColor mFill;
  const IColor mOutline;
  const float mOutlineThickness;
  const float mCornerRadius;
  std::string mStr;
  const IControl* mCaller = nullptr;
};

// The value-bubble action: shows the caller's parameter as text with its label, anchored at the
// middle of the caller's top edge. Does nothing for an unbound caller or an editor without bubble.
void ShowBubbleControlActionFunc(IControl* caller);

} // namespace iplug::igraphics
