#pragma once

#include <cairo.h>

#include "platform/igraphics/IGraphics.h"

namespace iplug::igraphics {

// The drawing back end: Cairo into a back buffer of the window's pixel size, scaled so that the
// controls draw in points. Only the dirty region is redrawn (clipped to whole pixels), and the
// same controls give the same pixels every time.
class IGraphicsCairo final : public IGraphics {
public:
  using IGraphics::IGraphics;
  ~IGraphicsCairo() override;

  // Brings the back buffer up to date and paints it at the surface's origin.
  void DrawWindow(cairo_t* cr) override;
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
  void SetSourceColor(const IColor& color);
  void RoundRectPath(const IRECT& bounds, float cornerRadius);

  cairo_surface_t* mBackBuffer = nullptr;
  // Set while the controls draw.
  cairo_t* mContext = nullptr;
};

} // namespace iplug::igraphics
