/*
 * APIBitmap only stores its surface, pixel sizes and scale, while IBitmap derives its size in
 * points from the image it holds.
 */
#include "platform/igraphics/IBitmap.h"

#include <utility>

namespace iplug::igraphics {

APIBitmap::APIBitmap(BitmapSurface* surface, int pixelWidth, int pixelHeight, int scale)
    : mSurface(surface), mPixelWidth(pixelWidth), mPixelHeight(pixelHeight), mScale(scale) {}

IBitmap::IBitmap(std::shared_ptr<const APIBitmap> image, int nFrames, bool framesAreHorizontal,
                 std::string fileName)
    : mImage(std::move(image)), mN(nFrames < 1 ? 1 : nFrames), mFramesAreHorizontal(framesAreHorizontal),
      mFileName(std::move(fileName)) {
  if (mImage) {
    // Integer division truncates: 201 pixels at scale 2 give 100 points. Without an image, W and H
    // stay 0.
    mW = mImage->PixelWidth() / mImage->Scale();
    mH = mImage->PixelHeight() / mImage->Scale();
  }
}

} // namespace iplug::igraphics
