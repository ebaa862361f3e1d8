// Images decoded into GDI+ bitmaps.
#include <windows.h>

#include <gdiplus.h>

#include <climits>
#include <cstdint>

#include <stb/stb_image.h>

#include "platform/igraphics/GdiPlusSession.h"
#include "platform/igraphics/IBitmap.h"

namespace iplug::igraphics {

std::shared_ptr<const APIBitmap> APIBitmap::DecodePng(const unsigned char* data, std::size_t size,
                                                      int scale) {
  if (!data || size == 0 || size > static_cast<std::size_t>(INT_MAX) || scale < 1)
    return nullptr;
  // Holds GDI+ up until the new bitmap holds it itself.
  const GdiPlusSession decoding;
  if (!decoding.Ready())
    return nullptr;
  int width = 0;
  int height = 0;
  int channels = 0;
  stbi_uc* rgba = stbi_load_from_memory(data, static_cast<int>(size), &width, &height, &channels, 4);
  if (!rgba)
    return nullptr;
  auto* bitmap = new Gdiplus::Bitmap(width, height, PixelFormat32bppPARGB);
  Gdiplus::BitmapData pixels{};
  const Gdiplus::Rect whole(0, 0, width, height);
  if (bitmap->GetLastStatus() != Gdiplus::Ok ||
      bitmap->LockBits(&whole, Gdiplus::ImageLockModeWrite, PixelFormat32bppPARGB, &pixels) != Gdiplus::Ok) {
    delete bitmap;
    stbi_image_free(rgba);
    return nullptr;
  }
  // The same premultiplied words as Cairo's ARGB32: alpha, red, green, blue from the top bit.
  for (int y = 0; y < height; ++y) {
    auto* row = reinterpret_cast<std::uint32_t*>(static_cast<unsigned char*>(pixels.Scan0) +
                                                 static_cast<std::ptrdiff_t>(y) * pixels.Stride);
    const stbi_uc* source = rgba + static_cast<std::ptrdiff_t>(y) * width * 4;
    for (int x = 0; x < width; ++x) {
      const std::uint32_t a = source[4 * x + 3];
      const auto premultiply = [a](std::uint32_t c) { return (c * a + 127) / 255; };
      row[x] = (a << 24) | (premultiply(source[4 * x]) << 16) | (premultiply(source[4 * x + 1]) << 8) |
               premultiply(source[4 * x + 2]);
    }
  }
  bitmap->UnlockBits(&pixels);
  stbi_image_free(rgba);
  return std::shared_ptr<const APIBitmap>(new APIBitmap(bitmap, width, height, scale));
}

APIBitmap::~APIBitmap() {
  delete mSurface;
}

} // namespace iplug::igraphics
