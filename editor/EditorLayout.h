#pragma once

#include <array>

#include "platform/igraphics/IGraphics.h"
#include "plugin/ParamIndex.h"

class Orvel;

// The editor: 1025 x 351 points at 60 frames a second, drawn at scale 1, from the module's bitmaps.
constexpr int kEditorWidth = 1025;
constexpr int kEditorHeight = 351;
constexpr int kEditorFrameRate = 60;

enum class EditorControlKind { Knob, Switch };

// One of the twelve bitmap controls, in the order the layout attaches them.
struct EditorControlDefinition {
  EditorControlKind kind;
  const char* bitmapFile;
  int frames;
  float x;
  float y;
  ParamIndex param;
  double gearing; // knobs only
  bool showsBubble;
};

inline constexpr std::array<EditorControlDefinition, 12> kEditorControls{{
    {EditorControlKind::Knob, "KNOB.png", 61, 244, 27, kLowBoost, 4.0, true},
    {EditorControlKind::Knob, "KNOB.png", 61, 375, 27, kLowAtten, 4.0, true},
    {EditorControlKind::Knob, "KNOB.png", 61, 553, 27, kHighBoost, 4.0, true},
    {EditorControlKind::Knob, "KNOB.png", 61, 684, 27, kHighAtten, 4.0, true},
    {EditorControlKind::Knob, "KNOB.png", 61, 465, 166, kHighBandwidth, 4.0, true},
    {EditorControlKind::Knob, "SCREW.png", 61, 852, 302, kOutput, 4.0, true},
    {EditorControlKind::Knob, "LF.png", 4, 315, 170, kLowFrequency, 2.0, true},
    {EditorControlKind::Knob, "HF.png", 7, 618, 170, kHighFrequency, 2.0, true},
    {EditorControlKind::Knob, "HA.png", 3, 832, 39, kHighAttenFrequency, 2.0, true},
    {EditorControlKind::Switch, "SWD.png", 2, 205, 190, kBypass, 0.0, false},
    {EditorControlKind::Switch, "LIGHT.png", 2, 801, 132, kBypass, 0.0, false},
    {EditorControlKind::Switch, "OVER.png", 2, 448, 295, kOversampling, 0.0, true},
}};

// The make-graphics callback: a new graphics object whose delegate is the plug-in object, owned from
// then on by the editor delegate that called it.
iplug::igraphics::IGraphics* CreateEditorGraphics(Orvel& plug);

// The layout callback: hands the newly opened editor to LayoutEditor.
void LayoutEditorCallback(iplug::igraphics::IGraphics* graphics);

// Fills a freshly opened editor: corner resizer, background, mouse-over, multi-touch where the
// system has a ready touch device, value bubble, font, and the twelve controls. Runs on the
// editor's thread, once per opening; checks no load result (every name is a resource of the module).
void LayoutEditor(iplug::igraphics::IGraphics& graphics);
