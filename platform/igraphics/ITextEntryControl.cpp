/*
 * Builds a one-line text editor on stb_textedit. EditedText holds the string and one advance per
 * character, and the free functions and STB_TEXTEDIT macros adapt it to the library.
 * ITextEntryControl feeds keys and pointer events into the library. Advances and height stay zero
 * until UpdateMetrics measures them with the control's font, so every handler and Draw calls it
 * before the library or the caret layout reads them. OnKey turns Return, Escape and Tab into
 * results for the graphics object, maps editing keys to library key codes, handles Ctrl shortcuts
 * itself, and types printable ASCII one character at a time.
 */
#include "platform/igraphics/ITextEntryControl.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/igraphics/IFont.h"
#include "platform/igraphics/IGraphics.h"

namespace iplug::igraphics {
namespace {

// The string that stb_textedit edits, with each character's advance in points.
struct EditedText {
  // Raw bytes; advances always has the same length, and entry i is the width of character i.
  std::string text;
  std::vector<float> advances;
  // The row height, set by UpdateMetrics and used by LayoutRow and Draw.
  float height = 0.f;
};

// Returns 1 when the characters went in and 0 when they are refused. An insert that would pass
// kMaxLength is refused whole: 63 characters plus 2 makes 65, and nothing is added. New advances
// are zero until the next UpdateMetrics.
int InsertChars(EditedText* s, int at, const char* chars, int n) {
  if (s->text.size() + static_cast<std::size_t>(n) > ITextEntryControl::kMaxLength)
    return 0;
  s->text.insert(static_cast<std::size_t>(at), chars, static_cast<std::size_t>(n));
  s->advances.insert(s->advances.begin() + at, static_cast<std::size_t>(n), 0.f);
  return 1;
}

void DeleteChars(EditedText* s, int at, int n) {
  s->text.erase(static_cast<std::size_t>(at), static_cast<std::size_t>(n));
  // Erases the same range from both vectors so they stay aligned.
  s->advances.erase(s->advances.begin() + at, s->advances.begin() + at + n);
}

// An index outside the text has width 0.
float CharWidth(const EditedText* s, int i) {
  return i >= 0 && static_cast<std::size_t>(i) < s->advances.size() ? s->advances[static_cast<std::size_t>(i)]
                                                                    : 0.f;
}

// Editing keys, above every character code; Shift is a separate bit.
enum : int {
  // Shift is a flag bit OR'ed onto a movement key. All the key codes sit above 0x10000000, so they
  // never clash with typed character codes 32 to 126.
  kKeyShift = 0x20000000,
  kKeyLeft = 0x10000001,
  kKeyRight,
  kKeyUp,
  kKeyDown,
  kKeyPageUp,
  kKeyPageDown,
  kKeyLineStart,
  kKeyLineEnd,
  kKeyTextStart,
  kKeyTextEnd,
  kKeyDelete,
  kKeyBackspace,
  kKeyUndo,
  kKeyRedo,
};

} // namespace
} // namespace iplug::igraphics

using iplug::igraphics::EditedText;

#define STB_TEXTEDIT_CHARTYPE char
#define STB_TEXTEDIT_STRING EditedText
#define STB_TEXTEDIT_STRINGLEN(obj) static_cast<int>((obj)->text.size())
#define STB_TEXTEDIT_LAYOUTROW(r, obj, n) LayoutRow((r), (obj), (n))
#define STB_TEXTEDIT_GETWIDTH(obj, n, i) iplug::igraphics::CharWidth((obj), (n) + (i))
// Only printable ASCII becomes text; other codes map to -1 and insert nothing.
#define STB_TEXTEDIT_KEYTOTEXT(k) ((k) >= 32 && (k) < 127 ? (k) : -1)
#define STB_TEXTEDIT_GETCHAR(obj, i) ((obj)->text[static_cast<std::size_t>(i)])
#define STB_TEXTEDIT_NEWLINE '\n'
#define STB_TEXTEDIT_DELETECHARS(obj, i, n) iplug::igraphics::DeleteChars((obj), (i), (n))
#define STB_TEXTEDIT_INSERTCHARS(obj, i, c, n) iplug::igraphics::InsertChars((obj), (i), (c), (n))
#define STB_TEXTEDIT_K_SHIFT iplug::igraphics::kKeyShift
#define STB_TEXTEDIT_K_LEFT iplug::igraphics::kKeyLeft
#define STB_TEXTEDIT_K_RIGHT iplug::igraphics::kKeyRight
#define STB_TEXTEDIT_K_UP iplug::igraphics::kKeyUp
#define STB_TEXTEDIT_K_DOWN iplug::igraphics::kKeyDown
#define STB_TEXTEDIT_K_PGUP iplug::igraphics::kKeyPageUp
#define STB_TEXTEDIT_K_PGDOWN iplug::igraphics::kKeyPageDown
#define STB_TEXTEDIT_K_LINESTART iplug::igraphics::kKeyLineStart
#define STB_TEXTEDIT_K_LINEEND iplug::igraphics::kKeyLineEnd
#define STB_TEXTEDIT_K_TEXTSTART iplug::igraphics::kKeyTextStart
#define STB_TEXTEDIT_K_TEXTEND iplug::igraphics::kKeyTextEnd
#define STB_TEXTEDIT_K_DELETE iplug::igraphics::kKeyDelete
#define STB_TEXTEDIT_K_BACKSPACE iplug::igraphics::kKeyBackspace
#define STB_TEXTEDIT_K_UNDO iplug::igraphics::kKeyUndo
#define STB_TEXTEDIT_K_REDO iplug::igraphics::kKeyRedo

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wshadow"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
// First the types, then the implementation, which needs the layout function declared.
#include <stb/stb_textedit.h>
// Declared between the two includes because the implementation calls it through
// STB_TEXTEDIT_LAYOUTROW.
static void LayoutRow(StbTexteditRow* row, EditedText* s, int start);
#define STB_TEXTEDIT_IMPLEMENTATION
#include <stb/stb_textedit.h>
#pragma GCC diagnostic pop

