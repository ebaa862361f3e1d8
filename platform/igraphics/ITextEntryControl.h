#pragma once

#include <memory>
#include <string>

#include "platform/igraphics/IControl.h"

namespace iplug::igraphics {

// A one-line text field over a control, opened by that control (a knob's double click). It starts
// with the given text selected; keys edit it (typing, Backspace, Delete, arrows, Home, End, with
// Shift to select; Ctrl+A, Ctrl+Z, Ctrl+Y). Enter commits the text to the control that opened it,
// Escape cancels; the graphics object acts on both.
class ITextEntryControl : public IControl {
public:
  static constexpr std::size_t kMaxLength = 64;
  static constexpr float kPadding = 2.f;

  enum class EKeyResult { Used, Ignored, Commit, Cancel };

  ITextEntryControl(IControl& caller, const IText& text, const IRECT& bounds, const std::string& initialText);
  ~ITextEntryControl() override;

  void Draw(IGraphics& g) override;
  EKeyResult OnKey(const IKeyPress& key);
  // A press places the cursor, a drag selects.
  void OnMouseDown(float x, float y, const IMouseMod& mod) override;
  void OnMouseDrag(float x, float y, float dX, float dY, const IMouseMod& mod) override;

  IControl& GetCaller() const { return mCaller; }
  const std::string& GetText() const;
  int GetCursor() const;
  // Selection as start <= end; equal when nothing is selected.
  int GetSelectionStart() const;
  int GetSelectionEnd() const;

private:
  struct Editor;

  // The text's left edge and the font's measures, refreshed before each edit and draw.
  float TextLeft() const { return mRECT.L + kPadding; }
  void UpdateMetrics();

  IControl& mCaller;
  const IText mText;
  std::unique_ptr<Editor> mEditor;
};

} // namespace iplug::igraphics
