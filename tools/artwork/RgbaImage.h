#pragma once

#include <cairo.h>

#include <cstdint>
#include <vector>

namespace orvel::artwork {

// One pixel with premultiplied alpha: what compositing and palette fitting want.
struct Rgba {
  std::uint8_t r = 0, g = 0, b = 0, a = 0;
  friend bool operator==(const Rgba&, const Rgba&) = default;
};

struct RgbaImage {
  int width = 0;
  int height = 0;
  std::vector<Rgba> pixels; // row by row, top row first

  RgbaImage() = default;
  RgbaImage(int w, int h) : width(w), height(h), pixels(static_cast<std::size_t>(w) * h) {}
  Rgba& at(int x, int y) { return pixels[static_cast<std::size_t>(y) * width + x]; }
  const Rgba& at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

// Copies a finished ARGB32 Cairo surface.
RgbaImage imageFromSurface(cairo_surface_t* surface);

// Puts `src` into `dst` with its top left corner at (x, y), replacing what was there.
void paste(RgbaImage& dst, const RgbaImage& src, int x, int y);

// Lays rows [srcTop, srcTop + rows) of `src` over `dst` at (x, y), Porter-Duff "over".
void composeOver(RgbaImage& dst, const RgbaImage& src, int srcTop, int rows, int x, int y);

// Half the width and height, each pixel the mean of its 2 x 2 block (odd edges are dropped).
RgbaImage halve(const RgbaImage& src);

// Undoes the premultiplication of one pixel, and does it, each rounding to nearest.
Rgba straightened(Rgba premultiplied);
Rgba premultiplied(Rgba straight);

} // namespace orvel::artwork
