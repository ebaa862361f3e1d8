// `orvel-host editor --png`: the editor drawn headless through the editor object, as pictures.
#include <cairo.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "TestPaths.h"
#include "tools/orvel-host/Cli.h"

#include "tests/e2e/CliRun.h"
#include "tests/support/TestFolder.h"

namespace orvel::host {
namespace {

using Surface = std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)>;

using testing::CliRun;
using testing::RunCommand;

// cairo returns an error surface instead of null when the file cannot be read, so callers check
// cairo_surface_status before touching pixels.
Surface ReadPng(const std::string& path) {
  return Surface(cairo_image_surface_create_from_png(path.c_str()), &cairo_surface_destroy);
}

// Rows are stride bytes apart, which can be more than the width times four. The pixel is read as
// one 32-bit ARGB32 word, with alpha in the top byte, and x and y are not checked against the
// surface size.
uint32_t PixelAt(cairo_surface_t* surface, int x, int y) {
  const unsigned char* row =
      cairo_image_surface_get_data(surface) + y * cairo_image_surface_get_stride(surface);
  return reinterpret_cast<const uint32_t*>(row)[x];
}

// Pixels that differ between two pictures of one size inside a rectangle.
int DifferentPixels(cairo_surface_t* a, cairo_surface_t* b, int left, int top, int width, int height) {
  // The rectangle must lie inside both pictures, and nothing here checks that it does.
  int count = 0;
  for (int y = top; y < top + height; ++y)
    for (int x = left; x < left + width; ++x)
      count += PixelAt(a, x, y) != PixelAt(b, x, y);
  return count;
}

class EditorPicture : public ::testing::Test {
protected:
  void SetUp() override { folder = support::MakeTestFolder("orvel-editor-"); }
  void TearDown() override { std::filesystem::remove_all(folder); }
  std::string PathOf(const std::string& name) const { return (folder / name).string(); }
  // Saves a picture with the extra arguments and decodes it.
  Surface Render(const std::string& name, std::vector<std::string> extra = {}) {
    // Render uses EXPECT rather than ASSERT, so a failed run still returns a surface, in an error
    // state, for the caller's status check.
    std::vector<std::string> arguments{"editor", "--png", PathOf(name), "--module", module};
    arguments.insert(arguments.end(), extra.begin(), extra.end());
    const CliRun run = RunCommand(arguments);
    EXPECT_EQ(run.code, 0) << run.err;
    return ReadPng(PathOf(name));
  }

