/*
 * Paints the fixed artwork of the front panel in one pass, back to front. It lays down the steel
 * texture first, then the rack ears, the name plate and the maker's mark, then the section
 * headings, the scales around the knobs and the word legends. The lettering and the printed lines
 * all go through printInk or inkStroke, which share one faint shadow offset so that text and
 * strokes read as the same printed layer. Positions come from the panel placements, and only
 * drawBackground is visible outside this file.
 */
#include "tools/artwork/Background.h"

#include "tools/artwork/Drawing.h"
#include "tools/artwork/PanelLayout.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace orvel::artwork {
namespace {

// Blended by paintPanel from the top row to the bottom row.
constexpr Colour kPanelTop = rgb(0x4B5B6C);
constexpr Colour kPanelBottom = rgb(0x3A4858);
constexpr Colour kInk = rgb(0xEEE6D0);

// Each style is face, size in points, then tracking in extra points between letters.
constexpr TextStyle kHeading{Face::Bold, 9.5, 2.2};
constexpr TextStyle kLabel{Face::Medium, 8.0, 1.3};
constexpr TextStyle kSmallLabel{Face::Medium, 6.5, 1.0};
constexpr TextStyle kNumber{Face::Medium, 7.5, 0.0};

// Centres `text` on at.x through addTextPath and fills it as ink. Callers that want letter-spaced
// text to look centred add half the tracking to x, because the ink extents stop at the last glyph
// and do not include a gap after it.
void print(cairo_t* cr, const Fonts& fonts, const TextStyle& style, std::string_view text, Point at,
           Anchor anchor = Anchor::Baseline) {
  addTextPath(cr, fonts, style, text, at.x, at.y, anchor);
  printInk(cr, kInk);
}

// Strokes the current path as printed ink, with the same faint shadow as the lettering.
void inkStroke(cairo_t* cr, double width) {
  // The path is copied first because the first stroke consumes it, and the copy is replayed for
  // the ink pass.
  cairo_path_t* path = cairo_copy_path(cr);
  cairo_new_path(cr);
  cairo_set_line_width(cr, width);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
  // The translate applies only while the path is appended, so the shadow copy lands 0.3 points
  // right and 0.45 points down. The restore leaves the transform untouched for later drawing.
  cairo_save(cr);
  cairo_translate(cr, 0.3, 0.45);
  cairo_append_path(cr, path);
  cairo_restore(cr);
  cairo_set_source_rgba(cr, 0, 0, 0, 0.45);
  cairo_stroke(cr);
  cairo_append_path(cr, path);
  setColour(cr, kInk);
  // The ink is stroked after the shadow, so it sits on top and only the offset edge of the shadow
  // shows.
  cairo_stroke(cr);
  cairo_path_destroy(path);
}

void printLine(cairo_t* cr, Point a, Point b, double width) {
  cairo_move_to(cr, a.x, a.y);
  cairo_line_to(cr, b.x, b.y);
  inkStroke(cr, width);
}

// Powder-coated steel: a soft top-to-bottom falloff and a fine, repeatable grain.
void paintPanel(cairo_t* cr) {
  // The steel is built at the target's pixel size, not in points, so each grain sample covers
  // exactly one pixel.
  cairo_surface_t* target = cairo_get_target(cr);
  const int w = cairo_image_surface_get_width(target);
  const int h = cairo_image_surface_get_height(target);
  cairo_surface_t* steel = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
  const int stride = cairo_image_surface_get_stride(steel);
  unsigned char* data = cairo_image_surface_get_data(steel);

  constexpr int kCell = 5;
  // The grid has two extra cells so that coarseAt can always read index ix + 1. For example, with
  // w = 2050 the last x is 2049, which gives ix = 409 and reads cell 410, inside gw = 412.
  const int gw = w / kCell + 2, gh = h / kCell + 2;
  // A fixed seed makes the grain come out the same on every render.
  Noise noise(0x0E7E1A57ULL);
  std::vector<double> coarse(static_cast<std::size_t>(gw) * gh);
  for (double& v : coarse) {
    v = noise.next() - 0.5;
  }
  // Bilinear interpolation between the four grid values around (x, y) gives a soft grain about
  // five pixels across. For example, at x = 7 we get fx = 1.4, so the result is 60% of cell 1 and
  // 40% of cell 2.
  auto coarseAt = [&](int x, int y) {
    const double fx = double(x) / kCell, fy = double(y) / kCell;
    const int ix = int(fx), iy = int(fy);
    const double tx = fx - ix, ty = fy - iy;
    auto g = [&](int i, int j) { return coarse[static_cast<std::size_t>(j) * gw + i]; };
    return (g(ix, iy) * (1 - tx) + g(ix + 1, iy) * tx) * (1 - ty) +
           (g(ix, iy + 1) * (1 - tx) + g(ix + 1, iy + 1) * tx) * ty;
  };
  for (int y = 0; y < h; ++y) {
    // t runs from 0 on the top row to 1 on the bottom row, so mix blends evenly from kPanelTop to
    // kPanelBottom.
    const double t = double(y) / (h - 1);
    const Colour row = mix(kPanelTop, kPanelBottom, t);
    for (int x = 0; x < w; ++x) {
      // The grain is a small relative brightness change: a coarse part of at most ±1.5% plus a
      // per-pixel fine part of at most ±0.9%.
      const double grain = 0.030 * coarseAt(x, y) + 0.018 * (noise.next() - 0.5);
      auto byte = [grain](double c) {
        return static_cast<std::uint32_t>(std::lround(std::clamp(c * (1.0 + grain), 0.0, 1.0) * 255.0));
      };
      // Packed as a native ARGB32 word. Alpha is 0xFF, so the premultiplied form that cairo
      // expects equals the plain colour.
      const std::uint32_t pixel = 0xFF000000u | (byte(row.r) << 16) | (byte(row.g) << 8) | byte(row.b);
      // memcpy writes the 4-byte pixel without assuming the row pointer is aligned for a uint32
      // store.
      std::memcpy(data + static_cast<std::size_t>(y) * stride + 4 * static_cast<std::size_t>(x), &pixel, 4);
    }
  }
  // This tells cairo that the pixel data was written directly, so it does not use a stale cached
  // copy.
  cairo_surface_mark_dirty(steel);
  cairo_save(cr);
  // With the identity matrix, the pixel-sized steel surface maps one to one onto the target,
  // ignoring the points scale.
  cairo_identity_matrix(cr);
  cairo_set_source_surface(cr, steel, 0, 0);
  cairo_paint(cr);
  cairo_restore(cr);
  cairo_surface_destroy(steel);

  // Edges of the panel: lit along the top and left, shaded along the bottom and right.
  cairo_set_line_width(cr, 1.0);
  // Coordinates here are in points again. A 1-point line centred 0.5 points inside the edge covers
  // exactly the outermost point of the panel.
  cairo_rectangle(cr, 0.5, 0.5, kPanelWidth - 1.0, kPanelHeight - 1.0);
  cairo_set_source_rgba(cr, 0, 0, 0, 0.55);
  cairo_stroke(cr);
  // This highlight runs up the left edge and along the top, matching light from the upper left.
  cairo_move_to(cr, 1.0, kPanelHeight - 1.5);
  cairo_line_to(cr, 1.5, 1.5);
  cairo_line_to(cr, kPanelWidth - 1.5, 1.5);
  cairo_set_source_rgba(cr, 1, 1, 1, 0.16);
  cairo_stroke(cr);
  cairo_move_to(cr, 1.5, kPanelHeight - 1.5);
  cairo_line_to(cr, kPanelWidth - 1.5, kPanelHeight - 1.5);
  cairo_line_to(cr, kPanelWidth - 1.5, 1.5);
  cairo_set_source_rgba(cr, 0, 0, 0, 0.30);
  cairo_stroke(cr);
}

// A rack screw seated in an oval slot of the ear.
void rackScrew(cairo_t* cr, Point c) {
  // The oval slot is 17 by 10.4 points with a corner radius of half its height. It is built twice
  // because each fill or stroke consumes the path.
  roundedRectPath(cr, c.x - 8.5, c.y - 5.2, 17.0, 10.4, 5.2);
  fillWith(cr, diagonalGradient(c, 8.5, rgb(0x05060A), rgb(0x1C232C)));
  roundedRectPath(cr, c.x - 8.5, c.y - 5.2, 17.0, 10.4, 5.2);
  strokeWith(cr, diagonalGradient(c, 8.5, rgb(0x000000, 0.5), rgb(0xFFFFFF, 0.22)), 0.6);
  // The head sits 1 point right of the slot centre, so it appears seated off-centre in the slot.
  const Point head{c.x + 1.0, c.y};
  softShadow(
      cr, [&](cairo_t* m) { circlePath(m, head, 7.2); }, 0.9, 1.5, 2.2, 0.7);
  circlePath(cr, head, 7.2);
  fillWith(cr, diagonalGradient(head, 7.2, chrome(0.75), chrome(0.05)));
  // The radial dome's bright focus is moved up and to the left of the head centre, toward the
  // light.
  circlePath(cr, head, 5.8);
  cairo_pattern_t* dome = cairo_pattern_create_radial(head.x - 2.0, head.y - 2.2, 0.3, head.x, head.y, 5.8);
  addStop(dome, 0.0, chrome(1.0));
  addStop(dome, 1.0, chrome(0.3));
  fillWith(cr, dome);
  // Two slots 90 degrees apart make a cross. Each is a line through the head centre from one rim
  // point to the opposite one, 180 degrees round.
  for (double a : {25.0, 115.0}) {
    const Point p = onCircle(head, 3.6, a), q = onCircle(head, 3.6, a + 180.0);
    cairo_move_to(cr, p.x, p.y);
    cairo_line_to(cr, q.x, q.y);
    cairo_set_line_width(cr, 1.3);
    cairo_set_source_rgba(cr, 0.12, 0.13, 0.15, 0.9);
    cairo_stroke(cr);
  }
}

// The rack ears: a pressed groove where each ear meets the front, and two screws per ear.
void rackEars(cairo_t* cr) {
  // One groove 36 points in from each side edge: a dark line with a faint highlight 0.9 points to
  // its right, which reads as a pressed crease.
  for (double x : {36.0, kPanelWidth - 36.0}) {
    cairo_set_line_width(cr, 0.9);
    cairo_move_to(cr, x, 2.0);
    cairo_line_to(cr, x, kPanelHeight - 2.0);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.35);
    cairo_stroke(cr);
    cairo_move_to(cr, x + 0.9, 2.0);
    cairo_line_to(cr, x + 0.9, kPanelHeight - 2.0);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.10);
    cairo_stroke(cr);
  }
  // Two screws on each ear, at 18 points from the side edge and 26 points from the top and bottom,
  // four in all.
  for (double x : {18.0, kPanelWidth - 18.0}) {
    for (double y : {26.0, kPanelHeight - 26.0}) {
      rackScrew(cr, {x, y});
    }
  }
}

