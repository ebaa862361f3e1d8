// The comparison of two editor pictures that tells a Windows picture from a Linux one: filtering
// differences pass, a moved control or a wrong frame does not.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "TestPaths.h"
#include "tools/layout-compare/LayoutComparison.h"

namespace orvel::compare {
namespace {

// A made-up editor: a smooth background, and in each control's rectangle a dark disc with a
// white pointer at the control's angle, drawn `shift` points to the right.
struct Control {
  double angle = 0.0; // degrees
  double shift = 0.0;
};

// Fills an editor-sized picture, `scale` pixels per point, with the background and then one disc
// per editor region; `controls` is indexed by region, so it needs at least as many entries as
// EditorControlRegions() has.
RgbaImage Picture(int scale, const std::vector<Control>& controls) {
  RgbaImage image{kEditorWidth * scale, kEditorHeight * scale, {}};
  // Four bytes per pixel, RGBA, zero-filled until `put` writes every pixel below.
  image.pixels.resize(static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 4);
  // Writes one grey into R, G and B, clamped to 0..255, with full alpha.
  const auto put = [&](int x, int y, double value) {
    uint8_t* p = &image.pixels[(static_cast<size_t>(y) * static_cast<size_t>(image.width) + x) * 4];
    p[0] = p[1] = p[2] = static_cast<uint8_t>(std::clamp(value, 0.0, 255.0));
    p[3] = 255;
  };
  // The background ranges over 110±30±20, that is 60..160; dividing by `scale` keeps the same
  // pattern in points at either scale.
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x)
      put(x, y, 110.0 + 30.0 * std::sin(x / (9.0 * scale)) + 20.0 * std::cos(y / (7.0 * scale)));
  const std::vector<EditorRegion>& regions = EditorControlRegions();
  for (size_t i = 0; i < regions.size(); ++i) {
    const EditorRegion& r = regions[i];
    // The disc centre is in points; `shift` moves it only along x.
    const double cx = 0.5 * (r.left + r.right) + controls[i].shift;
    const double cy = 0.5 * (r.top + r.bottom);
    // For a 94 by 94 region the radius is 0.4 × 94 = 37.6 points.
    const double radius = 0.4 * std::min(r.right - r.left, r.bottom - r.top);
    const double angle = controls[i].angle * std::numbers::pi / 180.0;
    for (int y = r.top * scale; y < r.bottom * scale; ++y)
      for (int x = r.left * scale; x < r.right * scale; ++x) {
        // Each pixel's centre, turned back into points relative to the disc centre, so both scales
        // draw the same shape.
        const double px = (x + 0.5) / scale - cx;
        const double py = (y + 0.5) / scale - cy;
        if (std::hypot(px, py) > radius)
          continue;
        // Distance from the pointer, a ray from the centre.
        const double along = px * std::cos(angle) + py * std::sin(angle);
        const double across = std::fabs(-px * std::sin(angle) + py * std::cos(angle));
        // Pixels ahead of the centre and within 1.5 points of the ray form a pointer 3 points wide
        // at 240; the rest of the disc is 25.
        put(x, y, along > 0.0 && across < 1.5 ? 240.0 : 25.0);
      }
  }
  return image;
}

std::vector<Control> Defaults() {
  // Every control at -135 degrees, unshifted, one per region.
  return std::vector<Control>(EditorControlRegions().size(), Control{-135.0, 0.0});
}

// What another back end's filtering does to the same drawing: every pixel averaged with its right
// and lower neighbours (a half-pixel blur), and a rounding of one level.
RgbaImage Filtered(const RgbaImage& image) {
  // The last row and column have no right or lower neighbours and keep their values from this
  // copy.
  RgbaImage result = image;
  for (int y = 0; y + 1 < image.height; ++y)
    for (int x = 0; x + 1 < image.width; ++x)
      for (int c = 0; c < 3; ++c) {
        const auto at = [&](int px, int py) {
          return image.pixels[(static_cast<size_t>(py) * static_cast<size_t>(image.width) + px) * 4 + c];
        };
        // For four values of 100, (400 + 3) / 4 = 100, plus one level gives 101; std::min keeps a
        // white pointer at 255.
        const int sum = at(x, y) + at(x + 1, y) + at(x, y + 1) + at(x + 1, y + 1);
        result.pixels[(static_cast<size_t>(y) * static_cast<size_t>(image.width) + x) * 4 + c] =
            static_cast<uint8_t>(std::min(255, (sum + 3) / 4 + 1));
      }
  return result;
}

// Names of regions that RegionMatches rejects at 15.0; an empty list means every region passed.
std::vector<std::string> Mismatches(const LayoutComparison& comparison) {
  std::vector<std::string> names;
  for (const RegionComparison& region : comparison.regions)
    if (!RegionMatches(region, 15.0))
      names.push_back(region.name);
  return names;
}

TEST(LayoutComparison, PassesTheSameLayoutDrawnWithOtherFilteringAtBothScales) {
  for (const int scale : {1, 2}) {
    SCOPED_TRACE(scale);
    const RgbaImage picture = Picture(scale, Defaults());
    const LayoutComparison comparison = CompareLayouts(Filtered(picture), picture, 6);
    ASSERT_TRUE(comparison.sameSize);
    EXPECT_DOUBLE_EQ(comparison.pixelsPerPoint, scale);
    // The background region comes first, then the twelve controls counted below.
    ASSERT_EQ(comparison.regions.size(), 13u);
    EXPECT_EQ(comparison.regions.front().name, "background");
    EXPECT_EQ(Mismatches(comparison), std::vector<std::string>{});
  }
}

// `name` becomes the test's name, `control` indexes both the controls and EditorControlRegions(),
// and `drawn` replaces that one control.
struct FaultCase {
  const char* name;
  size_t control;
  Control drawn;
  int scale;
};

class LayoutFault : public ::testing::TestWithParam<FaultCase> {};

TEST_P(LayoutFault, IsTheOnlyMismatch) {
  const FaultCase& fault = GetParam();
  std::vector<Control> controls = Defaults();
  controls[fault.control] = fault.drawn;
  const RgbaImage expected = Picture(fault.scale, Defaults());
  // Only the actual picture is filtered and carries the fault; the expected one is drawn with the
  // defaults.
  const LayoutComparison comparison = CompareLayouts(Filtered(Picture(fault.scale, controls)), expected, 6);
  EXPECT_EQ(Mismatches(comparison), std::vector<std::string>{EditorControlRegions()[fault.control].name});
}

// One frame is 270 / 60 = 4.5 degrees, so a knob one frame on points at -130.5; the selector's
// next step is at -45, 90 degrees from the default.
INSTANTIATE_TEST_SUITE_P(
    FramesAndMoves, LayoutFault,
    ::testing::Values(FaultCase{"KnobOneFrameOn", 0, {-135.0 + 270.0 / 60.0, 0.0}, 1},
                      FaultCase{"KnobOneFrameOnAtScale2", 0, {-135.0 + 270.0 / 60.0, 0.0}, 2},
                      FaultCase{"SelectorNextStep", 8, {-45.0, 0.0}, 1},
                      FaultCase{"KnobMovedTwoPoints", 4, {-135.0, 2.0}, 1},
                      FaultCase{"SmallKnobMovedThreePointsAtScale2", 5, {-135.0, -3.0}, 2},
                      FaultCase{"SwitchMovedThreePoints", 9, {-135.0, 3.0}, 1}),
    [](const ::testing::TestParamInfo<FaultCase>& c) { return std::string(c.param.name); });

// The rectangles come from the editor's table: each corner plus its bitmap's frame size.
TEST(LayoutComparison, ComparesEachControlOverItsFrame) {
  const std::vector<EditorRegion>& regions = EditorControlRegions();
  ASSERT_EQ(regions.size(), 12u);
  const auto corners = [](const EditorRegion& r) {
    return std::vector<int>{r.left, r.top, r.right, r.bottom};
  };
  EXPECT_EQ(regions[0].name, "knob 1 Low Boost");
  // A frame of 94 by 94 points.
  EXPECT_EQ(corners(regions[0]), (std::vector<int>{244, 27, 338, 121}));
  EXPECT_EQ(regions[6].name, "knob 7 Low Frequency");
  // 84 points wide and 93 tall.
  EXPECT_EQ(corners(regions[6]), (std::vector<int>{315, 170, 399, 263})) << "a frame taller than wide";
  EXPECT_EQ(regions[10].name, "switch 11 Bypass light");
  EXPECT_EQ(regions[11].name, "switch 12 Oversampling");
  EXPECT_EQ(corners(regions[11]), (std::vector<int>{448, 295, 576, 310}));
}

TEST(LayoutComparison, ReportsTheShiftOfAMovedControl) {
  std::vector<Control> controls = Defaults();
  controls[4].shift = 3.0;
  // The comparison's regions list starts with the background, so control 4 is regions[5].
  const LayoutComparison comparison = CompareLayouts(Picture(1, controls), Picture(1, Defaults()), 6);
  const RegionComparison& knob = comparison.regions[5];
  // The control was drawn 3 points right, and the best match moves it back by -3.
  EXPECT_EQ(knob.bestDx, -3);
  EXPECT_EQ(knob.bestDy, 0);
  EXPECT_LT(knob.bestError, knob.meanError);
}

TEST(LayoutComparison, ComparesNoRegionOfPicturesOfOtherSizesOrShapes) {
  const RgbaImage editor = Picture(1, Defaults());
  const RgbaImage larger = Picture(2, Defaults());
  // A scale-1 picture against a scale-2 one differs in size, so no region is compared.
  EXPECT_FALSE(CompareLayouts(editor, larger, 2).sameSize);
  EXPECT_TRUE(CompareLayouts(editor, larger, 2).regions.empty());
  // Two pictures of the same size, 351 by 351, both all zero: they count as the same size yet give
  // no regions.
  RgbaImage square{351, 351, std::vector<uint8_t>(351 * 351 * 4, 0)};
  const LayoutComparison squares = CompareLayouts(square, square, 2);
  EXPECT_TRUE(squares.sameSize);
  EXPECT_TRUE(squares.regions.empty());
  // Two empty pictures give no regions either.
  EXPECT_TRUE(CompareLayouts(RgbaImage{}, RgbaImage{}, 2).regions.empty());
}

TEST(LayoutComparison, ReadsNothingFromAMissingOrBrokenFile) {
  EXPECT_FALSE(ReadPng("/nonexistent/editor.png").has_value());
  // A file that exists but is not a PNG reads as nothing too.
  EXPECT_FALSE(ReadPng(std::string(ORVEL_SOURCE_DIR) + "/CMakeLists.txt").has_value());
  const auto background = ReadPng(std::string(ORVEL_SOURCE_DIR) + "/resources/BG@2X.PNG");
  ASSERT_TRUE(background.has_value());
  // The double-size background is 2050 by 702 pixels, decoded to four bytes per pixel.
  EXPECT_EQ(background->width, 2050);
  EXPECT_EQ(background->height, 702);
  EXPECT_EQ(background->pixels.size(), 2050u * 702u * 4u);
}

} // namespace
} // namespace orvel::compare
