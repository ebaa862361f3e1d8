/*
 * Draws the panel's three turning controls with cairo, each painted back to front about its pivot
 * so that later layers cover earlier ones. Parts tied to the pointer angle, such as pointer lines,
 * grip flutes, the screw slot and its notch, are placed with onCircle or in a rotated frame, so
 * they turn with the control. Gloss spots and gradient centres sit at fixed offsets up and to the
 * left of the pivot, so the light stays put. cairo consumes a path when it fills or strokes it, so
 * a shape that is used twice is built twice.
 */
#include "tools/artwork/Knobs.h"

#include "tools/artwork/Drawing.h"

#include <cmath>
#include <numbers>

namespace orvel::artwork {
namespace {

constexpr Colour kPointerWhite = rgb(0xF1EBDA);

void pointerLine(cairo_t* cr, Point c, double angle, double from, double to, double width) {
  const Point a = onCircle(c, from, angle), b = onCircle(c, to, angle);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  // A thin dark rim first, so the line reads as inlaid paint.
  cairo_move_to(cr, a.x, a.y);
  cairo_line_to(cr, b.x, b.y);
  // The first pass is 0.8 wider than the second, so 0.4 of half-black shows on each side of the
  // white stroke laid over it.
  cairo_set_source_rgba(cr, 0, 0, 0, 0.5);
  cairo_set_line_width(cr, width + 0.8);
  cairo_stroke(cr);
  // cairo_stroke cleared the path, so the same segment is built again for the white pass.
  cairo_move_to(cr, a.x, a.y);
  cairo_line_to(cr, b.x, b.y);
  setColour(cr, kPointerWhite);
  cairo_set_line_width(cr, width);
  cairo_stroke(cr);
}

// A bakelite disc: body shading, a lit rim at the upper left, a dark rim at the lower right.
void bakeliteDisc(cairo_t* cr, Point c, double r) {
  circlePath(cr, c, r);
  // The gradient's zero-radius inner circle sits 0.3r left of and 0.35r above the centre, which
  // puts the lightest point up and to the left.
  cairo_pattern_t* body = cairo_pattern_create_radial(c.x - r * 0.3, c.y - r * 0.35, 0.0, c.x, c.y, r);
  addStop(body, 0.0, rgb(0x2E2F33));
  addStop(body, 0.75, rgb(0x1A1B1E));
  addStop(body, 1.0, rgb(0x0B0B0C));
  fillWith(cr, body);
  circlePath(cr, c, r - 0.5);
  strokeWith(cr, diagonalGradient(c, r, rgb(0xFFFFFF, 0.28), rgb(0xFFFFFF, 0.0)), 1.0);
}

} // namespace

void drawSkirtedKnob(cairo_t* cr, Point c, double angle) {
  constexpr double kSkirt = 31.0, kCap = 22.0, kFace = 18.0;
  softShadow(
      cr, [&](cairo_t* m) { circlePath(m, c, kSkirt); }, 1.8, 2.8, 5.0, 0.6);
  bakeliteDisc(cr, c, kSkirt);
  // The skirt is a shallow cone: its upper left slope faces the light.
  circlePath(cr, c, kSkirt - 1.0);
  circlePath(cr, c, kCap);
  // Under even-odd filling the two circles leave only the ring from 22 to 30 filled, so the cone
  // shading never paints under the cap.
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
  cairo_pattern_t* cone = cairo_pattern_create_linear(c.x - kSkirt * 0.7, c.y - kSkirt * 0.7,
                                                      c.x + kSkirt * 0.7, c.y + kSkirt * 0.7);
  addStop(cone, 0.0, rgb(0xFFFFFF, 0.16));
  addStop(cone, 0.45, rgb(0xFFFFFF, 0.02));
  addStop(cone, 1.0, rgb(0x000000, 0.25));
  fillWith(cr, cone);
  // The fill rule is cairo state that persists, so it is set back to winding before any later
  // fill.
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
  pointerLine(cr, c, angle, kCap + 1.8, kSkirt - 2.2, 2.4);

  softShadow(
      cr, [&](cairo_t* m) { circlePath(m, c, kCap); }, 0.9, 1.5, 2.4, 0.7);
  circlePath(cr, c, kCap);
  fillWith(cr, diagonalGradient(c, kCap, rgb(0x2A2B2F), rgb(0x0E0E10)));
  // Grip flutes turn with the knob; each catches the light by the way it faces.
  constexpr int kFlutes = 32;
  for (int i = 0; i < kFlutes; ++i) {
    // Flutes are 11.25 degrees apart and offset by half a step, so at angle 0 the first sits at
    // 5.625 degrees. Adding `angle` makes them turn with the knob.
    const double a = angle + 360.0 * (i + 0.5) / kFlutes;
    const Point p = onCircle(c, kFace + 0.5, a), q = onCircle(c, kCap - 0.4, a);
    cairo_move_to(cr, p.x, p.y);
    cairo_line_to(cr, q.x, q.y);
    // Only the alpha changes from flute to flute, taken from litness at the flute's own angle, so
    // a flute brightens or dims as the knob carries it through the light.
    cairo_set_source_rgba(cr, 1, 1, 1, 0.05 + 0.22 * litness(a));
    cairo_set_line_width(cr, 1.0);
    cairo_stroke(cr);
  }
  circlePath(cr, c, kFace);
  cairo_pattern_t* face = cairo_pattern_create_radial(c.x - 5.0, c.y - 6.0, 0.0, c.x, c.y, kFace);
  addStop(face, 0.0, rgb(0x3C3D42));
  addStop(face, 0.6, rgb(0x202125));
  addStop(face, 1.0, rgb(0x131416));
  fillWith(cr, face);
  circlePath(cr, c, kFace - 0.4);
  strokeWith(cr, diagonalGradient(c, kFace, rgb(0x000000, 0.6), rgb(0xFFFFFF, 0.12)), 0.8);
  pointerLine(cr, c, angle, 4.0, kFace - 2.0, 2.2);

  // A soft gloss spot, fixed to the light rather than to the knob.
  cairo_save(cr);
  cairo_translate(cr, c.x - 6.5, c.y - 7.5);
  cairo_scale(cr, 1.0, 0.7);
  circlePath(cr, {0, 0}, 6.0);
  // The path keeps its squashed shape after the restore because cairo stores paths in device
  // space: an ellipse 12 wide and 8.4 tall.
  cairo_restore(cr);
  // The gradient is made after the restore, so it is circular with radius 6. At the ellipse's top
  // and bottom (t = 0.7) it has faded only to 0.048 alpha when the ellipse cuts it off.
  cairo_pattern_t* gloss = cairo_pattern_create_radial(c.x - 6.5, c.y - 7.5, 0.0, c.x - 6.5, c.y - 7.5, 6.0);
  addStop(gloss, 0.0, rgb(0xFFFFFF, 0.16));
  addStop(gloss, 1.0, rgb(0xFFFFFF, 0.0));
  fillWith(cr, gloss);
}

void drawTrimScrew(cairo_t* cr, Point c, double angle) {
  constexpr double kRecess = 14.2, kHead = 12.0;
  circlePath(cr, c, kRecess);
  cairo_pattern_t* recess = diagonalGradient(c, kRecess, rgb(0x07080A, 0.9), rgb(0x2A3440, 0.7));
  fillWith(cr, recess);
  softShadow(
      cr, [&](cairo_t* m) { circlePath(m, c, kHead); }, 0.8, 1.3, 2.0, 0.8);
  circlePath(cr, c, kHead);
  cairo_pattern_t* head = cairo_pattern_create_radial(c.x - 4.0, c.y - 4.5, 0.0, c.x, c.y, kHead);
  addStop(head, 0.0, rgb(0xF4F5F6));
  addStop(head, 0.55, rgb(0xB9BEC3));
  addStop(head, 1.0, rgb(0x6A7077));
  fillWith(cr, head);
  circlePath(cr, c, kHead - 0.4);
  strokeWith(cr, diagonalGradient(c, kHead, rgb(0xFFFFFF, 0.5), rgb(0x000000, 0.45)), 0.8);

  cairo_save(cr);
  cairo_translate(cr, c.x, c.y);
  cairo_rotate(cr, radians(angle));
  // In the rotated frame the slot is 2.7 wide and 22.8 long, centred on the pivot and ending 0.6
  // short of the head's edge. At angle 0 it stands upright.
  cairo_rectangle(cr, -1.35, -kHead + 0.6, 2.7, 2.0 * kHead - 1.2);
  cairo_restore(cr);
  cairo_pattern_t* slot = diagonalGradient(c, kHead, rgb(0x111214), rgb(0x3A3E43));
  fillWith(cr, slot);
  // The slot's lit lower wall.
  {
    const Point from = onCircle(c, kHead - 0.8, angle), to = onCircle(c, kHead - 0.8, angle + 180.0);
    const double a = radians(angle);
    // (cos a, sin a) is the unit normal to the slot's axis (sin a, -cos a). At angle 90 the offset
    // is (0, 1.05): just below the axis and inside the slot's half-width of 1.35.
    const double nx = std::cos(a) * 1.05, ny = std::sin(a) * 1.05;
    cairo_move_to(cr, from.x + nx, from.y + ny);
    cairo_line_to(cr, to.x + nx, to.y + ny);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.35);
    cairo_set_line_width(cr, 0.5);
    cairo_stroke(cr);
  }
  // Painted notch at the pointing end.
  const Point tip = onCircle(c, kHead - 0.3, angle);
  const Point left = onCircle(c, kHead - 4.2, angle - 17.0), right = onCircle(c, kHead - 4.2, angle + 17.0);
  cairo_move_to(cr, tip.x, tip.y);
  cairo_line_to(cr, left.x, left.y);
  cairo_line_to(cr, right.x, right.y);
  cairo_close_path(cr);
  setColour(cr, rgb(0xC8281E));
  cairo_fill(cr);
}

