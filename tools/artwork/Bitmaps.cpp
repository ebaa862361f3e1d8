/*
 * Describes each editor bitmap and renders it as a vertical strip of frames, then encodes it as
 * PNG. bitmapSpecs holds the fixed list of designs, each pairing an editor bitmap with a storage
 * kind and a function that draws one frame on a fresh canvas. renderBitmap calls that function
 * once per frame and stacks the results top to bottom. It then either palette-quantises the strip
 * or keeps full RGBA. Alongside the PNG bytes it returns the pixels a decoder would get back from
 * that PNG.
 */
#include "tools/artwork/Bitmaps.h"

#include "tools/artwork/Background.h"
#include "tools/artwork/Drawing.h"
#include "tools/artwork/Knobs.h"
#include "tools/artwork/PanelLayout.h"
#include "tools/artwork/PngFile.h"
#include "tools/artwork/Switches.h"

#include <algorithm>
#include <cctype>
#include <string_view>

namespace orvel::artwork {
namespace {

// Maps frame indices to 0..1 evenly, with the first frame at 0 and the last at 1. For example,
// with 5 frames index 2 gives 0.5.
double travel(int index, int frames) {
  return static_cast<double>(index) / (frames - 1);
}

auto knobFrames(void (*draw)(cairo_t*, Point, double), Point pivot, int frames) {
  return [=](cairo_t* cr, const Fonts&, int index) { draw(cr, pivot, sweepAngle(travel(index, frames))); };
}

auto selectorFrames(const Selector& selector, Point pivot, double reach) {
  // The selector is captured by reference, so it must outlive the returned function.
  return [&selector, pivot, reach](cairo_t* cr, const Fonts&, int index) {
    drawChickenHead(cr, pivot, selector.angle(static_cast<std::size_t>(index)), reach);
  };
}

} // namespace

std::string BitmapDesign::file() const {
  const std::string_view name = bitmap->file;
  const std::size_t dot = name.rfind('.');
  std::string stored = std::string(name.substr(0, dot)) + "@2x" + std::string(name.substr(dot));
  std::transform(stored.begin(), stored.end(), stored.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return stored;
}

int BitmapDesign::pixelWidth() const {
  return static_cast<int>(bitmap->frameWidth * kPixelsPerPoint);
}

int BitmapDesign::framePixelHeight() const {
  return static_cast<int>(bitmap->frameHeight * kPixelsPerPoint);
}

const std::vector<BitmapDesign>& bitmapSpecs() {
  // A function-local static, so the list is built on the first call and every later call returns
  // the same vector. The two-state bitmaps treat frame 1 as on and frame 0 as off.
  static const std::vector<BitmapDesign> designs{
      {&kBackgroundBitmap, Storage::Palette,
       [](cairo_t* cr, const Fonts& fonts, int) { drawBackground(cr, fonts); }},
      {&kKnobBitmap, Storage::Palette, knobFrames(drawSkirtedKnob, kKnobPivot, kKnobBitmap.frames)},
      {&kScrewBitmap, Storage::Palette, knobFrames(drawTrimScrew, kOutput.pivot, kScrewBitmap.frames)},
      {&kLowFrequencyBitmap, Storage::Palette,
       selectorFrames(kLowFrequencySelector, kLowFrequency.pivot, kLowFrequencyReach)},
      {&kHighFrequencyBitmap, Storage::Palette,
       selectorFrames(kHighFrequencySelector, kHighFrequency.pivot, kHighFrequencyReach)},
      {&kAttenFrequencyBitmap, Storage::Palette,
       selectorFrames(kAttenSelector, kAttenFrequency.pivot, kAttenFrequencyReach)},
      {&kEngageSwitchBitmap, Storage::Palette,
       [](cairo_t* cr, const Fonts&, int index) { drawToggle(cr, kEngageSwitch.pivot, index == 1); }},
      {&kEngageLampBitmap, Storage::Palette,
       [](cairo_t* cr, const Fonts&, int index) { drawJewelLamp(cr, kEngageLamp.pivot, index == 1); }},
      {&kOversamplingBitmap, Storage::Rgba,
       [](cairo_t* cr, const Fonts& fonts, int index) { drawOversamplingSwitch(cr, fonts, index == 1); }},
  };
  return designs;
}

RenderedBitmap renderBitmap(const BitmapDesign& design, const Fonts& fonts) {
  // The strip is a full-height image that each frame is pasted into at its own row offset.
  RgbaImage strip(design.pixelWidth(), design.pixelHeight());
  for (int i = 0; i < design.frames(); ++i) {
    // Each frame gets a fresh transparent canvas, so nothing carries over from one frame to the
    // next.
    const Canvas canvas(design.pixelWidth(), design.framePixelHeight());
    design.drawFrame(canvas.cr(), fonts, i);
    paste(strip, canvas.image(), 0, i * design.framePixelHeight());
  }
  RenderedBitmap out{&design, {}, {}};
  if (design.storage == Storage::Palette) {
    const IndexedImage indexed = quantise(strip);
    // shown is rebuilt from the quantised image, so it holds the palette colours that the PNG
    // stores and not the original pixels.
    out.shown = expand(indexed);
    out.png = encodePalettePng(indexed);
  } else {
    // The PNG is encoded from the strip before the round trip below changes it.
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
