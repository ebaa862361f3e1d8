#pragma once

#include <array>
#include <string_view>

#include "plugin/ParamIndex.h"

// The editor's panel and its twelve bitmap controls, in points. The layout, the artwork program and
// the layout comparison all read this one table; it stays header-only so that the tools take it
// without linking the plug-in.

inline constexpr int kEditorWidth = 1025;
inline constexpr int kEditorHeight = 351;

// A bitmap as the layout loads it: its name (the module stores only its 2x version), the number of
// frames stacked top to bottom, and the size of one frame.
struct EditorBitmap {
  const char* file;
  int frames;
  int frameWidth;
  int frameHeight;
};

inline constexpr EditorBitmap kBackgroundBitmap{"BG.png", 1, kEditorWidth, kEditorHeight};
inline constexpr EditorBitmap kKnobBitmap{"KNOB.png", 61, 94, 94};
inline constexpr EditorBitmap kScrewBitmap{"SCREW.png", 61, 36, 36};
inline constexpr EditorBitmap kLowFrequencyBitmap{"LF.png", 4, 84, 93};
inline constexpr EditorBitmap kHighFrequencyBitmap{"HF.png", 7, 95, 95};
inline constexpr EditorBitmap kAttenFrequencyBitmap{"HA.png", 3, 55, 81};
inline constexpr EditorBitmap kEngageSwitchBitmap{"SWD.png", 2, 48, 48};
inline constexpr EditorBitmap kEngageLampBitmap{"LIGHT.png", 2, 49, 49};
inline constexpr EditorBitmap kOversamplingBitmap{"OVER.png", 2, 128, 15};

enum class EditorControlKind { Knob, Switch };

// One of the twelve bitmap controls, in the order the layout attaches them; its rectangle is its top
// left corner and its bitmap's frame size.
struct EditorControlDefinition {
  const char* name; // what reports call it
  EditorControlKind kind;
  const EditorBitmap* bitmap;
  float x;
  float y;
  ParamIndex param;
  double gearing; // knobs only
  bool showsBubble;

  constexpr float Right() const { return x + static_cast<float>(bitmap->frameWidth); }
  constexpr float Bottom() const { return y + static_cast<float>(bitmap->frameHeight); }
};

inline constexpr std::array<EditorControlDefinition, 12> kEditorControls{{
    {"Low Boost", EditorControlKind::Knob, &kKnobBitmap, 244, 27, kLowBoost, 4.0, true},
    {"Low Atten", EditorControlKind::Knob, &kKnobBitmap, 375, 27, kLowAtten, 4.0, true},
    {"High Boost", EditorControlKind::Knob, &kKnobBitmap, 553, 27, kHighBoost, 4.0, true},
    {"High Atten", EditorControlKind::Knob, &kKnobBitmap, 684, 27, kHighAtten, 4.0, true},
    {"High Bandwidth", EditorControlKind::Knob, &kKnobBitmap, 465, 166, kHighBandwidth, 4.0, true},
    {"Output", EditorControlKind::Knob, &kScrewBitmap, 852, 302, kOutput, 4.0, true},
    {"Low Frequency", EditorControlKind::Knob, &kLowFrequencyBitmap, 315, 170, kLowFrequency, 2.0, true},
    {"High Freqency", EditorControlKind::Knob, &kHighFrequencyBitmap, 618, 170, kHighFrequency, 2.0, true},
    {"High Atten Freqency", EditorControlKind::Knob, &kAttenFrequencyBitmap, 832, 39, kHighAttenFrequency,
     2.0, true},
    {"Bypass", EditorControlKind::Switch, &kEngageSwitchBitmap, 205, 190, kBypass, 0.0, false},
    {"Bypass light", EditorControlKind::Switch, &kEngageLampBitmap, 801, 132, kBypass, 0.0, false},
    {"Oversampling", EditorControlKind::Switch, &kOversamplingBitmap, 448, 295, kOversampling, 0.0, true},
}};

// The control of that name; naming none fails the build where it is used in a constant.
constexpr const EditorControlDefinition& EditorControl(std::string_view name) {
  for (const EditorControlDefinition& control : kEditorControls)
    if (name == control.name)
      return control;
  throw "no editor control of that name";
}
