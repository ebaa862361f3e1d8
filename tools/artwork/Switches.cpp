/*
 * Draws the three two-position controls with Cairo, each as layers painted bottom up (a soft
 * shadow, then chrome rings, then the moving part) so later fills cover earlier ones. Shading
 * comes from gradients whose bright end sits up and to the left, and from litness of each facet's
 * facing angle. The flags pick the lever's direction, the lamp's colours and halo, and which
 * selector segment is lit.
 */
#include "tools/artwork/Switches.h"

#include "tools/artwork/Drawing.h"

#include <cmath>
#include <numbers>

namespace orvel::artwork {

void drawToggle(cairo_t* cr, Point c, bool up) {
  constexpr double kWasher = 13.0, kNut = 10.2, kBushing = 5.4;
  softShadow(
      cr, [&](cairo_t* m) { circlePath(m, c, kWasher); }, 1.2, 2.0, 3.0, 0.55);
  circlePath(cr, c, kWasher);
  fillWith(cr, diagonalGradient(c, kWasher, chrome(0.85), chrome(0.15)));
  // A smaller disc with the gradient reversed leaves a 1.2-point rim, so the washer reads as
  // bevelled.
  circlePath(cr, c, kWasher - 1.2);
  fillWith(cr, diagonalGradient(c, kWasher, chrome(0.35), chrome(0.75)));

  // Hex nut: each flat catches the light by the way it faces.
  softShadow(
      cr, [&](cairo_t* m) { polygonPath(m, c, kNut, 6, 0.0); }, 0.7, 1.1, 1.6, 0.6);
  for (int i = 0; i < 6; ++i) {
    // Six triangles from the centre, one per 60-degree flat, each shaded by litness at its middle
    // angle, 60 i + 30.
    const Point a = onCircle(c, kNut, 60.0 * i), b = onCircle(c, kNut, 60.0 * (i + 1));
    cairo_move_to(cr, c.x, c.y);
    cairo_line_to(cr, a.x, a.y);
    cairo_line_to(cr, b.x, b.y);
    cairo_close_path(cr);
    setColour(cr, chrome(0.2 + 0.7 * litness(60.0 * i + 30.0)));
    cairo_fill(cr);
  }
  // A hexagon at 72% covers the triangles' inner parts, leaving only an outer band of flats.
  polygonPath(cr, c, kNut * 0.72, 6, 0.0);
  fillWith(cr, diagonalGradient(c, kNut, chrome(0.9), chrome(0.3)));
  circlePath(cr, c, kBushing);
  fillWith(cr, diagonalGradient(c, kBushing, chrome(0.25), chrome(0.95)));

  // The bat handle, foreshortened: it leans toward the viewer from the bushing.
  const double dir = up ? -1.0 : 1.0;
  const double length = 14.5, baseHalf = 2.9, tipHalf = 1.9, ball = 3.8;
  auto lever = [&](cairo_t* m) {
    cairo_move_to(m, c.x - baseHalf, c.y);
    cairo_line_to(m, c.x - tipHalf, c.y + dir * length);
    cairo_line_to(m, c.x + tipHalf, c.y + dir * length);
    cairo_line_to(m, c.x + baseHalf, c.y);
    cairo_close_path(m);
    circlePath(m, {c.x, c.y + dir * length}, ball);
  };
  // The lever path is built once in the lambda for the shadow and again below, because shaft and
  // ball get separate fills.
  softShadow(cr, lever, 2.0, 2.6, 2.2, 0.55);
  cairo_move_to(cr, c.x - baseHalf, c.y);
  cairo_line_to(cr, c.x - tipHalf, c.y + dir * length);
  cairo_line_to(cr, c.x + tipHalf, c.y + dir * length);
  cairo_line_to(cr, c.x + baseHalf, c.y);
  cairo_close_path(cr);
  // A horizontal gradient across the base width, brightest at 0.3 of the way, makes the shaft look
  // round.
  cairo_pattern_t* shaft = cairo_pattern_create_linear(c.x - baseHalf, 0.0, c.x + baseHalf, 0.0);
  addStop(shaft, 0.0, chrome(0.55));
  addStop(shaft, 0.3, chrome(1.0));
  addStop(shaft, 0.7, chrome(0.45));
  addStop(shaft, 1.0, chrome(0.15));
  fillWith(cr, shaft);
  const Point tip{c.x, c.y + dir * length};
  circlePath(cr, tip, ball);
  cairo_pattern_t* knob = cairo_pattern_create_radial(tip.x - 1.4, tip.y - 1.6, 0.2, tip.x, tip.y, ball);
  addStop(knob, 0.0, rgb(0xFFFFFF));
  addStop(knob, 0.5, chrome(0.7));
  addStop(knob, 1.0, chrome(0.1));
  fillWith(cr, knob);
}

void drawJewelLamp(cairo_t* cr, Point c, bool lit) {
  constexpr double kBezel = 16.5, kJewel = 11.6, kHalo = 24.5;
  if (lit) {
    // The halo goes down first so the bezel and jewel cover its centre; it fades from radius
    // kJewel to full transparency at kHalo.
    circlePath(cr, c, kHalo);
    cairo_pattern_t* halo = cairo_pattern_create_radial(c.x, c.y, kJewel, c.x, c.y, kHalo);
    addStop(halo, 0.0, rgb(0xFF5A28, 0.55));
    addStop(halo, 0.45, rgb(0xFF4A20, 0.2));
    addStop(halo, 1.0, rgb(0xFF4A20, 0.0));
    fillWith(cr, halo);
  }
  softShadow(
      cr, [&](cairo_t* m) { circlePath(m, c, kBezel); }, 1.2, 2.0, 3.0, lit ? 0.35 : 0.55);
  // Knurled chrome bezel.
  constexpr int kKnurls = 40;
  for (int i = 0; i < kKnurls; ++i) {
    // Forty 9-degree quads in a 2.4-point ring; alternate knurls face 60 degrees either side of
    // their start angle, so neighbours differ in brightness.
    const double a0 = 360.0 * i / kKnurls, a1 = 360.0 * (i + 1) / kKnurls;
    const Point p0 = onCircle(c, kBezel, a0), p1 = onCircle(c, kBezel, a1);
    const Point q1 = onCircle(c, kBezel - 2.4, a1), q0 = onCircle(c, kBezel - 2.4, a0);
    cairo_move_to(cr, p0.x, p0.y);
    cairo_line_to(cr, p1.x, p1.y);
    cairo_line_to(cr, q1.x, q1.y);
    cairo_line_to(cr, q0.x, q0.y);
    cairo_close_path(cr);
    const double facing = (i % 2 == 0) ? a0 + 60.0 : a0 - 60.0;
    setColour(cr, chrome(0.15 + 0.75 * litness(facing)));
    cairo_fill(cr);
  }
  // The flat face inside the knurls, then a darker ring 0.8 wider than the jewel around it.
  circlePath(cr, c, kBezel - 2.4);
  fillWith(cr, diagonalGradient(c, kBezel, chrome(0.95), chrome(0.25)));
  circlePath(cr, c, kJewel + 0.8);
  fillWith(cr, diagonalGradient(c, kJewel, chrome(0.1), chrome(0.8)));

  // The jewel: a table facet and a ring of sixteen tilted facets.
  const Colour base = lit ? rgb(0xFF4522) : rgb(0x5E1410);
  const Colour shine = lit ? rgb(0xFFE0A8) : rgb(0xB0382C);
  const Colour deep = lit ? rgb(0xD0200E) : rgb(0x2A0605);
  constexpr int kFacets = 16;
  constexpr double kTable = 5.2;
  for (int i = 0; i < kFacets; ++i) {
    const double a0 = 360.0 * i / kFacets, a1 = 360.0 * (i + 1) / kFacets;
    const Point p0 = onCircle(c, kJewel, a0), p1 = onCircle(c, kJewel, a1);
    const Point q1 = onCircle(c, kTable, a1), q0 = onCircle(c, kTable, a0);
    cairo_move_to(cr, p0.x, p0.y);
    cairo_line_to(cr, p1.x, p1.y);
    cairo_line_to(cr, q1.x, q1.y);
    cairo_line_to(cr, q0.x, q0.y);
    cairo_close_path(cr);
    // Bright facets (l above 0.5) run from base toward shine, dark ones from deep toward base;
    // even facets get +0.12, odd ones -0.08. With l 0.75 on an even facet the weight is 0.25 * 1.2
    // + 0.12 = 0.42.
    const double l = litness((a0 + a1) / 2.0);
    const double sparkle = (i % 2 == 0) ? 0.12 : -0.08;
    setColour(cr, l > 0.5 ? mix(base, shine, (l - 0.5) * 1.2 + sparkle) : mix(deep, base, l * 2.0 + sparkle));
    cairo_fill(cr);
  }
  polygonPath(cr, c, kTable, kFacets, 0.0);
  cairo_pattern_t* table = cairo_pattern_create_radial(c.x - 1.5, c.y - 1.5, 0.0, c.x, c.y, kTable);
  addStop(table, 0.0, lit ? rgb(0xFFF2D0) : mix(base, shine, 0.5));
  addStop(table, 1.0, base);
  fillWith(cr, table);
  // A glint of the light source.
  circlePath(cr, {c.x - 4.8, c.y - 5.0}, 2.0);
  cairo_pattern_t* glint = cairo_pattern_create_radial(c.x - 4.8, c.y - 5.0, 0.0, c.x - 4.8, c.y - 5.0, 2.0);
  addStop(glint, 0.0, rgb(0xFFFFFF, 0.85));
  addStop(glint, 1.0, rgb(0xFFFFFF, 0.0));
  fillWith(cr, glint);
}

void drawOversamplingSwitch(cairo_t* cr, const Fonts& fonts, bool on) {
  constexpr double kW = 128.0, kH = 15.0, kHalf = kW / 2.0;
  // Outer pill inset by 0.25: radius 7.25 is half its 14.5 height, so the ends are full
  // semicircles; the rim runs dark to light downward.
  roundedRectPath(cr, 0.25, 0.25, kW - 0.5, kH - 0.5, 7.25);
  cairo_pattern_t* rim = cairo_pattern_create_linear(0.0, 0.0, 0.0, kH);
  addStop(rim, 0.0, chrome(0.2));
  addStop(rim, 1.0, chrome(0.9));
  fillWith(cr, rim);
  roundedRectPath(cr, 1.2, 1.2, kW - 2.4, kH - 2.4, 6.3);
  setColour(cr, rgb(0x0D0E10));
  cairo_fill(cr);

  const TextStyle label{Face::Medium, 7.5, 1.2};
  for (int side = 0; side < 2; ++side) {
    // With on true side 1 (ON) is active, with on false side 0 (OFF).
    const bool active = (side == 1) == on;
    // Segments are 61.5 wide at x 2 and 64.5, so the right one ends at 126, leaving 2 points at
    // each end and a 1-point gap between them.
    const double x = side == 0 ? 2.0 : kHalf + 0.5;
    const double w = kHalf - 2.5;
    roundedRectPath(cr, x, 2.0, w, kH - 4.0, 5.5);
    cairo_pattern_t* face = cairo_pattern_create_linear(0.0, 2.0, 0.0, kH - 2.0);
    if (active) {
      addStop(face, 0.0, rgb(0x4A3A22));
      addStop(face, 0.5, rgb(0x6B4E22));
      addStop(face, 1.0, rgb(0x3A2A16));
    } else {
      addStop(face, 0.0, rgb(0x2A2C30));
      addStop(face, 1.0, rgb(0x18191C));
    }
    fillWith(cr, face);
    addTextPath(cr, fonts, label, side == 0 ? "OFF" : "ON", x + w / 2.0, kH / 2.0, Anchor::Middle);
    setColour(cr, active ? rgb(0xFFC864) : rgb(0x6E7279));
    cairo_fill(cr);
  }
}

} // namespace orvel::artwork
