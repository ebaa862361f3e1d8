#pragma once

#include "tools/artwork/PanelLayout.h"

#include <cairo.h>

// The turning controls, each drawn about its pivot at a pointer angle (degrees, clockwise from twelve).
namespace orvel::artwork {

// Black bakelite knob with a skirt and a fluted cap, white pointer line (knobs 1 to 5).
void drawSkirtedKnob(cairo_t* cr, Point pivot, double angle);

// Slotted nickel trim screw in a recess, with a painted notch at the slot's pointing end (knob 6).
void drawTrimScrew(cairo_t* cr, Point pivot, double angle);

// Chicken-head pointer knob: a teardrop head with a raised top, sized by `reach`, the distance from the
// pivot to the tip (knobs 7 to 9).
void drawChickenHead(cairo_t* cr, Point pivot, double angle, double reach);

} // namespace orvel::artwork
