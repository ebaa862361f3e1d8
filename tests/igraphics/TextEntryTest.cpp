/*
 * Drives the editor's text entry through a headless editor. A double click on a control opens a
 * field, typed keys edit it, and Return, a press outside the field or Escape ends it. Each test
 * builds a fresh TestDelegate with the editor design and TestLayout, opens it headless, sends
 * pointer events through Pointer and sends keys straight to OnWindowKeyDown. delegate.host records
 * the begin, set and end calls a commit makes. The last test checks ParseParamText on its own.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Support.h"
#include "platform/igraphics/IBubbleControl.h"
#include "platform/igraphics/ITextEntryControl.h"
#include "platform/igraphics/ParamText.h"
#include "platform/iplug/IParam.h"

namespace orvel_test {
namespace {

using namespace iplug::igraphics;
using Strings = std::vector<std::string>;

// Members initialise in declaration order: the delegate first, then the headless editor opened
// from it, then a Pointer bound to that editor. Reordering them would hand OpenHeadless or Pointer
// an object not yet built.
class TextEntry : public testing::Test {
protected:
  // Reads the parameter's plain value, not the control's normalised one; the Enter test compares
  // the two, 7.5 against 0.75.
  double Value(int param) { return delegate.GetParam(param)->Value(); }
  // Sends each character of text as its own NUL-terminated one-character key press, and expects
  // every press to be handled while a field is open.
  void Type(const char* text) {
    for (const char* c = text; *c; ++c) {
      const char one[2] = {*c, '\0'};
      EXPECT_TRUE(g->OnWindowKeyDown(Typed(one)));
    }
  }

  TestDelegate delegate{EditorDesign(), TestLayout};
  IGraphics* g = delegate.OpenHeadless(96);
  Pointer pointer{*g};
};

TEST_F(TextEntry, AContinuousKnobOpensASmallFieldCentredOnItWithItsDisplayTextSelected) {
  pointer.DoubleClick(50, 80);
  const ITextEntryControl* entry = g->GetTextEntry();
  ASSERT_NE(entry, nullptr);
  // The field's centre, (57, 87), is the knob's centre, not the click point (50, 80).
  EXPECT_EQ(entry->GetRECT(), IRECT(37.f, 79.f, 77.f, 95.f)) << "40 x 16 points on the knob's centre";
  EXPECT_EQ(entry->GetText(), "0.0");
  // A selection from 0 to 3 spans all of "0.0", so the first typed key replaces the whole text.
  EXPECT_EQ(entry->GetSelectionStart(), 0);
  EXPECT_EQ(entry->GetSelectionEnd(), 3);
  EXPECT_FALSE(g->IsMouseCursorHidden()) << "the release after the double click showed the pointer again";
}

TEST_F(TextEntry, ASelectorsFieldCoversTheKnob) {
  pointer.DoubleClick(125, 20);
  ASSERT_NE(g->GetTextEntry(), nullptr);
  // For this control the field takes the knob control's own rectangle instead of a fixed-size box.
  EXPECT_EQ(g->GetTextEntry()->GetRECT(), g->GetControl(kFreqKnob)->GetRECT());
  EXPECT_EQ(g->GetTextEntry()->GetText(), "20Hz");
}

TEST_F(TextEntry, EnterCommitsTheTypedTextThroughTheParametersParsingAsOneGesture) {
  pointer.DoubleClick(50, 80);
  // Cleared after opening, so the expected list holds only what the commit sends.
  delegate.host.clear();
  Type("7.5");
  EXPECT_DOUBLE_EQ(Value(kGain), 0.0) << "nothing changes while typing";
  EXPECT_TRUE(g->OnWindowKeyDown(Key(EVirtualKey::kReturn)));
  EXPECT_EQ(g->GetTextEntry(), nullptr);
  EXPECT_DOUBLE_EQ(Value(kGain), 7.5);
  EXPECT_DOUBLE_EQ(g->GetControl(kGainKnob)->GetValue(), 0.75);
  // One begin, one set and one end, all for parameter 0, make the commit a single gesture; the set
  // carries the normalised value.
  EXPECT_EQ(delegate.host, (Strings{"begin 0", "set 0 0.750", "end 0"}));
  EXPECT_EQ(g->GetBubbleControl()->GetText(), "7.5") << "the action ran";
}

TEST_F(TextEntry, EscapeCancelsAndKeysGoNowhereWithoutAnEntry) {
  pointer.DoubleClick(50, 80);
  delegate.host.clear();
  Type("9");
  // Escape closes the field without parsing the typed 9, so the host hears nothing.
  EXPECT_TRUE(g->OnWindowKeyDown(Key(EVirtualKey::kEscape)));
  EXPECT_EQ(g->GetTextEntry(), nullptr);
  EXPECT_DOUBLE_EQ(Value(kGain), 0.0);
  EXPECT_TRUE(delegate.host.empty());
  // With no field open, both a character and Return are reported as not handled.
  EXPECT_FALSE(g->OnWindowKeyDown(Typed("5")));
  EXPECT_FALSE(g->OnWindowKeyDown(Key(EVirtualKey::kReturn)));
}

TEST_F(TextEntry, EditingKeysMoveTheCursorAndDelete) {
  pointer.DoubleClick(125, 20); // "20Hz", all selected
  ITextEntryControl* entry = g->GetTextEntry();
  // End puts the cursor after the four characters of "20Hz".
  g->OnWindowKeyDown(Key(EVirtualKey::kEnd));
  EXPECT_EQ(entry->GetCursor(), 4);
  g->OnWindowKeyDown(Key(EVirtualKey::kBackspace));
  g->OnWindowKeyDown(Key(EVirtualKey::kBackspace));
  // Two backspaces leave "20"; Home then Delete removes the "2", and typing 6 at position 0 gives
  // "60".
  g->OnWindowKeyDown(Key(EVirtualKey::kHome));
  g->OnWindowKeyDown(Key(EVirtualKey::kDelete));
  Type("6");
  EXPECT_EQ(entry->GetText(), "60");
  IKeyPress shiftLeft = Key(EVirtualKey::kLeft);
  shiftLeft.S = true;
  g->OnWindowKeyDown(Key(EVirtualKey::kEnd));
  // Shift+Left from the end selects the last character, so the next typed text replaces that "0"
  // with "0HZ".
  g->OnWindowKeyDown(shiftLeft);
  EXPECT_EQ(entry->GetSelectionEnd() - entry->GetSelectionStart(), 1);
  Type("0HZ");
  EXPECT_EQ(entry->GetText(), "60HZ");
  // Tab is not handled by the field.
  EXPECT_FALSE(g->OnWindowKeyDown(Key(EVirtualKey::kTab)));
  g->OnWindowKeyDown(Key(EVirtualKey::kReturn));
  // The plain value 2.0 comes from a display-text match, not from the leading number 60.
  EXPECT_DOUBLE_EQ(Value(kFreq), 2.0) << "display texts match regardless of case";
}

TEST_F(TextEntry, TextThatNamesNoValueChangesNothing) {
  pointer.DoubleClick(50, 80);
  delegate.host.clear();
  Type("loud");
  g->OnWindowKeyDown(Key(EVirtualKey::kReturn));
  EXPECT_DOUBLE_EQ(Value(kGain), 0.0);
  // Text that cannot be parsed still opens and closes a gesture but sets nothing.
  EXPECT_EQ(delegate.host, (Strings{"begin 0", "end 0"}));
}

TEST_F(TextEntry, APressElsewhereCommitsAndAPressInsideStaysInTheField) {
  pointer.DoubleClick(50, 80);
  Type("4");
  // (50, 85) lies inside the field, 37..77 by 79..95, so the press keeps editing.
  pointer.Click(50, 85);
  ASSERT_NE(g->GetTextEntry(), nullptr);
  EXPECT_DOUBLE_EQ(Value(kGain), 0.0);
  // (5, 5) lies outside the field, so this press commits the typed 4.
  pointer.Click(5, 5);
  EXPECT_EQ(g->GetTextEntry(), nullptr);
  EXPECT_DOUBLE_EQ(Value(kGain), 4.0);
}

TEST_F(TextEntry, LongTextIsCutAndOnlyPlainCharactersAreTaken) {
  pointer.DoubleClick(50, 80);
  for (int i = 0; i < 100; ++i)
    g->OnWindowKeyDown(Typed("1"));
  EXPECT_EQ(g->GetTextEntry()->GetText().size(), ITextEntryControl::kMaxLength);
  g->OnWindowKeyDown(Key(EVirtualKey::kEscape));
  pointer.DoubleClick(50, 80);
  // This non-plain text is refused, so the whole selection stays in place.
  g->OnWindowKeyDown(Typed("\xC3\xA9"));
  EXPECT_EQ(g->GetTextEntry()->GetText(), "0.0") << "the selection stays";
}

// Display texts are tried first, ignoring surrounding spaces and case, then the leading number.
// Empty text, NaN, an overflowing number, a null pointer or text with neither gives no value.
TEST(ParamText, DisplayTextsThenTheLeadingNumber) {
  TestDelegate delegate;
  const iplug::IParam& freq = *delegate.GetParam(kFreq);
  const iplug::IParam& output = *delegate.GetParam(kOutput);
  // " 100hz " matches a display text whose value is 3, so the number 100 is never used.
  EXPECT_EQ(ParseParamText(freq, " 100hz "), 3.0);
  EXPECT_EQ(ParseParamText(freq, "2"), 2.0);
  // The unit after the leading number is ignored.
  EXPECT_EQ(ParseParamText(output, "-3.5 dB"), -3.5);
  EXPECT_EQ(ParseParamText(output, "40"), 40.0) << "constraining is the parameter's job";
  EXPECT_EQ(ParseParamText(output, "dB"), std::nullopt);
  EXPECT_EQ(ParseParamText(output, ""), std::nullopt);
  EXPECT_EQ(ParseParamText(output, "nan"), std::nullopt);
  // 1e999 overflows a double, so it gives no value instead of infinity.
  EXPECT_EQ(ParseParamText(output, "1e999"), std::nullopt);
  EXPECT_EQ(ParseParamText(output, nullptr), std::nullopt);
}

} // namespace
} // namespace orvel_test
