#pragma once

#include "editor/EditorControls.h"
#include "tools/artwork/Fonts.h"
#include "tools/artwork/Quantiser.h"
#include "tools/artwork/RgbaImage.h"

#include <cairo.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace orvel::artwork {

enum class Storage { Palette, Rgba };

// One of the editor's bitmaps, at twice its size in points, its frames stacked top to bottom (lowest
// value first), and how to draw frame `index` (0-based) on a canvas of one frame.
struct BitmapDesign {
  const EditorBitmap* bitmap;
  Storage storage;
  std::function<void(cairo_t*, const Fonts&, int index)> drawFrame;

  // The name the module stores it by: "KNOB.png" is "KNOB@2X.PNG".
  std::string file() const;
  int frames() const { return bitmap->frames; }
  int pixelWidth() const;
  int framePixelHeight() const;
  int pixelHeight() const { return framePixelHeight() * frames(); }
};

// The nine bitmaps, background first.
const std::vector<BitmapDesign>& bitmapSpecs();

struct RenderedBitmap {
  const BitmapDesign* design;
  RgbaImage shown; // the pixels a decoder gets back from `png`, premultiplied
  std::vector<std::uint8_t> png;
};

RenderedBitmap renderBitmap(const BitmapDesign& design, const Fonts& fonts);

} // namespace orvel::artwork
