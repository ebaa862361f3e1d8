#pragma once

#include <string>
#include <vector>

#include "editor/EditorControls.h"
#include "tools/layout-compare/PngPicture.h"

namespace orvel::compare {

// A part of the editor in points: left, top, right, bottom.
struct EditorRegion {
  std::string name;
  int left;
  int top;
  int right;
  int bottom;
};

// The editor's twelve controls' rectangles, in the order of the layout, named by kind, number and
// name ("knob 1 Low Boost").
const std::vector<EditorRegion>& EditorControlRegions();

struct RegionComparison {
  std::string name;
  // Mean absolute difference of the channels (0 to 255) of the two pictures smoothed over two
  // points each way, laid on each other: over the whole region, and in its worst tile of 8 by 8 points.
  double meanError = 0.0;
  double worstTileError = 0.0;
  int worstTileX = 0; // the worst tile's top left corner, in pixels
  int worstTileY = 0;
  // The shift of the second picture, in pixels, at which the region matches best, and the error there.
  int bestDx = 0;
  int bestDy = 0;
  double bestError = 0.0;
};

struct LayoutComparison {
  bool sameSize = false;
  double pixelsPerPoint = 0.0;
  // The background (every pixel outside the controls) first, then the controls.
  std::vector<RegionComparison> regions;
};

// Compares two pictures of the editor region by region, trying every shift of up to searchRadius
// pixels each way. Pictures of different sizes, or of a size that is not the editor's times one
// scale, compare no region.
LayoutComparison CompareLayouts(const RgbaImage& a, const RgbaImage& b, int searchRadius);

// Whether a region is where it should be and shows the same thing: no shift matches it much
// better than the pictures as they lie (halving the error), and no tile's error exceeds the
// tolerance.
bool RegionMatches(const RegionComparison& region, double tolerance);

} // namespace orvel::compare
