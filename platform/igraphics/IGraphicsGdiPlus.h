#pragma once

#include <memory>

#include "platform/igraphics/GdiPlusSession.h"
#include "platform/igraphics/IGraphics.h"

namespace Gdiplus {
class Bitmap;
class Graphics;
} // namespace Gdiplus

namespace iplug::igraphics {

// The drawing back end on Windows: GDI+ into a premultiplied back buffer of the window's pixel
// size, scaled so that the controls draw in points. Only the dirty region is redrawn (clipped to
// whole pixels); bitmaps are scaled with high-quality bicubic filtering.
class IGraphicsGdiPlus final : public IGraphics {
public:
  using IGraphics::IGraphics;
  ~IGraphicsGdiPlus() override;

  // Brings the back buffer up to date and copies it to the device context's origin.
  void DrawWindow(WindowDrawContext* context) override;
  bool SaveHeadlessPng(const char* path) override;

  void DrawBitmap(const IBitmap& bitmap, const IRECT& dest, int frame) override;
  void FillRect(const IColor& color, const IRECT& bounds) override;
  void FillRoundRect(const IColor& color, const IRECT& bounds, float cornerRadius) override;
  void DrawRoundRect(const IColor& color, const IRECT& bounds, float cornerRadius, float thickness) override;
  void FillConvexPolygon(const IColor& color, const float* x, const float* y, int n) override;
  void DrawLine(const IColor& color, float x1, float y1, float x2, float y2, float thickness) override;

private:
  void DrawPlacedText(const PlacedText& text, const IColor& color, float angle, float centreX,
                      float centreY) override;
  // Re-creates the back buffer when the window's pixel size changed, then redraws the dirty region.
  // False when no back buffer of that size can be made.
  bool UpdateBackBuffer();

  // First, so that GDI+ outlives the back buffer.
  const GdiPlusSession mSession;
  std::unique_ptr<Gdiplus::Bitmap> mBackBuffer;
  // Set while the controls draw.
  Gdiplus::Graphics* mContext = nullptr;
};

} // namespace iplug::igraphics
