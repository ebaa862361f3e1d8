/*
 * Holds the shared drawing helpers: colour blending, path builders, gradients, blurred shadows,
 * the ink fill with its offset shadow, and a seeded noise source. Canvas owns a cairo image
 * surface and context scaled so that callers draw in points. softShadow renders its shape into a
 * separate A8 mask the size of the target, blurs it with three box passes each way, and paints
 * black through it with the identity matrix so the mask lines up pixel for pixel. fillWith and
 * strokeWith take ownership of the pattern they are given.
 */
#include "tools/artwork/Drawing.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace orvel::artwork {
namespace {

// One pass of a box blur along rows (step 1) or columns (step = stride) of an A8 plane.
void boxPass(std::vector<int>& plane, int count, int lines, int step, int lineStep, int radius) {
  // Each line is copied out first, so the in-place writes below never feed back into sums that are
  // still being computed.
  std::vector<int> line(static_cast<std::size_t>(count));
  const int width = 2 * radius + 1;
  for (int l = 0; l < lines; ++l) {
    int* base = plane.data() + static_cast<std::ptrdiff_t>(l) * lineStep;
    for (int i = 0; i < count; ++i) {
      line[static_cast<std::size_t>(i)] = base[static_cast<std::ptrdiff_t>(i) * step];
    }
    // Samples outside the line count as 0, so shapes fade toward transparent at the surface edge.
    auto sample = [&](int i) { return (i < 0 || i >= count) ? 0 : line[static_cast<std::size_t>(i)]; };
    int sum = 0;
    for (int i = -radius; i <= radius; ++i) {
      sum += sample(i);
    }
    for (int i = 0; i < count; ++i) {
      // The running sum always holds the 2 * radius + 1 samples centred on i, and adding width / 2
      // rounds the average. For example, radius 1 over 0, 255, 0 gives (255 + 1) / 3 = 85 in the
      // middle.
      base[static_cast<std::ptrdiff_t>(i) * step] = (sum + width / 2) / width;
      sum += sample(i + radius + 1) - sample(i - radius);
    }
  }
}

} // namespace

Colour mix(Colour a, Colour b, double t) {
  // This is linear interpolation with no clamping, so t = 0 gives a and t = 1 gives b.
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

void setColour(cairo_t* cr, Colour c) {
  cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a);
}

void addStop(cairo_pattern_t* pattern, double offset, Colour c) {
  cairo_pattern_add_color_stop_rgba(pattern, offset, c.r, c.g, c.b, c.a);
}

Canvas::Canvas(int pixelWidth, int pixelHeight)
    : surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, pixelWidth, pixelHeight)),
      cr_(cairo_create(surface_)) {
  // From here on, the context measures in points, and every shape covers kPixelsPerPoint pixels
  // per point on each axis.
  cairo_scale(cr_, kPixelsPerPoint, kPixelsPerPoint);
  cairo_set_antialias(cr_, CAIRO_ANTIALIAS_GRAY);
}

Canvas::~Canvas() {
  cairo_destroy(cr_);
  cairo_surface_destroy(surface_);
}

RgbaImage Canvas::image() const {
  return imageFromSurface(surface_);
}

void circlePath(cairo_t* cr, Point centre, double radius) {
  // Starting a new sub-path keeps the arc from being joined to the current point by a straight
  // line.
  cairo_new_sub_path(cr);
  cairo_arc(cr, centre.x, centre.y, radius, 0.0, 2.0 * std::numbers::pi);
  cairo_close_path(cr);
}

void softShadow(cairo_t* cr, const std::function<void(cairo_t*)>& path, double dx, double dy, double blur,
                double alpha) {
  cairo_surface_t* target = cairo_get_target(cr);
  const int w = cairo_image_surface_get_width(target);
  const int h = cairo_image_surface_get_height(target);
  // The mask matches the target's pixel size, so it can be painted at offset 0, 0 under the
  // identity matrix.
  cairo_surface_t* mask = cairo_image_surface_create(CAIRO_FORMAT_A8, w, h);
  cairo_t* m = cairo_create(mask);
  cairo_matrix_t matrix;
  cairo_get_matrix(cr, &matrix);
  // Copying cr's matrix lets `path` use the same point coordinates as the caller. The translate
  // then moves the shadow by (dx, dy) points.
  cairo_set_matrix(m, &matrix);
  cairo_translate(m, dx, dy);
  path(m);
  cairo_set_source_rgba(m, 0, 0, 0, 1);
  cairo_fill(m);
  cairo_destroy(m);

  // The flush makes the rendered pixels readable before the data is copied into the int plane.
  cairo_surface_flush(mask);
  const int stride = cairo_image_surface_get_stride(mask);
  unsigned char* data = cairo_image_surface_get_data(mask);
  // The plane includes each row's stride padding. The row passes cover only the first w entries of
  // each row, and the column passes step by stride.
  std::vector<int> plane(static_cast<std::size_t>(stride) * h);
  std::copy_n(data, plane.size(), plane.begin());
  // Three box passes each way come close to a Gaussian.
  const int radius = std::max(1, static_cast<int>(std::lround(blur * kPixelsPerPoint / 2.0)));
  for (int pass = 0; pass < 3; ++pass) {
    boxPass(plane, w, h, 1, stride, radius);
    boxPass(plane, h, w, stride, 1, radius);
  }
  // Box averages of bytes stay within 0..255, so the cast back to unsigned char keeps the value.
  std::transform(plane.begin(), plane.end(), data, [](int v) { return static_cast<unsigned char>(v); });
  cairo_surface_mark_dirty(mask);

  cairo_save(cr);
  // Reset so the pixel mask is not scaled by the points transform.
  cairo_identity_matrix(cr);
  cairo_set_source_rgba(cr, 0, 0, 0, alpha);
  cairo_mask_surface(cr, mask, 0, 0);
  cairo_restore(cr);
  cairo_surface_destroy(mask);
}

