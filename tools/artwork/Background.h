#pragma once

#include "tools/artwork/Fonts.h"

#include <cairo.h>

namespace orvel::artwork {

// The whole front panel behind the controls: rack ears, name plate, every legend and scale.
// Draws on a 2050 x 702 pixel canvas.
void drawBackground(cairo_t* cr, const Fonts& fonts);

// Reach of each selector's pointer from its pivot, in points; its legends stand clear of it.
inline constexpr double kLowFrequencyReach = 30.0;
inline constexpr double kHighFrequencyReach = 33.0;
inline constexpr double kAttenFrequencyReach = 21.0;

} // namespace orvel::artwork
