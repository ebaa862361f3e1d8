#pragma once

#include <optional>
#include <string>

#include "platform/igraphics/IFont.h"
#include "platform/igraphics/IGraphicsStructs.h"

namespace iplug::igraphics {

// A run of text placed for drawing: its glyphs' coverage rasterised at the size they appear at on
// the window, so that they stay sharp at every scale, and the place of the mask's top left corner
// in those pixels. The back end draws the mask there in pixels (a point is pixelsPerPoint of them),
// turned by the style's angle about the centre of the text's bounds.
struct PlacedText {
  TextMask mask;
  double originX = 0.0;
  double originY = 0.0;
  double pixelsPerPoint = 1.0;
};

// Places text within bounds (in points) by the style's alignments: the line's width and its ascent
// plus descent are aligned, and the mask's baseline row sits at the line's ascent, on a whole
// pixel. Nothing for empty text, a size that is not positive, a scale that is not positive, or
// glyphs that cover no pixel.
std::optional<PlacedText> PlaceText(const IFont& font, const IText& text, const std::string& str,
                                    const IRECT& bounds, double pixelsPerPoint);

} // namespace iplug::igraphics
