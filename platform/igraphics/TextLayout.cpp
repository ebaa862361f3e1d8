/*
 * Rasterises a run of text at window pixels and works out where its mask's corner goes inside the
 * bounds, following the style's alignments.
 */
#include "platform/igraphics/TextLayout.h"

#include <cmath>

namespace iplug::igraphics {

std::optional<PlacedText> PlaceText(const IFont& font, const IText& text, const std::string& str,
                                    const IRECT& bounds, double pixelsPerPoint) {
  if (str.empty() || !(text.mSize > 0.f) || !(pixelsPerPoint > 0.0))
    return std::nullopt;
  PlacedText placed;
  placed.pixelsPerPoint = pixelsPerPoint;
  // The mask is rasterised at the pixel size, but the width, ascent and descent used for alignment
  // are measured in points.
  placed.mask = font.Rasterise(str, static_cast<float>(text.mSize * pixelsPerPoint));
  if (placed.mask.width <= 0 || placed.mask.height <= 0)
    return std::nullopt;

  const double width = font.MeasureWidth(str, text.mSize);
  const double ascent = font.Ascent(text.mSize);
  const double height = ascent + font.Descent(text.mSize);
  double x = bounds.L;
  if (text.mAlign == EAlign::Center)
    x = bounds.MW() - 0.5 * width;
  else if (text.mAlign == EAlign::Far)
    x = bounds.R - width;
  double y = bounds.T;
  if (text.mVAlign == EVAlign::Middle)
    y = bounds.MH() - 0.5 * height;
  else if (text.mVAlign == EVAlign::Bottom)
    y = bounds.B - height;

  placed.originX = std::round(x * pixelsPerPoint) - 1.0;
  // The baseline lies at y plus ascent, scaled to pixels and rounded to a whole pixel; subtracting
  // the mask's ascent gives the mask's top row.
  placed.originY = std::round((y + ascent) * pixelsPerPoint) - placed.mask.ascent;
  return placed;
}

} // namespace iplug::igraphics