void drawChickenHead(cairo_t* cr, Point c, double angle, double reach) {
  // At reach 50 the tip circle has radius 6 and sits 44 out, so it touches the reach. The tail
  // circle has radius 23 and sits 5 behind the pivot.
  const double tipRadius = reach * 0.12, tipCentre = reach - tipRadius;
  const double tailRadius = reach * 0.46, tailCentre = reach * 0.10;
  // The head: the hull of a small circle at the tip and a broad one round the pivot, shrunk by `inset`
  // for its raised top.
  auto headPath = [&](cairo_t* m, double inset) {
    const double r1 = tipRadius - inset * 0.5, r2 = tailRadius - inset;
    // The two centres are tipCentre + tailCentre apart, and alpha is the tilt of the outer
    // tangents. At reach 50 with no inset it is asin(17 / 49), about 20 degrees.
    const double alpha = std::asin((r2 - r1) / (tipCentre + tailCentre));
    cairo_save(m);
    cairo_translate(m, c.x, c.y);
    cairo_rotate(m, radians(angle));
    cairo_new_sub_path(m);
    // The upper arc of the tip and the lower arc of the tail are drawn in turn. cairo_arc joins
    // the second arc to the first with a straight line, and close_path adds the other straight
    // side, so the two sides are the tangents.
    cairo_arc(m, 0.0, -tipCentre, r1, std::numbers::pi + alpha, 2.0 * std::numbers::pi - alpha);
    cairo_arc(m, 0.0, tailCentre, r2, -alpha, std::numbers::pi + alpha);
    cairo_close_path(m);
    cairo_restore(m);
  };
  softShadow(
      cr, [&](cairo_t* m) { headPath(m, 0.0); }, 1.7, 2.7, 4.5, 0.65);
  // Each fill or stroke consumes the path, so headPath is run again for the shadow, the body, the
  // rim and the raised top.
  headPath(cr, 0.0);
  fillWith(cr, diagonalGradient(c, reach * 0.8, rgb(0x3A3B40), rgb(0x060607)));
  headPath(cr, 0.0);
  strokeWith(cr, diagonalGradient(c, reach * 0.8, rgb(0xFFFFFF, 0.30), rgb(0xFFFFFF, 0.0)), 0.7);

  // The bevel is at least 1.4, so small heads keep a visible raised top. At reach 50 it is 3.5,
  // shrinking the tip circle to 4.25 and the tail circle to 19.5.
  const double bevel = std::max(1.4, reach * 0.07);
  headPath(cr, bevel);
  cairo_pattern_t* top =
      cairo_pattern_create_radial(c.x - reach * 0.2, c.y - reach * 0.25, 0.0, c.x, c.y, reach);
  addStop(top, 0.0, rgb(0x34353A));
  addStop(top, 0.6, rgb(0x1C1D20));
  addStop(top, 1.0, rgb(0x141416));
  fillWith(cr, top);
  pointerLine(cr, c, angle, reach * 0.05, reach - tipRadius * 1.2, std::max(1.5, reach * 0.065));

  // The gloss of the domed middle, fixed to the light.
  const Point spot{c.x - reach * 0.14, c.y - reach * 0.16};
  circlePath(cr, spot, reach * 0.3);
  cairo_pattern_t* gloss = cairo_pattern_create_radial(spot.x, spot.y, 0.0, spot.x, spot.y, reach * 0.3);
  addStop(gloss, 0.0, rgb(0xFFFFFF, 0.13));
  addStop(gloss, 1.0, rgb(0xFFFFFF, 0.0));
  fillWith(cr, gloss);
}

} // namespace orvel::artwork
