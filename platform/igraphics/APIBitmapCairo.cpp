// Images decoded into Cairo image surfaces.
#include "platform/igraphics/IBitmap.h"
#include "platform/igraphics/PremultipliedArgb.h"

#include <climits>
#include <cstdint>
#include <utility>

#include <stb/stb_image.h>

namespace iplug::igraphics {

std::shared_ptr<const APIBitmap> APIBitmap::DecodePng(const unsigned char* data, std::size_t size,
                                                      int scale) {
  // stb_image takes the length as an int, so larger inputs are refused here. A scale below 1 would
  // make IBitmap's point size divide by zero or turn negative.
  if (!data || size == 0 || size > static_cast<std::size_t>(INT_MAX) || scale < 1)
    return nullptr;
  const int length = static_cast<int>(size);
  int width = 0;
  int height = 0;
  int channels = 0;
  // Asking for 4 channels makes stb_image expand any source format to 8-bit RGBA, width * height *
  // 4 bytes.
  stbi_uc* rgba = stbi_load_from_memory(data, length, &width, &height, &channels, 4);
  if (!rgba)
    return nullptr;
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
  if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(surface);
    stbi_image_free(rgba);
    return nullptr;
  }
  // Cairo needs a flush before its pixel data is written directly, and mark_dirty afterwards so it
  // drops any cached copy of the surface.
  cairo_surface_flush(surface);
  WritePremultipliedArgb(rgba, width, height, cairo_image_surface_get_data(surface),
                         cairo_image_surface_get_stride(surface));
  cairo_surface_mark_dirty(surface);
  stbi_image_free(rgba);
  // The new APIBitmap owns the surface and destroys it in its destructor; the RGBA buffer has
  // already been freed.
  return std::shared_ptr<const APIBitmap>(new APIBitmap(surface, width, height, scale));
}

APIBitmap::~APIBitmap() {
  cairo_surface_destroy(mSurface);
}

} // namespace iplug::igraphics