// One row holds the whole text.
static void LayoutRow(StbTexteditRow* row, EditedText* s, int start) {
  float width = 0.f;
  // The row's width is the sum of the advances from start to the end of the text.
  for (std::size_t i = static_cast<std::size_t>(start); i < s->advances.size(); ++i)
    width += s->advances[i];
  row->x0 = 0.f;
  row->x1 = width;
  // The row covers y from 0 to height, matching the y offsets that OnMouseDown and OnMouseDrag
  // pass in.
  row->baseline_y_delta = s->height;
  row->ymin = 0.f;
  row->ymax = s->height;
  // The row takes every remaining character, so the text never wraps.
  row->num_chars = static_cast<int>(s->text.size()) - start;
}

namespace iplug::igraphics {

struct ITextEntryControl::Editor {
  EditedText string;
  STB_TexteditState state{};
};

ITextEntryControl::ITextEntryControl(IControl& caller, const IText& text, const IRECT& bounds,
                                     const std::string& initialText)
    : IControl(bounds), mCaller(caller), mText(text), mEditor(std::make_unique<Editor>()) {
  // The 1 selects single-line mode, in which up and down do not move between rows.
  stb_textedit_initialize_state(&mEditor->state, 1);
  // Longer initial text is cut to kMaxLength. The advances start at zero with a matching length,
  // keeping the EditedText invariant.
  mEditor->string.text = initialText.substr(0, kMaxLength);
  mEditor->string.advances.assign(mEditor->string.text.size(), 0.f);
  const int length = static_cast<int>(mEditor->string.text.size());
  // The whole text starts selected, so the first typed character replaces it.
  mEditor->state.select_start = 0;
  mEditor->state.select_end = length;
  mEditor->state.cursor = length;
}

ITextEntryControl::~ITextEntryControl() = default;

const std::string& ITextEntryControl::GetText() const {
  return mEditor->string.text;
}

int ITextEntryControl::GetCursor() const {
  return mEditor->state.cursor;
}

int ITextEntryControl::GetSelectionStart() const {
  // After a selection made backwards, select_start lies past select_end; min and max put them in
  // order.
  return std::min(mEditor->state.select_start, mEditor->state.select_end);
}

int ITextEntryControl::GetSelectionEnd() const {
  return std::max(mEditor->state.select_start, mEditor->state.select_end);
}

void ITextEntryControl::UpdateMetrics() {
  EditedText& s = mEditor->string;
  const IGraphics* ui = GetUI();
  // With no UI attached, or with no matching font, the fallback branch runs.
  const IFont* font = ui ? ui->FindFont(mText.mFont) : nullptr;
  if (font) {
    // Each character on its own: the cursor moves by characters, not by kerned pairs.
    for (std::size_t i = 0; i < s.text.size(); ++i)
      s.advances[i] = font->MeasureWidth(std::string(1, s.text[i]), mText.mSize);
    s.height = font->Ascent(mText.mSize) + font->Descent(mText.mSize);
  } else {
    std::fill(s.advances.begin(), s.advances.end(), 0.f);
    // The fallback uses zero advances and the text size as height, so the caret stays at the left
    // edge.
    s.height = mText.mSize;
  }
}

ITextEntryControl::EKeyResult ITextEntryControl::OnKey(const IKeyPress& key) {
  UpdateMetrics();
  // Only the movement keys carry the Shift bit; Backspace and Delete ignore it.
  const int shift = key.S ? kKeyShift : 0;
  int stbKey = 0;
  switch (key.vk) {
  case EVirtualKey::kReturn:
    return EKeyResult::Commit;
  case EVirtualKey::kEscape:
    return EKeyResult::Cancel;
  case EVirtualKey::kTab:
    return EKeyResult::Ignored;
  case EVirtualKey::kBackspace:
    stbKey = kKeyBackspace;
    break;
  case EVirtualKey::kDelete:
    stbKey = kKeyDelete;
    break;
  case EVirtualKey::kLeft:
    stbKey = kKeyLeft | shift;
    break;
  case EVirtualKey::kRight:
    stbKey = kKeyRight | shift;
    break;
  case EVirtualKey::kHome:
    stbKey = kKeyLineStart | shift;
    break;
  case EVirtualKey::kEnd:
    stbKey = kKeyLineEnd | shift;
    break;
  // No library key for kNone; the typed text below decides.
  case EVirtualKey::kNone:
    break;
  }
  if (stbKey != 0) {
    stb_textedit_key(&mEditor->string, &mEditor->state, stbKey);
    SetDirty();
    return EKeyResult::Used;
  }
  // utf8 may fill all 8 bytes with no terminator, and strnlen stops at the array's end.
  const std::size_t typed = strnlen(key.utf8, sizeof key.utf8);
  if (typed == 0)
    return EKeyResult::Ignored;
  // With Ctrl held, only the shortcuts are taken. Ctrl+Shift+Z arrives as 'Z' and redoes. Any
  // other Ctrl combination is Ignored, so it is never typed.
  if (key.C) {
    const char c = key.utf8[0];
    if (c == 'a' || c == 'A') {
      // Select all sets only the selection and leaves the cursor where it was.
      mEditor->state.select_start = 0;
      mEditor->state.select_end = static_cast<int>(GetText().size());
    } else if (c == 'z') {
      stb_textedit_key(&mEditor->string, &mEditor->state, kKeyUndo);
    } else if (c == 'y' || c == 'Z') {
      stb_textedit_key(&mEditor->string, &mEditor->state, kKeyRedo);
    } else {
      return EKeyResult::Ignored;
    }
    SetDirty();
    return EKeyResult::Used;
  }
  // Parameter texts are plain ASCII; other characters are not taken.
  for (std::size_t i = 0; i < typed; ++i) {
    const auto c = static_cast<unsigned char>(key.utf8[i]);
    if (c >= 32 && c < 127)
      stb_textedit_key(&mEditor->string, &mEditor->state, c);
  }
  SetDirty();
  return EKeyResult::Used;
}

void ITextEntryControl::OnMouseDown(float x, float y, const IMouseMod&) {
  UpdateMetrics();
  // Positions are made relative to the text's left edge and the control's top, the origin that
  // LayoutRow gives the row.
  stb_textedit_click(&mEditor->string, &mEditor->state, x - TextLeft(), y - mRECT.T);
  SetDirty();
}

void ITextEntryControl::OnMouseDrag(float x, float y, float, float, const IMouseMod&) {
  UpdateMetrics();
  stb_textedit_drag(&mEditor->string, &mEditor->state, x - TextLeft(), y - mRECT.T);
  SetDirty();
}

void ITextEntryControl::Draw(IGraphics& g) {
  UpdateMetrics();
  const EditedText& s = mEditor->string;
  // Sums the advances before index. For example, with advances 7 and 7, index 2 gives TextLeft() +
  // 14 and index 0 gives TextLeft().
  const auto xAt = [&](int index) {
    float x = TextLeft();
    for (int i = 0; i < index; ++i)
      x += s.advances[static_cast<std::size_t>(i)];
    return x;
  };
  g.FillRect(mText.mTextEntryBGColor, mRECT);
  // The selection and the caret span the text height, centred vertically in the control.
  const float top = mRECT.MH() - 0.5f * s.height;
  const float bottom = mRECT.MH() + 0.5f * s.height;
  if (GetSelectionEnd() > GetSelectionStart()) {
    const IColor fg = mText.mTextEntryFGColor;
    // The selection is tinted with the entry's text colour at alpha 64.
    g.FillRect(IColor(64, fg.R, fg.G, fg.B),
               IRECT(xAt(GetSelectionStart()), top, xAt(GetSelectionEnd()), bottom));
  }
  // The text is drawn left-aligned, unrotated and in the entry colour, whatever the style says, so
  // the glyphs line up with xAt's positions.
  IText style = mText;
  style.mFGColor = mText.mTextEntryFGColor;
  style.mAlign = EAlign::Near;
  style.mVAlign = EVAlign::Middle;
  style.mAngle = 0.f;
  g.DrawText(style, s.text, IRECT(TextLeft(), mRECT.T, mRECT.R - kPadding, mRECT.B));
  const float caret = xAt(GetCursor());
  g.DrawLine(mText.mTextEntryFGColor, caret, top, caret, bottom, 1.f);
}

} // namespace iplug::igraphics
