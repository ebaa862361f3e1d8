/*
 * Builds the plug-in's editor. CreateEditorGraphics makes a graphics object at the panel size and
 * frame rate and points its resource loading at this module. LayoutEditor then fills that object
 * from the kEditorControls table.
 */
#include "editor/EditorLayout.h"

#include "platform/igraphics/IBitmapControls.h"
#include "platform/igraphics/IBubbleControl.h"
#include "platform/igraphics/IGraphics.h"
#include "platform/igraphics/ModuleHandle.h"
#include "plugin/Orvel.h"

namespace ig = iplug::igraphics;

namespace {

// Built once at load time; the bubble only draws with it.
const ig::IText kBubbleText("Roboto-Regular", 14.f, ig::IColor(255, 0, 0, 0), ig::IColor(255, 255, 255, 255),
                            ig::IColor(255, 0, 0, 0), 0.f, ig::EAlign::Center, ig::EVAlign::Middle);

} // namespace

ig::IGraphics* CreateEditorGraphics(Orvel& plug) {
  ig::IGraphics* graphics = ig::MakeGraphics(plug, kEditorWidth, kEditorHeight, kEditorFrameRate, 1.f);
  graphics->SetModuleHandle(ig::ThisModuleHandle());
  return graphics;
}

void LayoutEditorCallback(ig::IGraphics* graphics) {
  if (graphics)
    LayoutEditor(*graphics);
}

void LayoutEditor(ig::IGraphics& graphics) {
  graphics.AttachCornerResizer(ig::EUIResizerMode::Scale, false, ig::IColor(10, 0, 0, 0),
                               ig::IColor(255, 0, 0, 0), ig::IColor(255, 0, 0, 0), 20.f);
  graphics.AttachBackground(kBackgroundBitmap.file);
  graphics.EnableMouseOver(true);
  graphics.EnableMultiTouch(graphics.PlatformSupportsMultiTouch());
  graphics.AttachBubbleControl(kBubbleText);
  graphics.LoadFont("Roboto-Regular", "Roboto-Regular.ttf");

  // One pass over the table in its order. Each control's rectangle comes from x, y and its
  // bitmap's frame size, and two entries may drive the same parameter.
  for (const EditorControlDefinition& c : kEditorControls) {
    // false: the frames are stacked top to bottom, not side by side.
    const ig::IBitmap bitmap = graphics.LoadBitmap(c.bitmap->file, c.bitmap->frames, false, 0);
    ig::IControl* control = nullptr;
    // Knobs turn by vertical drag, scaled by gearing; switches ignore gearing.
    if (c.kind == EditorControlKind::Knob)
      control = new ig::IBKnobControl(c.x, c.y, bitmap, c.param, ig::EDirection::Vertical, c.gearing);
    else
      control = new ig::IBSwitchControl(c.x, c.y, bitmap, c.param);
    graphics.AttachControl(control, ig::kNoTag, "");
    if (c.showsBubble)
      control->SetActionFunction(ig::ShowBubbleControlActionFunc);
  }
}