// Small slotted screw holding the name plate.
void plateScrew(cairo_t* cr, Point c) {
  // The dome's bright focus is offset 0.8 points up and left, toward the light.
  circlePath(cr, c, 2.4);
  cairo_pattern_t* dome = cairo_pattern_create_radial(c.x - 0.8, c.y - 0.8, 0.1, c.x, c.y, 2.4);
  addStop(dome, 0.0, chrome(1.0));
  addStop(dome, 1.0, chrome(0.15));
  fillWith(cr, dome);
  // One diagonal slot, drawn from 60 degrees to 240 degrees across a 1.7-point radius.
  const Point p = onCircle(c, 1.7, 60.0), q = onCircle(c, 1.7, 240.0);
  cairo_move_to(cr, p.x, p.y);
  cairo_line_to(cr, q.x, q.y);
  cairo_set_line_width(cr, 0.6);
  cairo_set_source_rgba(cr, 0.1, 0.1, 0.12, 0.9);
  cairo_stroke(cr);
}

void namePlate(cairo_t* cr, const Fonts& fonts) {
  // Top-left corner and size of the plate in points. The screws, text and rule below are all
  // placed relative to them.
  constexpr double x = 52.0, y = 38.0, w = 132.0, h = 86.0;
  softShadow(
      cr, [&](cairo_t* m) { roundedRectPath(m, x, y, w, h, 4.0); }, 1.0, 1.6, 2.5, 0.6);
  // The chrome bezel fills the whole plate, and the enamel drawn next is inset 1.6 points, so a
  // rim of chrome shows around it.
  roundedRectPath(cr, x, y, w, h, 4.0);
  fillWith(cr, diagonalGradient({x + w / 2, y + h / 2}, w / 2, chrome(0.95), chrome(0.2)));
  roundedRectPath(cr, x + 1.6, y + 1.6, w - 3.2, h - 3.2, 3.0);
  cairo_pattern_t* enamel = cairo_pattern_create_linear(0.0, y, 0.0, y + h);
  addStop(enamel, 0.0, rgb(0x1C1D21));
  addStop(enamel, 1.0, rgb(0x0F1012));
  fillWith(cr, enamel);
  // Four screws, each inset 6.5 points from a corner.
  for (Point p : {Point{x + 6.5, y + 6.5}, Point{x + w - 6.5, y + 6.5}, Point{x + 6.5, y + h - 6.5},
                  Point{x + w - 6.5, y + h - 6.5}}) {
    plateScrew(cr, p);
  }
  const double cx = x + w / 2.0;
  // x is shifted by half the 4.5-point tracking (2.25) so the letter-spaced name looks centred.
  // The subtitle below uses half of 1.6, which is 0.8.
  print(cr, fonts, TextStyle{Face::Bold, 28.0, 4.5}, "ORVEL", {cx + 2.25, y + 47.0});
  printLine(cr, {x + 22.0, y + 56.0}, {x + w - 22.0, y + 56.0}, 0.8);
  print(cr, fonts, TextStyle{Face::Medium, 7.0, 1.6}, "PROGRAM EQUALISER", {cx + 0.8, y + 68.0});
}

