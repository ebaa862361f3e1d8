// The editor's committed bitmaps: the sizes, storage and frames the editor loads them by, and that
// tools/artwork still draws these pictures.
#include <stb_image.h>
#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "TestPaths.h"
#include "editor/EditorControls.h"
#include "tests/artwork/ArtworkFiles.h"

namespace {

constexpr std::uint8_t kPalette = 3;
constexpr std::uint8_t kRgba = 6;

// A committed bitmap: its file, its size and frames as the editor's table gives them, and its storage.
struct Bitmap {
  const char* file;
  const EditorBitmap* editor;
  std::uint8_t colourType;

  int width() const { return 2 * editor->frameWidth; }
  int frameRows() const { return 2 * editor->frameHeight; }
  int frames() const { return editor->frames; }
  int height() const { return frameRows() * frames(); }
  // Drawn over the background, so it must leave the panel visible around it.
  bool control() const { return editor != &kBackgroundBitmap; }
};

void PrintTo(const Bitmap& b, std::ostream* os) {
  *os << b.file;
}

const Bitmap kBitmaps[] = {
    {"BG@2X.PNG", &kBackgroundBitmap, kPalette},    {"KNOB@2X.PNG", &kKnobBitmap, kPalette},
    {"SCREW@2X.PNG", &kScrewBitmap, kPalette},      {"LF@2X.PNG", &kLowFrequencyBitmap, kPalette},
    {"HF@2X.PNG", &kHighFrequencyBitmap, kPalette}, {"HA@2X.PNG", &kAttenFrequencyBitmap, kPalette},
    {"SWD@2X.PNG", &kEngageSwitchBitmap, kPalette}, {"LIGHT@2X.PNG", &kEngageLampBitmap, kPalette},
    {"OVER@2X.PNG", &kOversamplingBitmap, kRgba},
};

const std::filesystem::path kResources = std::filesystem::path(ORVEL_SOURCE_DIR) / "resources";

using orvel::artwork::testing::readBytes;

std::uint32_t bigEndian(const std::vector<std::uint8_t>& bytes, std::size_t at) {
  return (std::uint32_t{bytes[at]} << 24) | (std::uint32_t{bytes[at + 1]} << 16) |
         (std::uint32_t{bytes[at + 2]} << 8) | bytes[at + 3];
}

// The chunk types of a PNG in file order; empty when the signature or a chunk length is wrong.
std::vector<std::string> chunkTypes(const std::vector<std::uint8_t>& png) {
  const std::uint8_t signature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (png.size() < 8 || !std::equal(std::begin(signature), std::end(signature), png.begin())) {
    return {};
  }
  std::vector<std::string> types;
  for (std::size_t at = 8; at + 12 <= png.size();) {
    const std::size_t length = bigEndian(png, at);
    if (at + 12 + length > png.size()) {
      return {};
    }
    types.emplace_back(png.begin() + static_cast<std::ptrdiff_t>(at + 4),
                       png.begin() + static_cast<std::ptrdiff_t>(at + 8));
    at += 12 + length;
  }
  return types;
}

struct Decoded {
  int width = 0, height = 0;
  std::unique_ptr<stbi_uc, decltype(&stbi_image_free)> rgba{nullptr, stbi_image_free};
  const stbi_uc* pixel(int x, int y) const {
    return rgba.get() + 4 * (static_cast<std::size_t>(y) * width + x);
  }
};

Decoded decode(const std::vector<std::uint8_t>& png) {
  Decoded d;
  int channels = 0;
  d.rgba.reset(
      stbi_load_from_memory(png.data(), static_cast<int>(png.size()), &d.width, &d.height, &channels, 4));
  return d;
}

// How far two frames are apart, in premultiplied levels (0 to 255), so that what a fully clear pixel
// stores does not count.
struct FrameDifference {
  double meanLevels = 0.0;   // mean absolute difference over all channels
  double changedShare = 0.0; // share of pixels with a channel more than kChangedLevels apart
};

constexpr int kChangedLevels = 32;

FrameDifference differenceOf(const Decoded& a, int aTop, const Decoded& b, int bTop, int width, int rows) {
  const auto premultiplied = [](const stbi_uc* p, int c) { return c == 3 ? p[3] : p[c] * p[3] / 255.0; };
  double sum = 0.0;
  long changed = 0;
  for (int y = 0; y < rows; ++y) {
    for (int x = 0; x < width; ++x) {
      const stbi_uc* pa = a.pixel(x, aTop + y);
      const stbi_uc* pb = b.pixel(x, bTop + y);
      double worst = 0.0;
      for (int c = 0; c < 4; ++c) {
        const double difference = std::abs(premultiplied(pa, c) - premultiplied(pb, c));
        sum += difference;
        worst = std::max(worst, difference);
      }
      changed += worst > kChangedLevels;
    }
  }
  const double pixels = static_cast<double>(width) * rows;
  return {sum / (4.0 * pixels), static_cast<double>(changed) / pixels};
}

// Whether a redrawn frame shows the committed picture. Another release of Cairo, pixman or FreeType
// shades edges a little differently, and the palette fitted to them moves: noise of 6 levels on a
// fifth of the pixels moves the mean by up to 1.2 levels and changes 0.02% of the pixels by more than
// kChangedLevels. A changed drawing changes a patch by far more: a knob's pointer one frame on (the
// smallest step of any bitmap) changes 1.9%. Every pair of neighbouring committed frames must fail
// this, which keeps the bounds honest.
bool showsTheSamePicture(const FrameDifference& d) {
  return d.meanLevels <= 3.0 && d.changedShare <= 0.002;
}

std::ostream& operator<<(std::ostream& os, const FrameDifference& d) {
  return os << "mean " << d.meanLevels << " levels, " << 100.0 * d.changedShare << "% of pixels changed";
}

class CommittedBitmap : public ::testing::TestWithParam<Bitmap> {
protected:
  void SetUp() override {
    png = readBytes(kResources / GetParam().file);
    ASSERT_FALSE(png.empty()) << GetParam().file << " is missing";
  }
  std::vector<std::uint8_t> png;
};

TEST_P(CommittedBitmap, HeaderGivesTheSizeAndStorageTheEditorExpects) {
  const Bitmap& b = GetParam();
  const std::vector<std::string> types = chunkTypes(png);
  ASSERT_FALSE(types.empty()) << "not a well-formed PNG";
  ASSERT_EQ(types.front(), "IHDR");
  EXPECT_EQ(types.back(), "IEND");
  EXPECT_EQ(bigEndian(png, 16), static_cast<std::uint32_t>(b.width()));
  EXPECT_EQ(bigEndian(png, 20), static_cast<std::uint32_t>(b.height()));
  EXPECT_EQ(png[24], 8) << "bit depth";
  EXPECT_EQ(png[25], b.colourType) << "colour type";
  const bool hasPalette = std::find(types.begin(), types.end(), "PLTE") != types.end();
  EXPECT_EQ(hasPalette, b.colourType == kPalette);
}

TEST_P(CommittedBitmap, DecodesToFramesThatEachShowSomethingNew) {
  const Bitmap& b = GetParam();
  const Decoded d = decode(png);
  ASSERT_TRUE(d.rgba) << stbi_failure_reason();
  ASSERT_EQ(d.width, b.width());
  ASSERT_EQ(d.height, b.height());
  const int rows = b.frameRows();
  for (int f = 1; f < b.frames(); ++f) {
    const FrameDifference step = differenceOf(d, f * rows, d, (f - 1) * rows, b.width(), rows);
    EXPECT_FALSE(showsTheSamePicture(step)) << "frame " << f + 1 << " passes for frame " << f << ": " << step;
  }
}

// The background is opaque; a control leaves its frame's corners clear so the panel shows around it.
TEST_P(CommittedBitmap, CoversTheEditorOrLeavesItsCornersClear) {
  const Bitmap& b = GetParam();
  const Decoded d = decode(png);
  ASSERT_TRUE(d.rgba);
  const int rows = b.frameRows();
  if (!b.control()) {
    for (int y = 0; y < d.height; ++y) {
      for (int x = 0; x < d.width; ++x) {
        ASSERT_EQ(d.pixel(x, y)[3], 255) << "at " << x << ", " << y;
      }
    }
    return;
  }
  for (int f = 0; f < b.frames(); ++f) {
    for (const auto& [x, y] :
         {std::pair{0, 0}, {b.width() - 1, 0}, {0, rows - 1}, {b.width() - 1, rows - 1}}) {
      EXPECT_EQ(d.pixel(x, f * rows + y)[3], 0) << "frame " << f + 1 << " corner " << x << ", " << y;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Resources, CommittedBitmap, ::testing::ValuesIn(kBitmaps),
                         [](const ::testing::TestParamInfo<Bitmap>& param) {
                           const std::string file = param.param.file;
                           return file.substr(0, file.find('@'));
                         });

// Frame 2 of the lamp says "engaged": it must read as lit, not merely differ.
TEST(EngageLamp, SecondFrameGlowsRed) {
  const Decoded d = decode(readBytes(kResources / "LIGHT@2X.PNG"));
  ASSERT_TRUE(d.rgba);
  const int rows = d.height / 2;
  double red[2] = {0.0, 0.0};
  for (int f = 0; f < 2; ++f) {
    for (int y = 0; y < rows; ++y) {
      for (int x = 0; x < d.width; ++x) {
        const stbi_uc* p = d.pixel(x, f * rows + y);
        red[f] += p[0] * (p[3] / 255.0);
      }
    }
  }
  EXPECT_GT(red[1], 1.5 * red[0]);
}

#ifdef ORVEL_ARTWORK_PATH
int runArtwork(const std::string& arguments) {
  const int status = std::system(("\"" ORVEL_ARTWORK_PATH "\" " + arguments + " >/dev/null 2>&1").c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class ArtworkProgram : public orvel::artwork::testing::FolderTest {
protected:
  std::string pathOf(const char* name) const { return "\"" + (folder / name).string() + "\""; }
};

TEST_F(ArtworkProgram, RedrawsTheCommittedPictures) {
  ASSERT_EQ(runArtwork("--out " + pathOf("out")), 0);
  std::set<std::string> written;
  for (const auto& entry : std::filesystem::directory_iterator(folder / "out")) {
    written.insert(entry.path().filename().string());
  }
  std::set<std::string> expected;
  for (const Bitmap& b : kBitmaps) {
    SCOPED_TRACE(b.file);
    expected.insert(b.file);
    const std::vector<std::uint8_t> png = readBytes(folder / "out" / b.file);
    ASSERT_FALSE(png.empty());
    EXPECT_EQ(png[25], b.colourType) << "colour type";
    const Decoded redrawn = decode(png);
    const Decoded committed = decode(readBytes(kResources / b.file));
    ASSERT_TRUE(redrawn.rgba && committed.rgba);
    ASSERT_EQ(redrawn.width, b.width());
    ASSERT_EQ(redrawn.height, b.height());
    for (int f = 0; f < b.frames(); ++f) {
      const int top = f * b.frameRows();
      const FrameDifference d = differenceOf(redrawn, top, committed, top, b.width(), b.frameRows());
      EXPECT_TRUE(showsTheSamePicture(d)) << "frame " << f + 1 << ": " << d << "; regenerate resources/";
    }
  }
  EXPECT_EQ(written, expected);
}

TEST_F(ArtworkProgram, PreviewIsTheWholePanelAtOneX) {
  ASSERT_EQ(runArtwork("--preview " + pathOf("panel.png") + " --frame 2"), 0);
  const std::vector<std::uint8_t> png = readBytes(folder / "panel.png");
  const Decoded d = decode(png);
  ASSERT_TRUE(d.rgba);
  EXPECT_EQ(d.width, 1025);
  EXPECT_EQ(d.height, 351);
  EXPECT_EQ(png[25], kRgba);
}

TEST_F(ArtworkProgram, RefusesBadCommandLinesAndWritesNothing) {
  std::filesystem::create_directories(folder / "no-fonts");
  struct Case {
    std::string arguments;
    const char* why;
  };
  const Case cases[] = {
      {"", "nothing to do"},
      {"--preview " + pathOf("p.png") + " --frame 0", "frames count from 1"},
      {"--out " + pathOf("out") + " --frame 3", "--frame needs --preview"},
      {"--out " + pathOf("out") + " --fonts " + pathOf("missing"), "font folder missing"},
      {"--out " + pathOf("out") + " --fonts " + pathOf("no-fonts"), "font files missing"},
      {"--out " + pathOf("out") + " --resolution 3", "unknown option"},
  };
  for (const Case& c : cases) {
    EXPECT_NE(runArtwork(c.arguments), 0) << c.why;
    EXPECT_FALSE(std::filesystem::exists(folder / "out")) << c.why;
    EXPECT_FALSE(std::filesystem::exists(folder / "p.png")) << c.why;
  }
}
#endif

} // namespace
