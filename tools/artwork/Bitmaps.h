#pragma once

#include "tools/artwork/Fonts.h"
#include "tools/artwork/Quantiser.h"
#include "tools/artwork/RgbaImage.h"

#include <cairo.h>

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

namespace orvel::artwork {

enum class Storage { Palette, Rgba };

// One of the editor's bitmaps: its file, its pixel size, its frames stacked top to bottom (lowest
// value first), and how to draw frame `index` (0-based) on a canvas of one frame.
struct BitmapDesign {
  std::string_view file;
  int pixelWidth;
  int pixelHeight;
  int frames;
  Storage storage;
  std::function<void(cairo_t*, const Fonts&, int index)> drawFrame;

  int framePixelHeight() const { return pixelHeight / frames; }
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
