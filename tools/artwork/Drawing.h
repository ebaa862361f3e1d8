#pragma once

#include "tools/artwork/PanelLayout.h"
#include "tools/artwork/RgbaImage.h"

#include <cairo.h>

#include <cstdint>
#include <functional>

// Small drawing helpers shared by the panel and its controls.
namespace orvel::artwork {

struct Colour {
  double r, g, b, a = 1.0;
};

constexpr Colour rgb(std::uint32_t hex, double alpha = 1.0) {
  return {double((hex >> 16) & 0xFF) / 255.0, double((hex >> 8) & 0xFF) / 255.0, double(hex & 0xFF) / 255.0,
          alpha};
}
Colour mix(Colour a, Colour b, double t);
void setColour(cairo_t* cr, Colour c);
void addStop(cairo_pattern_t* pattern, double offset, Colour c);

// A transparent ARGB32 drawing surface measured in points, at two pixels per point.
class Canvas {
public:
  Canvas(int pixelWidth, int pixelHeight);
  ~Canvas();
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  cairo_t* cr() const { return cr_; }
  RgbaImage image() const;

private:
  cairo_surface_t* surface_;
  cairo_t* cr_;
};

void circlePath(cairo_t* cr, Point centre, double radius);
void polygonPath(cairo_t* cr, Point centre, double radius, int sides, double firstAngle);
void roundedRectPath(cairo_t* cr, double x, double y, double w, double h, double radius);

// The light falls from the upper left on everything.
inline constexpr double kLightAngle = -45.0;
double radians(double degrees);
// How much a surface facing `degrees` (clockwise from twelve) catches the light, 0 to 1.
double litness(double degrees);
// A gradient across a disc from its lit upper left to its shaded lower right.
cairo_pattern_t* diagonalGradient(Point centre, double radius, Colour lit, Colour shaded);
// Polished nickel from its darkest (0) to its brightest (1).
Colour chrome(double light);

// Fill or stroke the current path with `pattern`, then release the pattern.
void fillWith(cairo_t* cr, cairo_pattern_t* pattern);
void strokeWith(cairo_t* cr, cairo_pattern_t* pattern, double width);

// A blurred dark copy of the shape that `path` adds, moved by (dx, dy) points, painted under what
// follows.
void softShadow(cairo_t* cr, const std::function<void(cairo_t*)>& path, double dx, double dy, double blur,
                double alpha);

// Fills the current path as paint printed on the panel: a faint shadow below, then the ink.
void printInk(cairo_t* cr, Colour ink);

// A repeatable stream of numbers in [0, 1).
class Noise {
public:
  explicit Noise(std::uint64_t seed) : state_(seed) {}
  double next();

private:
  std::uint64_t state_;
};

} // namespace orvel::artwork
