/*
 * Converts Cairo surfaces into premultiplied pixel images and does the pixel arithmetic on them:
 * copying, Porter-Duff over, halving, and converting single pixels between premultiplied and
 * straight alpha. Cairo's ARGB32 data is premultiplied, so images from imageFromSurface go
 * straight into composeOver or halve.
 */
#include "tools/artwork/RgbaImage.h"

#include <algorithm>
#include <cstring>

namespace orvel::artwork {

RgbaImage imageFromSurface(cairo_surface_t* surface) {
  // Pending drawing must reach the surface's memory before its data pointer is read.
  cairo_surface_flush(surface);
  const int w = cairo_image_surface_get_width(surface);
  const int h = cairo_image_surface_get_height(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  const unsigned char* data = cairo_image_surface_get_data(surface);
  RgbaImage image(w, h);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      std::uint32_t argb;
      // Each pixel is one native-endian 32-bit word with alpha in the top byte; memcpy reads it
      // without assuming alignment.
      std::memcpy(&argb, data + static_cast<std::size_t>(y) * stride + 4 * static_cast<std::size_t>(x), 4);
      image.at(x, y) = Rgba{static_cast<std::uint8_t>(argb >> 16), static_cast<std::uint8_t>(argb >> 8),
                            static_cast<std::uint8_t>(argb), static_cast<std::uint8_t>(argb >> 24)};
    }
  }
  return image;
}

void paste(RgbaImage& dst, const RgbaImage& src, int x, int y) {
  for (int row = 0; row < src.height; ++row) {
    // Nothing is clipped, so src placed at (x, y) must lie wholly within dst.
    std::copy_n(&src.at(0, row), src.width, &dst.at(x, y + row));
  }
}

void composeOver(RgbaImage& dst, const RgbaImage& src, int srcTop, int rows, int x, int y) {
  for (int row = 0; row < rows; ++row) {
    for (int col = 0; col < src.width; ++col) {
      const Rgba s = src.at(col, srcTop + row);
      Rgba& d = dst.at(x + col, y + row);
      const int keep = 255 - s.a;
      // Top plus under scaled by 255 minus top alpha, rounded: with s.a 128 and under 200, (200 *
      // 127 + 127) / 255 = 100, so the result is top + 100, capped at 255.
      auto over = [keep](int top, int under) {
        return static_cast<std::uint8_t>(std::min(255, top + (under * keep + 127) / 255));
      };
      d = Rgba{over(s.r, d.r), over(s.g, d.g), over(s.b, d.b), over(s.a, d.a)};
    }
  }
}

RgbaImage halve(const RgbaImage& src) {
  RgbaImage out(src.width / 2, src.height / 2);
  for (int y = 0; y < out.height; ++y) {
    for (int x = 0; x < out.width; ++x) {
      const Rgba& p = src.at(2 * x, 2 * y);
      const Rgba& q = src.at(2 * x + 1, 2 * y);
      const Rgba& s = src.at(2 * x, 2 * y + 1);
      const Rgba& t = src.at(2 * x + 1, 2 * y + 1);
      auto mean = [](int a, int b, int c, int d) {
        return static_cast<std::uint8_t>((a + b + c + d + 2) / 4);
      };
      out.at(x, y) = Rgba{mean(p.r, q.r, s.r, t.r), mean(p.g, q.g, s.g, t.g), mean(p.b, q.b, s.b, t.b),
                          mean(p.a, q.a, s.a, t.a)};
    }
  }
  return out;
}

Rgba straightened(Rgba p) {
  if (p.a == 0) {
    return Rgba{};
  }
  // Rounded c * 255 / a, capped at 255: channel 64 at alpha 128 gives (16320 + 64) / 128 = 128.
  auto channel = [a = p.a](int c) { return static_cast<std::uint8_t>(std::min(255, (c * 255 + a / 2) / a)); };
  return Rgba{channel(p.r), channel(p.g), channel(p.b), p.a};
}

Rgba premultiplied(Rgba s) {
  auto scale = [a = s.a](int c) { return static_cast<std::uint8_t>((c * a + 127) / 255); };
  return Rgba{scale(s.r), scale(s.g), scale(s.b), s.a};
}

} // namespace orvel::artwork
