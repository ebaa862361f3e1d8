#pragma once

#include "editor/EditorControls.h"
#include "platform/igraphics/IGraphics.h"

class Orvel;

// The editor draws at 60 frames a second, at scale 1, from the module's bitmaps.
constexpr int kEditorFrameRate = 60;

// The make-graphics callback: a new graphics object whose delegate is the plug-in object, owned from
// then on by the editor delegate that called it.
iplug::igraphics::IGraphics* CreateEditorGraphics(Orvel& plug);

// The layout callback: hands the newly opened editor to LayoutEditor.
void LayoutEditorCallback(iplug::igraphics::IGraphics* graphics);

// Fills a freshly opened editor: corner resizer, background, mouse-over, multi-touch where the
// system has a ready touch device, value bubble, font, and the twelve controls. Runs on the
// editor's thread, once per opening; checks no load result (every name is a resource of the module).
void LayoutEditor(iplug::igraphics::IGraphics& graphics);
