#pragma once

#if defined(_WIN32)
#include "platform/igraphics/GdiPlusSession.h"
namespace Gdiplus {
class Bitmap;
}
#else
#include <cairo.h>
#endif

#include <cstddef>
#include <memory>
#include <string>

namespace iplug::igraphics {

// The drawing back end's image: a Cairo image surface, or on Windows a GDI+ bitmap.
#if defined(_WIN32)
using BitmapSurface = Gdiplus::Bitmap;
#else
using BitmapSurface = cairo_surface_t;
#endif

// A decoded image as the drawing back end holds it: a premultiplied ARGB32 surface, and the
// scale at which it was found (a 2x image has twice the pixels of its size in points).
class APIBitmap {
public:
  // Decodes PNG bytes; null when they are not a PNG image that can be decoded.
  static std::shared_ptr<const APIBitmap> DecodePng(const unsigned char* data, std::size_t size, int scale);
  ~APIBitmap();
  APIBitmap(const APIBitmap&) = delete;
  APIBitmap& operator=(const APIBitmap&) = delete;

  BitmapSurface* Surface() const { return mSurface; }
  int PixelWidth() const { return mPixelWidth; }
  int PixelHeight() const { return mPixelHeight; }
  int Scale() const { return mScale; }

private:
  APIBitmap(BitmapSurface* surface, int pixelWidth, int pixelHeight, int scale);

#if defined(_WIN32)
  // Members end after the destructor has deleted the surface: GDI+ outlives it.
  const GdiPlusSession mSession;
#endif
  BitmapSurface* const mSurface;
  const int mPixelWidth;
  const int mPixelHeight;
  const int mScale;
};

// A bitmap as the controls use it: the image, its size in points (the pixel size divided by the
// scale at which it was found, truncated), its frame count and the frames' direction. An empty
// bitmap (nothing found or decoded) has no image, size 0 x 0 and one frame; it draws nothing.
class IBitmap {
public:
  IBitmap() = default;
  // A frame count below 1 counts as 1.
  IBitmap(std::shared_ptr<const APIBitmap> image, int nFrames, bool framesAreHorizontal,
          std::string fileName);

  bool IsValid() const { return mImage != nullptr; }
  const APIBitmap* GetAPIBitmap() const { return mImage.get(); }
  int W() const { return mW; }
  int H() const { return mH; }
  int N() const { return mN; }
  bool GetFramesAreHorizontal() const { return mFramesAreHorizontal; }
  const std::string& GetResourceName() const { return mFileName; }
  // The scale at which the image was found (0 for an empty bitmap).
  int GetScale() const { return mImage ? mImage->Scale() : 0; }
  // One frame in points: whole-number division of the size by the frame count.
  int FrameWidth() const { return mFramesAreHorizontal ? mW / mN : mW; }
  int FrameHeight() const { return mFramesAreHorizontal ? mH : mH / mN; }

private:
  std::shared_ptr<const APIBitmap> mImage;
  int mW = 0;
  int mH = 0;
  int mN = 1;
  bool mFramesAreHorizontal = false;
  std::string mFileName;
};

} // namespace iplug::igraphics