// The maker's mark: a quill and the name.
void makerMark(cairo_t* cr, const Fonts& fonts) {
  constexpr Point nib{72.0, 316.0};
  // The quill body is two curves out to the tip and back, closed and filled as ink.
  cairo_move_to(cr, nib.x, nib.y);
  cairo_curve_to(cr, nib.x + 1.0, nib.y - 10.0, nib.x + 8.0, nib.y - 20.0, nib.x + 17.0, nib.y - 25.0);
  cairo_curve_to(cr, nib.x + 14.0, nib.y - 15.0, nib.x + 9.0, nib.y - 7.0, nib.x + 1.2, nib.y - 1.0);
  cairo_close_path(cr);
  printInk(cr, kInk);
  // A thin vein inside the quill, stroked in a colour close to the panel so it reads as a cut
  // line.
  cairo_move_to(cr, nib.x + 3.0, nib.y - 5.0);
  cairo_curve_to(cr, nib.x + 6.0, nib.y - 12.0, nib.x + 10.0, nib.y - 18.0, nib.x + 15.5, nib.y - 23.0);
  cairo_set_source_rgba(cr, 0.23, 0.28, 0.34, 1.0);
  cairo_set_line_width(cr, 0.6);
  cairo_stroke(cr);
  print(cr, fonts, TextStyle{Face::MediumItalic, 13.0, 0.4}, "MorrowQuill", {128.0, 309.0});
  printLine(cr, {88.0, 315.5}, {170.0, 315.5}, 0.6);
}

