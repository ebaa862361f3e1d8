#pragma once

#include <cstddef>
#include <cstdint>

namespace iplug::igraphics {

// Rows of straight RGBA bytes, as the PNG decoder gives them, into the native-endian premultiplied
// words both drawing back ends take: alpha, red, green, blue from the top bit.
inline void WritePremultipliedArgb(const unsigned char* rgba, int width, int height, unsigned char* words,
                                   std::ptrdiff_t stride) {
  for (int y = 0; y < height; ++y) {
    auto* row = reinterpret_cast<std::uint32_t*>(words + static_cast<std::ptrdiff_t>(y) * stride);
    const unsigned char* source = rgba + static_cast<std::ptrdiff_t>(y) * width * 4;
    for (int x = 0; x < width; ++x) {
      const std::uint32_t a = source[4 * x + 3];
      const auto premultiply = [a](std::uint32_t c) { return (c * a + 127) / 255; };
      row[x] = (a << 24) | (premultiply(source[4 * x]) << 16) | (premultiply(source[4 * x + 1]) << 8) |
               premultiply(source[4 * x + 2]);
    }
  }
}

} // namespace iplug::igraphics
