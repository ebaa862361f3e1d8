#include "tools/layout-compare/LayoutComparison.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <string>

namespace orvel::compare {

namespace {

// A shift counts as a move when it at least halves the error of the pictures as they lie: a
// filter that leans half a pixel one way can make a one-pixel shift look a little better.
constexpr double kMovedErrorRatio = 0.5;
// The smoothing box's reach each way, in points.
constexpr double kSmoothingPoints = 2.0;
// Tiles of this many points on a side, so that a small change (a knob's pointer one frame on)
// stands out of the area around it; a tile counts when half its pixels belong to the region.
constexpr double kTilePoints = 8.0;

struct PixelRect {
  int left;
  int top;
  int right;
  int bottom;
};

// The pixels of a region: those of its bounds that the mask (over the whole picture) holds.
struct PixelRegion {
  PixelRect bounds;
  std::vector<unsigned char> mask;
};

// A picture smoothed by a box of (2 radius + 1) pixels on a side, channels as floats: back ends
// filter the bitmaps differently at sharp edges, and the smoothing takes most of that out.
struct SmoothImage {
  int width;
  int height;
  std::vector<float> channels; // width * height * 4
};

// The means of the values within radius of each of a line's n values (fewer at its ends), by a
// running sum.
template <class T> void BoxLine(const T* in, float* out, int n, std::size_t stride, int radius) {
  double sum = 0.0;
  int first = 0;
  int last = -1;
  for (int i = 0; i < n; ++i) {
    for (; last < std::min(i + radius, n - 1); ++last)
      sum += in[static_cast<std::size_t>(last + 1) * stride];
    for (; first < i - radius; ++first)
      sum -= in[static_cast<std::size_t>(first) * stride];
    out[static_cast<std::size_t>(i) * stride] = static_cast<float>(sum / (last - first + 1));
  }
}

SmoothImage Smooth(const RgbaImage& image, int radius) {
  const int w = image.width;
  const int h = image.height;
  const std::size_t rowStride = static_cast<std::size_t>(w) * 4;
  std::vector<float> rows(image.pixels.size());
  SmoothImage result{w, h, std::vector<float>(image.pixels.size())};
  for (int y = 0; y < h; ++y)
    for (int c = 0; c < 4; ++c)
      BoxLine(image.pixels.data() + y * rowStride + c, rows.data() + y * rowStride + c, w, 4, radius);
  for (int x = 0; x < w; ++x)
    for (int c = 0; c < 4; ++c)
      BoxLine(rows.data() + x * 4 + c, result.channels.data() + x * 4 + c, h, rowStride, radius);
  return result;
}

PixelRect InPixels(const EditorRegion& region, double pixelsPerPoint) {
  return {static_cast<int>(std::lround(region.left * pixelsPerPoint)),
          static_cast<int>(std::lround(region.top * pixelsPerPoint)),
          static_cast<int>(std::lround(region.right * pixelsPerPoint)),
          static_cast<int>(std::lround(region.bottom * pixelsPerPoint))};
}

PixelRegion RectRegion(const PixelRect& r, int width, int height) {
  const PixelRect bounds{std::max(r.left, 0), std::max(r.top, 0), std::min(r.right, width),
                         std::min(r.bottom, height)};
  PixelRegion region{bounds,
                     std::vector<unsigned char>(static_cast<size_t>(width) * static_cast<size_t>(height), 0)};
  for (int y = bounds.top; y < bounds.bottom; ++y)
    for (int x = bounds.left; x < bounds.right; ++x)
      region.mask[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)] = 1;
  return region;
}

struct Errors {
  double mean = std::numeric_limits<double>::infinity();
  double worstTile = std::numeric_limits<double>::infinity();
  int worstTileX = 0; // its top left corner, in pixels
  int worstTileY = 0;
};

// Mean absolute difference of two smoothed pixels' four channels.
double PixelDifference(const float* a, const float* b) {
  double difference = 0.0;
  for (int c = 0; c < 4; ++c)
    difference += std::fabs(static_cast<double>(a[c]) - b[c]);
  return difference / 4.0;
}

// Mean absolute channel difference of a against b over the region's pixels, over the whole region
// and per tile.
Errors RegionErrors(const SmoothImage& a, const SmoothImage& b, const PixelRegion& region, int tile) {
  const PixelRect& r = region.bounds;
  const int tilesAcross = (r.right - r.left + tile - 1) / tile;
  const int tilesDown = (r.bottom - r.top + tile - 1) / tile;
  std::vector<double> tileSums(static_cast<size_t>(std::max(tilesAcross * tilesDown, 0)), 0.0);
  std::vector<int> tileCounts(tileSums.size(), 0);
  double sum = 0.0;
  long long count = 0;
  for (int y = r.top; y < r.bottom; ++y) {
    for (int x = r.left; x < r.right; ++x) {
      const size_t index = static_cast<size_t>(y) * static_cast<size_t>(a.width) + static_cast<size_t>(x);
      if (!region.mask[index])
        continue;
      const float* pa = &a.channels[index * 4];
      const float* pb = &b.channels[index * 4];
      const double difference = PixelDifference(pa, pb);
      sum += difference;
      ++count;
      const size_t t = static_cast<size_t>((y - r.top) / tile) * static_cast<size_t>(tilesAcross) +
                       static_cast<size_t>((x - r.left) / tile);
      tileSums[t] += difference;
      ++tileCounts[t];
    }
  }
  Errors errors;
  if (count == 0)
    return errors;
  errors.mean = sum / static_cast<double>(count);
  errors.worstTile = 0.0;
  for (size_t t = 0; t < tileSums.size(); ++t)
    if (2 * tileCounts[t] >= tile * tile && tileSums[t] / tileCounts[t] > errors.worstTile) {
      errors.worstTile = tileSums[t] / tileCounts[t];
      errors.worstTileX = r.left + static_cast<int>(t % static_cast<size_t>(tilesAcross)) * tile;
      errors.worstTileY = r.top + static_cast<int>(t / static_cast<size_t>(tilesAcross)) * tile;
    }
  return errors;
}

// The mean difference of RegionErrors with b shifted by dx, dy, on a grid of about kShiftSamples of
// the region's pixels: the smoothed pictures vary slowly, and the search for a shift tries many.
// Pixels whose partner falls outside b are left out.
double ShiftedMean(const SmoothImage& a, const SmoothImage& b, const PixelRegion& region, int dx, int dy) {
  constexpr double kShiftSamples = 20000.0;
  const PixelRect& r = region.bounds;
  const double area = static_cast<double>(r.right - r.left) * static_cast<double>(r.bottom - r.top);
  const int stride = std::max(1, static_cast<int>(std::ceil(std::sqrt(area / kShiftSamples))));
  double sum = 0.0;
  long long count = 0;
  for (int y = std::max(r.top, -dy); y < std::min(r.bottom, b.height - dy); y += stride) {
    for (int x = std::max(r.left, -dx); x < std::min(r.right, b.width - dx); x += stride) {
      const size_t index = static_cast<size_t>(y) * static_cast<size_t>(a.width) + static_cast<size_t>(x);
      if (!region.mask[index])
        continue;
      const float* pa = &a.channels[index * 4];
      const float* pb = &b.channels[(static_cast<size_t>(y + dy) * static_cast<size_t>(b.width) +
                                     static_cast<size_t>(x + dx)) *
                                    4];
      sum += PixelDifference(pa, pb);
      ++count;
    }
  }
  return count > 0 ? sum / static_cast<double>(count) : std::numeric_limits<double>::infinity();
}

RegionComparison CompareRegion(const std::string& name, const SmoothImage& a, const SmoothImage& b,
                               const PixelRegion& region, int searchRadius, int tile) {
  const Errors aligned = RegionErrors(a, b, region, tile);
  RegionComparison result{name, aligned.mean, aligned.worstTile, aligned.worstTileX, aligned.worstTileY, 0,
                          0,    aligned.mean};
  result.bestError = ShiftedMean(a, b, region, 0, 0);
  for (int dy = -searchRadius; dy <= searchRadius; ++dy)
    for (int dx = -searchRadius; dx <= searchRadius; ++dx) {
      const double error = ShiftedMean(a, b, region, dx, dy);
      if (error < result.bestError) {
        result.bestError = error;
        result.bestDx = dx;
        result.bestDy = dy;
      }
    }
  return result;
}

} // namespace

