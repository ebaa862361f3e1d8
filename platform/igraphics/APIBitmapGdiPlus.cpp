// Images decoded into GDI+ bitmaps.
#include <windows.h>

#include <gdiplus.h>

#include <climits>
#include <cstdint>

#include <stb/stb_image.h>

#include "platform/igraphics/GdiPlusSession.h"
#include "platform/igraphics/IBitmap.h"
#include "platform/igraphics/PremultipliedArgb.h"

namespace iplug::igraphics {

std::shared_ptr<const APIBitmap> APIBitmap::DecodePng(const unsigned char* data, std::size_t size,
                                                      int scale) {
  // stb_image takes the length as an int, so larger inputs are refused; a scale below 1 would
  // break the point size IBitmap derives.
  if (!data || size == 0 || size > static_cast<std::size_t>(INT_MAX) || scale < 1)
    return nullptr;
  // Holds GDI+ up until the new bitmap holds it itself.
  const GdiPlusSession decoding;
  // When GDI+ cannot start, no Bitmap may be made, so decoding stops before stb_image runs.
  if (!decoding.Ready())
    return nullptr;
  int width = 0;
  int height = 0;
  int channels = 0;
  stbi_uc* rgba = stbi_load_from_memory(data, static_cast<int>(size), &width, &height, &channels, 4);
  if (!rgba)
    return nullptr;
  // The bitmap is premultiplied ARGB. A failed constructor shows only through GetLastStatus,
  // checked below.
  auto* bitmap = new Gdiplus::Bitmap(width, height, PixelFormat32bppPARGB);
  Gdiplus::BitmapData pixels{};
  const Gdiplus::Rect whole(0, 0, width, height);
  if (bitmap->GetLastStatus() != Gdiplus::Ok ||
      bitmap->LockBits(&whole, Gdiplus::ImageLockModeWrite, PixelFormat32bppPARGB, &pixels) != Gdiplus::Ok) {
    delete bitmap;
    stbi_image_free(rgba);
    return nullptr;
  }
  // Rows are written at the stride GDI+ reports for the locked area; UnlockBits commits them to
  // the bitmap.
  WritePremultipliedArgb(rgba, width, height, static_cast<unsigned char*>(pixels.Scan0), pixels.Stride);
  bitmap->UnlockBits(&pixels);
  stbi_image_free(rgba);
  // The new APIBitmap starts its own GdiPlusSession member, so GDI+ keeps running after `decoding`
  // ends at return.
  return std::shared_ptr<const APIBitmap>(new APIBitmap(bitmap, width, height, scale));
}

APIBitmap::~APIBitmap() {
  delete mSurface;
}

} // namespace iplug::igraphics
