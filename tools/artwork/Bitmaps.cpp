#include "tools/artwork/Bitmaps.h"

#include "tools/artwork/Background.h"
#include "tools/artwork/Drawing.h"
#include "tools/artwork/Knobs.h"
#include "tools/artwork/PanelLayout.h"
#include "tools/artwork/PngFile.h"
#include "tools/artwork/Switches.h"

namespace orvel::artwork {
namespace {

double travel(int index, int frames) {
  return static_cast<double>(index) / (frames - 1);
}

auto knobFrames(void (*draw)(cairo_t*, Point, double), Point pivot, int frames) {
  return [=](cairo_t* cr, const Fonts&, int index) { draw(cr, pivot, sweepAngle(travel(index, frames))); };
}

auto selectorFrames(const Selector& selector, Point pivot, double reach) {
  return [&selector, pivot, reach](cairo_t* cr, const Fonts&, int index) {
    drawChickenHead(cr, pivot, selector.angle(static_cast<std::size_t>(index)), reach);
  };
}

} // namespace

const std::vector<BitmapDesign>& bitmapSpecs() {
  static const std::vector<BitmapDesign> designs{
      {"BG@2X.PNG", 2050, 702, 1, Storage::Palette,
       [](cairo_t* cr, const Fonts& fonts, int) { drawBackground(cr, fonts); }},
      {"KNOB@2X.PNG", 188, 11468, 61, Storage::Palette, knobFrames(drawSkirtedKnob, kKnobPivot, 61)},
      {"SCREW@2X.PNG", 72, 4392, 61, Storage::Palette, knobFrames(drawTrimScrew, kOutput.pivot, 61)},
      {"LF@2X.PNG", 168, 744, 4, Storage::Palette,
       selectorFrames(kLowFrequencySelector, kLowFrequency.pivot, kLowFrequencyReach)},
      {"HF@2X.PNG", 190, 1330, 7, Storage::Palette,
       selectorFrames(kHighFrequencySelector, kHighFrequency.pivot, kHighFrequencyReach)},
      {"HA@2X.PNG", 110, 486, 3, Storage::Palette,
       selectorFrames(kAttenSelector, kAttenFrequency.pivot, kAttenFrequencyReach)},
      {"SWD@2X.PNG", 96, 192, 2, Storage::Palette,
       [](cairo_t* cr, const Fonts&, int index) { drawToggle(cr, kEngageSwitch.pivot, index == 1); }},
      {"LIGHT@2X.PNG", 98, 196, 2, Storage::Palette,
       [](cairo_t* cr, const Fonts&, int index) { drawJewelLamp(cr, kEngageLamp.pivot, index == 1); }},
      {"OVER@2X.PNG", 256, 60, 2, Storage::Rgba,
       [](cairo_t* cr, const Fonts& fonts, int index) { drawOversamplingSwitch(cr, fonts, index == 1); }},
  };
  return designs;
}

RenderedBitmap renderBitmap(const BitmapDesign& design, const Fonts& fonts) {
  RgbaImage strip(design.pixelWidth, design.pixelHeight);
  for (int i = 0; i < design.frames; ++i) {
    const Canvas canvas(design.pixelWidth, design.framePixelHeight());
    design.drawFrame(canvas.cr(), fonts, i);
    paste(strip, canvas.image(), 0, i * design.framePixelHeight());
  }
  RenderedBitmap out{&design, {}, {}};
  if (design.storage == Storage::Palette) {
    const IndexedImage indexed = quantise(strip);
    out.shown = expand(indexed);
    out.png = encodePalettePng(indexed);
  } else {
    out.png = encodeRgbaPng(strip);
    // What a decoder gets back: the stored straight pixels, premultiplied again.
    for (Rgba& p : strip.pixels) {
      p = premultiplied(straightened(p));
    }
    out.shown = std::move(strip);
  }
  return out;
}

} // namespace orvel::artwork