void printInk(cairo_t* cr, Colour ink) {
  cairo_path_t* path = cairo_copy_path(cr);
  cairo_save(cr);
  // The translation applies only while the copy is appended, placing the shadow 0.3 points right
  // and 0.45 points down, the same offset inkStroke uses.
  cairo_translate(cr, 0.3, 0.45);
  cairo_new_path(cr);
  cairo_append_path(cr, path);
  cairo_restore(cr);
  cairo_set_source_rgba(cr, 0.0, 0.0, 0.0, 0.45);
  cairo_fill(cr);
  // The fill consumed the path, so the saved copy is appended again for the ink pass.
  cairo_append_path(cr, path);
  setColour(cr, ink);
  cairo_fill(cr);
  cairo_path_destroy(path);
}

void polygonPath(cairo_t* cr, Point c, double radius, int sides, double firstAngle) {
  // After a new sub-path, the first line_to acts as a move, so the polygon has no stray segment
  // from the previous point.
  cairo_new_sub_path(cr);
  for (int i = 0; i < sides; ++i) {
    const Point p = onCircle(c, radius, firstAngle + 360.0 * i / sides);
    cairo_line_to(cr, p.x, p.y);
  }
  cairo_close_path(cr);
}

void roundedRectPath(cairo_t* cr, double x, double y, double w, double h, double r) {
  constexpr double q = std::numbers::pi / 2.0;
  cairo_new_sub_path(cr);
  // The four quarter arcs run clockwise from the top-right corner, and cairo joins them with the
  // straight sides.
  cairo_arc(cr, x + w - r, y + r, r, -q, 0.0);
  cairo_arc(cr, x + w - r, y + h - r, r, 0.0, q);
  cairo_arc(cr, x + r, y + h - r, r, q, 2.0 * q);
  cairo_arc(cr, x + r, y + r, r, 2.0 * q, 3.0 * q);
  cairo_close_path(cr);
}

double radians(double degrees) {
  return degrees * std::numbers::pi / 180.0;
}

double litness(double degrees) {
  // The result is 1 for a surface facing kLightAngle and 0 for one facing the opposite way. For
  // example, -45 gives 1, 135 gives 0 and 45 gives 0.5.
  return 0.5 + 0.5 * std::cos(radians(degrees - kLightAngle));
}

cairo_pattern_t* diagonalGradient(Point c, double r, Colour lit, Colour shaded) {
  // The gradient runs along the down-right diagonal between points 0.7 r from the centre on each
  // axis, which is just inside the disc's rim at 45 degrees.
  cairo_pattern_t* p =
      cairo_pattern_create_linear(c.x - r * 0.7, c.y - r * 0.7, c.x + r * 0.7, c.y + r * 0.7);
  addStop(p, 0.0, lit);
  addStop(p, 1.0, shaded);
  return p;
}

Colour chrome(double light) {
  // Blends linearly from the darkest nickel at 0 to the brightest at 1.
  return mix(rgb(0x5A6068), rgb(0xF2F4F6), light);
}

void fillWith(cairo_t* cr, cairo_pattern_t* pattern) {
  cairo_set_source(cr, pattern);
  cairo_fill(cr);
  // The pattern is released after use, so callers must pass a freshly created pattern and must not
  // reuse it.
  cairo_pattern_destroy(pattern);
}

void strokeWith(cairo_t* cr, cairo_pattern_t* pattern, double width) {
  cairo_set_source(cr, pattern);
  cairo_set_line_width(cr, width);
  cairo_stroke(cr);
  cairo_pattern_destroy(pattern);
}

double Noise::next() {
  // SplitMix64.
  std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
  z ^= z >> 31;
  // The top 53 bits scaled by 2^-53 give a double in [0, 1) that can never reach 1.
  return static_cast<double>(z >> 11) * 0x1.0p-53;
}

} // namespace orvel::artwork