const std::vector<EditorRegion>& EditorControlRegions() {
  static const std::vector<EditorRegion> regions = [] {
    std::vector<EditorRegion> made;
    for (const EditorControlDefinition& control : kEditorControls) {
      const std::string kind = control.kind == EditorControlKind::Knob ? "knob " : "switch ";
      made.push_back({kind + std::to_string(made.size() + 1) + " " + control.name,
                      static_cast<int>(control.x), static_cast<int>(control.y),
                      static_cast<int>(control.Right()), static_cast<int>(control.Bottom())});
    }
    return made;
  }();
  return regions;
}

LayoutComparison CompareLayouts(const RgbaImage& a, const RgbaImage& b, int searchRadius) {
  LayoutComparison result;
  result.sameSize = a.width == b.width && a.height == b.height;
  const double pixelsPerPoint = static_cast<double>(a.width) / kEditorWidth;
  const bool editorShaped =
      a.width > 0 && static_cast<int>(std::lround(kEditorHeight * pixelsPerPoint)) == a.height;
  if (!result.sameSize || !editorShaped)
    return result;
  result.pixelsPerPoint = pixelsPerPoint;

  const int smoothing = std::max(1, static_cast<int>(std::lround(kSmoothingPoints * pixelsPerPoint)));
  const int tile = std::max(1, static_cast<int>(std::lround(kTilePoints * pixelsPerPoint)));
  const SmoothImage smoothA = Smooth(a, smoothing);
  const SmoothImage smoothB = Smooth(b, smoothing);
  PixelRegion background{
      {0, 0, a.width, a.height},
      std::vector<unsigned char>(static_cast<size_t>(a.width) * static_cast<size_t>(a.height), 1)};
  std::vector<PixelRegion> controls;
  for (const EditorRegion& region : EditorControlRegions()) {
    controls.push_back(RectRegion(InPixels(region, pixelsPerPoint), a.width, a.height));
    const PixelRect& r = controls.back().bounds;
    for (int y = r.top; y < r.bottom; ++y)
      std::fill_n(background.mask.begin() + static_cast<std::ptrdiff_t>(y) * a.width + r.left,
                  r.right - r.left, 0);
  }
  result.regions.push_back(CompareRegion("background", smoothA, smoothB, background, searchRadius, tile));
  for (size_t i = 0; i < controls.size(); ++i)
    result.regions.push_back(
        CompareRegion(EditorControlRegions()[i].name, smoothA, smoothB, controls[i], searchRadius, tile));
  return result;
}

bool RegionMatches(const RegionComparison& region, double tolerance) {
  const bool moved =
      (region.bestDx != 0 || region.bestDy != 0) && region.bestError < kMovedErrorRatio * region.meanError;
  return !moved && region.worstTileError <= tolerance;
}

} // namespace orvel::compare
