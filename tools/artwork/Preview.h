#pragma once

#include "tools/artwork/Bitmaps.h"
#include "tools/artwork/RgbaImage.h"

#include <optional>
#include <vector>

namespace orvel::artwork {

// The whole panel as the editor shows it: the background with the twelve controls laid over it.
// With no `frame`, each control shows what a new plug-in shows; with one, every control shows that
// frame (1-based), or its last when it has fewer. `rendered` is the output of renderBitmap for every
// entry of bitmapSpecs(), in that order. At `halfSize` the 2x artwork is averaged down to 1x.
RgbaImage composePanel(const std::vector<RenderedBitmap>& rendered, std::optional<int> frame, bool halfSize);

} // namespace orvel::artwork