// Heading with a bracket reaching over its section's controls.
void sectionHeading(cairo_t* cr, const Fonts& fonts, std::string_view text, double left, double right) {
  // kLineY is the height of the bracket's top line and kDrop is how far its ends hang down toward
  // the controls.
  constexpr double kLineY = 11.5, kBaseline = 15.0, kDrop = 5.0;
  const double centre = (left + right) / 2.0;
  // half is the distance from the centre to where each arm stops: half the text width plus a
  // 7-point gap. For example, text 80 points wide stops the arms 47 points either side of the
  // centre.
  const double half = textWidth(cr, fonts, kHeading, text) / 2.0 + 7.0;
  print(cr, fonts, kHeading, text, {centre + kHeading.tracking / 2.0, kBaseline});
  auto bracket = [&](double outer, double inner) {
    cairo_move_to(cr, outer, kLineY + kDrop);
    cairo_line_to(cr, outer, kLineY);
    cairo_line_to(cr, inner, kLineY);
  };
  // Each side is a separate open path: it goes down at the outer edge, runs up to kLineY, then
  // across toward the text. Each is stroked on its own.
  for (int side = 0; side < 2; ++side) {
    bracket(side == 0 ? left : right, side == 0 ? centre - half : centre + half);
    inkStroke(cr, 0.9);
  }
}