  std::filesystem::path folder;
  const std::string module = ORVEL_MODULE_PATH;
};

struct SizeCase {
  const char* name;
  std::vector<std::string> arguments;
  int width;
  int height;
};

class EditorPictureSize : public EditorPicture, public ::testing::WithParamInterface<SizeCase> {};

// Each side is the points times the draw scale, truncated, times the screen's whole scale.
TEST_P(EditorPictureSize, IsTheWindowsPixelSize) {
  // The whole screen scale is the dpi divided by 96 and truncated: 96 and 144 dpi both give 1, and
  // 192 dpi gives 2.
  std::vector<std::string> arguments{"editor", "--png", PathOf("editor.png"), "--module", module};
  arguments.insert(arguments.end(), GetParam().arguments.begin(), GetParam().arguments.end());
  const CliRun run = RunCommand(arguments);
  ASSERT_EQ(run.code, 0) << run.err;
  // The whole stdout line is compared, including its newline.
  EXPECT_EQ(run.out, "wrote " + PathOf("editor.png") + " (" + std::to_string(GetParam().width) + " x " +
                         std::to_string(GetParam().height) + " pixels)\n");
  const Surface picture = ReadPng(PathOf("editor.png"));
  ASSERT_EQ(cairo_surface_status(picture.get()), CAIRO_STATUS_SUCCESS);
  EXPECT_EQ(cairo_image_surface_get_width(picture.get()), GetParam().width);
  EXPECT_EQ(cairo_image_surface_get_height(picture.get()), GetParam().height);
  // The background covers the window: its middle is neither empty nor one flat colour.
  const int y = GetParam().height / 2;
  // Counting colour changes between neighbouring pixels of the middle row: more than 10 rules out
  // an empty or single-colour background.
  int changes = 0;
  for (int x = 1; x < GetParam().width; ++x)
    changes += PixelAt(picture.get(), x, y) != PixelAt(picture.get(), x - 1, y);
  EXPECT_GT(changes, 10);
  // The top byte of an ARGB32 pixel is alpha, so zero would mean the middle of the picture is
  // transparent.
  EXPECT_NE(PixelAt(picture.get(), GetParam().width / 2, y) >> 24, 0u) << "opaque";
}

// Default, scale 1 at 96 dpi, and 144 dpi all give 1025 x 351. Scale 5 is limited to 2 and so
// matches 192 dpi at 2050 x 702. Each case's name becomes the name of its test.
INSTANTIATE_TEST_SUITE_P(
    Scales, EditorPictureSize,
    ::testing::Values(SizeCase{"Default", {}, 1025, 351},
                      SizeCase{"ScaleOneAt96Dpi", {"--scale", "1", "--dpi", "96"}, 1025, 351},
                      SizeCase{"ScaleOneAndAHalf", {"--scale", "1.5"}, 1537, 526},
                      SizeCase{"Dpi192", {"--dpi", "192"}, 2050, 702},
                      SizeCase{"Dpi144CountsAsOne", {"--dpi", "144"}, 1025, 351},
                      SizeCase{"ScaleLimitedToTwice", {"--scale", "5"}, 2050, 702}),
    [](const ::testing::TestParamInfo<SizeCase>& test) { return std::string(test.param.name); });

TEST_F(EditorPicture, ASettingMovesOnlyItsKnobsFrame) {
  const Surface standard = Render("standard.png");
  const Surface boosted = Render("boosted.png", {"--set", "Low Boost=10"});
  ASSERT_EQ(cairo_surface_status(standard.get()), CAIRO_STATUS_SUCCESS);
  ASSERT_EQ(cairo_surface_status(boosted.get()), CAIRO_STATUS_SUCCESS);
  // The two 94 x 94 rectangles are the frames of the first two top knobs at scale 1. Low Boost
  // turns only the first, and the 1025 x 221 area from y 130 to the bottom stays unchanged.
  EXPECT_GT(DifferentPixels(standard.get(), boosted.get(), 244, 27, 94, 94), 100)
      << "knob 1: its pointer turned";
  EXPECT_EQ(DifferentPixels(standard.get(), boosted.get(), 375, 27, 94, 94), 0) << "knob 2";
  EXPECT_EQ(DifferentPixels(standard.get(), boosted.get(), 0, 130, 1025, 221), 0) << "below the top knobs";
}

TEST_F(EditorPicture, SavesTheSamePictureEachTime) {
  const Surface first = Render("first.png", {"--scale", "1.5"});
  const Surface second = Render("second.png", {"--scale", "1.5"});
  ASSERT_EQ(cairo_surface_status(second.get()), CAIRO_STATUS_SUCCESS);
  // The whole 1537 x 526 picture must match pixel for pixel between two runs.
  EXPECT_EQ(DifferentPixels(first.get(), second.get(), 0, 0, 1537, 526), 0);
}

TEST_F(EditorPicture, RefusesWhatCannotBeDone) {
  struct Case {
    std::vector<std::string> arguments;
    int code;
    std::string says;
  };
  // Usage errors exit with 2 and an unwritable picture with 1. Each message is matched as a
  // substring of stderr.
  const std::vector<Case> cases = {
      {{"editor", "--png", PathOf("no-such-folder/editor.png")}, 1, "cannot write the picture to"},
      {{"editor"}, 2, "editor needs --png FILE or --window"},
      {{"editor", "--png", PathOf("e.png"), "--window"}, 2, "excludes --window"},
      {{"editor", "--window", "--scale", "2"}, 2, "--scale requires --png"},
      {{"editor", "--png", PathOf("e.png"), "--scale", "0"}, 2, "--scale: takes a number above 0, not \"0\""},
      {{"editor", "--png", PathOf("e.png"), "--scale", "nan"}, 2, "--scale: takes a number above 0"},
      {{"editor", "--png", PathOf("e.png"), "--scale", "abc"},
       2,
       "--scale: takes a number above 0, not \"abc\""},
      {{"editor", "--png", PathOf("e.png"), "--dpi", "-5"}, 2, "--dpi"},
      {{"editor", "--window", "--seconds", "nan"}, 2, "--seconds: takes a number of seconds above 0"},
      {{"editor", "--png", PathOf("e.png"), "--seconds", "3"}, 2, "--seconds requires --window"},
      {{"editor", "--png", PathOf("e.png"), "--set", "Low Bost=3"}, 2, "did you mean \"Low Boost\""},
  };
  // Each case is taken by copy so that the module arguments can be appended to it.
  for (Case c : cases) {
    c.arguments.insert(c.arguments.end(), {"--module", module});
    SCOPED_TRACE(c.says);
    const CliRun run = RunCommand(c.arguments);
    EXPECT_EQ(run.code, c.code) << run.err;
    EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
    EXPECT_EQ(run.out, "");
    // No refused run may leave e.png behind, and that is the path the option errors use.
    EXPECT_FALSE(std::filesystem::exists(PathOf("e.png")));
  }
}

// The editor limits what it is given; the host says so, as --set does for a parameter.
TEST_F(EditorPicture, ScaleAndDpiOutsideTheEditorsRangeAreLimitedWithAWarning) {
  // 3 and 500 are clamped to the editor's ranges of 0.5 .. 2 and 96 .. 384. Each clamp gives a
  // warning on stderr, yet the exit code is 0.
  const CliRun run = RunCommand(
      {"editor", "--png", PathOf("big.png"), "--scale", "3", "--dpi", "500", "--json", "--module", module});
  ASSERT_EQ(run.code, 0) << run.err;
  EXPECT_NE(run.err.find("warning: --scale 3 is outside 0.5 .. 2; limited to 2"), std::string::npos)
      << run.err;
  EXPECT_NE(run.err.find("warning: --dpi 500 is outside 96 .. 384; limited to 384"), std::string::npos)
      << run.err;
  // The same picture asked for within range gives no warnings, so equal JSON widths show that the
  // clamped run used the limits.
  const CliRun same = RunCommand({"editor", "--png", PathOf("limited.png"), "--scale", "2", "--dpi", "384",
                                  "--json", "--module", module});
  ASSERT_EQ(same.code, 0) << same.err;
  EXPECT_EQ(same.err, "");
  EXPECT_EQ(nlohmann::json::parse(run.out)["width"], nlohmann::json::parse(same.out)["width"]);
}

} // namespace
} // namespace orvel::host
