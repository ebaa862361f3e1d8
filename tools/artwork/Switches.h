#pragma once

#include "tools/artwork/Fonts.h"
#include "tools/artwork/PanelLayout.h"

#include <cairo.h>

// The two-position controls.
namespace orvel::artwork {

// Chrome bat-handle toggle on a hex nut, lever up or down (switch 10).
void drawToggle(cairo_t* cr, Point pivot, bool up);

// Faceted red jewel in a knurled bezel, dark or lit (switch 11).
void drawJewelLamp(cairo_t* cr, Point pivot, bool lit);

// Two-segment "OFF" / "ON" selector filling a 128 x 15 point frame, the chosen side backlit (switch 12).
void drawOversamplingSwitch(cairo_t* cr, const Fonts& fonts, bool on);

} // namespace orvel::artwork