// Ticks and the numbers 0 to 10 around a continuous knob; `position` maps a value to its 0..1 travel.
void zeroToTenScale(cairo_t* cr, const Fonts& fonts, const Placement& knob,
                    const std::function<double(double)>& position) {
  const Point c = knob.centre();
  // The loop steps in halves, so 21 ticks cover 0 to 10. The even steps are whole numbers; they
  // get longer, thicker ticks starting at radius 35 instead of 36, plus a numeral at radius 45.6.
  for (int half = 0; half <= 20; ++half) {
    const double value = half / 2.0;
    const double angle = sweepAngle(position(value));
    const bool major = half % 2 == 0;
    printLine(cr, onCircle(c, major ? 35.0 : 36.0, angle), onCircle(c, 39.0, angle), major ? 1.1 : 0.7);
    if (major) {
      // half / 2 is integer division, which is exact here because only even half values reach this
      // line.
      print(cr, fonts, kNumber, std::to_string(half / 2), onCircle(c, 45.6, angle), Anchor::Middle);
    }
  }
}

void selectorScale(cairo_t* cr, const Fonts& fonts, const Placement& knob, const Selector& selector,
                   double reach) {
  const Point c = knob.centre();
  // Each legend of the selector gets a dot and a label at the selector's own angle for that
  // detent.
  for (std::size_t i = 0; i < selector.legends.size(); ++i) {
    const double angle = selector.angle(i);
    // A dot, not a dash: beside a number a dash would read as a minus sign.
    circlePath(cr, onCircle(c, reach + 4.0, angle), 1.1);
    printInk(cr, kInk);
    const double width = textWidth(cr, fonts, kNumber, selector.legends[i]);
    // A label placed near 90 or 270 degrees extends sideways toward the dot, so it is pushed out
    // by up to half its width. Near 0 or 180 degrees sin is close to 0 and there is no push. For
    // example, a 12-point-wide label at 90 degrees sits at reach + 15.5.
    const double sideways = std::abs(std::sin(radians(angle)));
    print(cr, fonts, kNumber, selector.legends[i], onCircle(c, reach + 9.5 + sideways * width / 2.0, angle),
          Anchor::Middle);
  }
}

void outputScale(cairo_t* cr, const Fonts& fonts) {
  const Point c = kOutput.centre();
  // Five evenly spaced ticks, with labels only on the ends and the middle. The first label starts
  // with the Unicode minus sign, not a hyphen.
  const std::vector<std::string_view> legends{"\u221212", "", "0", "", "+12"};
  for (std::size_t i = 0; i < legends.size(); ++i) {
    // Travel of 0, 0.25, 0.5, 0.75 and 1 spreads the ticks over the full sweep. The even indices
    // get the thicker 1.1-point tick.
    const double angle = sweepAngle(static_cast<double>(i) / 4.0);
    printLine(cr, onCircle(c, 15.2, angle), onCircle(c, 17.8, angle), i % 2 == 0 ? 1.1 : 0.7);
    if (!legends[i].empty()) {
      print(cr, fonts, kNumber, legends[i], onCircle(c, 24.5, angle), Anchor::Middle);
    }
  }
  print(cr, fonts, kLabel, "OUTPUT", {c.x + kLabel.tracking / 2.0, 284.0});
}

void legends(cairo_t* cr, const Fonts& fonts) {
  // Centres a label on the placement's horizontal centre at the given baseline, shifted by half
  // the kLabel tracking like the other letter-spaced text.
  auto under = [&](const Placement& p, std::string_view text, double baseline) {
    print(cr, fonts, kLabel, text, {p.centre().x + kLabel.tracking / 2.0, baseline});
  };
  under(kLowBoost, "BOOST", 134.0);
  under(kLowAtten, "ATTEN", 134.0);
  under(kHighBoost, "BOOST", 134.0);
  under(kHighAtten, "ATTEN", 134.0);
  under(kBandwidth, "BANDWIDTH", 160.0);
  const Point bw = kBandwidth.centre();
  print(cr, fonts, kSmallLabel, "SHARP", {bw.x - 34.0, 271.0});
  print(cr, fonts, kSmallLabel, "BROAD", {bw.x + 34.0, 271.0});
  // These baselines follow each knob's centre and not a fixed row, so the labels keep their
  // distance if a knob moves.
  under(kLowFrequency, "CPS", kLowFrequency.centre().y + 38.0);
  under(kHighFrequency, "KCS", kHighFrequency.centre().y + 40.0);
  under(kAttenFrequency, "ATTEN SEL", 33.0);
  under(kAttenFrequency, "KCS", kAttenFrequency.centre().y + 30.0);
  under(kEngageSwitch, "IN", kEngageSwitch.origin.y - 4.0);
  under(kEngageSwitch, "OUT", kEngageSwitch.origin.y + kEngageSwitch.height + 10.0);
  under(kEngageSwitch, "ENGAGE", kEngageSwitch.origin.y - 20.0);
  under(kEngageLamp, "ENGAGED", kEngageLamp.origin.y + kEngageLamp.height + 10.0);
  under(kOversampling, "OVERSAMPLING", kOversampling.origin.y + kOversampling.height + 15.0);
}

} // namespace

void drawBackground(cairo_t* cr, const Fonts& fonts) {
  // The steel covers the whole surface, so it must come first. Everything after it is drawn over
  // it in call order.
  paintPanel(cr);
  rackEars(cr);
  namePlate(cr, fonts);
  makerMark(cr, fonts);
  // Each bracket spans from just inside the first control of its section to the right edge of the
  // last.
  sectionHeading(cr, fonts, "LOW FREQUENCY", kLowBoost.origin.x + 6.0,
                 kLowAtten.origin.x + kLowAtten.width - 6.0);
  sectionHeading(cr, fonts, "HIGH FREQUENCY", kHighBoost.origin.x + 6.0,
                 kAttenFrequency.origin.x + kAttenFrequency.width);
  // The low boost scale uses its own travel mapping. The other four scales are linear, so value 5
  // sits at travel 0.5.
  zeroToTenScale(cr, fonts, kLowBoost, lowBoostPosition);
  for (const Placement* knob : {&kLowAtten, &kHighBoost, &kHighAtten, &kBandwidth}) {
    zeroToTenScale(cr, fonts, *knob, [](double v) { return v / 10.0; });
  }
  selectorScale(cr, fonts, kLowFrequency, kLowFrequencySelector, kLowFrequencyReach);
  selectorScale(cr, fonts, kHighFrequency, kHighFrequencySelector, kHighFrequencyReach);
  selectorScale(cr, fonts, kAttenFrequency, kAttenSelector, kAttenFrequencyReach);
  outputScale(cr, fonts);
  legends(cr, fonts);
}

} // namespace orvel::artwork
