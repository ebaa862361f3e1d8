/*
 * Pixel tests for the Cairo drawing of the test layout. Draw renders a headless editor into an
 * ARGB32 image surface of the window's pixel size and copies it into a Picture. Pose brings an
 * editor into a fixed state, so two editors, or two draws of one editor, can be compared pixel for
 * pixel. The tests cover repeatability, redrawing only the dirty region, switch frames, the
 * bubble's look, saving a PNG and an editor that was never opened.
 */
#include <gtest/gtest.h>

#include <cairo.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "Support.h"
#include "platform/igraphics/IBitmap.h"
#include "platform/igraphics/IBubbleControl.h"
#include "platform/igraphics/IGraphicsCairo.h"

namespace orvel_test {
namespace {

using namespace iplug::igraphics;

// What a window of the editor's pixel size shows after DrawWindow.
struct Picture {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;
  // Pixels are stored row by row without padding, so the index is y * width + x; there is no
  // bounds check.
  std::uint32_t At(int x, int y) const { return pixels[static_cast<std::size_t>(y * width + x)]; }
  friend bool operator==(const Picture&, const Picture&) = default;
};

Picture Draw(IGraphics& g) {
  Picture picture{g.WindowWidth(), g.WindowHeight(), {}};
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, picture.width, picture.height);
  cairo_t* cr = cairo_create(surface);
  g.DrawWindow(cr);
  cairo_destroy(cr);
  // The flush comes before reading the raw data so all drawing has reached the surface memory.
  cairo_surface_flush(surface);
  const unsigned char* data = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  // Rows are copied one at a time because Cairo's stride can be larger than width times four
  // bytes.
  for (int y = 0; y < picture.height; ++y) {
    const auto* row = reinterpret_cast<const std::uint32_t*>(data + y * stride);
    picture.pixels.insert(picture.pixels.end(), row, row + picture.width);
  }
  cairo_surface_destroy(surface);
  return picture;
}

// The same editor state reached in two editors: values set, bubble shown, resizer hovered.
void Pose(IGraphics& g) {
  Pointer pointer{g};
  pointer.Click(170, 20);        // Bypass to 0: both switches show their first frame
  pointer.Wheel(157, 100, 30.f); // Output up 0.3: the bubble shows "7.2 dB"
}

TEST(Drawing, TheSameEditorGivesTheSamePixelsTwice) {
  for (const int dpi : {96, 192}) {
    TestDelegate first(EditorDesign(), TestLayout);
    TestDelegate second(EditorDesign(), TestLayout);
    IGraphics* a = first.OpenHeadless(dpi);
    IGraphics* b = second.OpenHeadless(dpi);
    Pose(*a);
    Pose(*b);
    const Picture pa = Draw(*a);
    // Window pixels scale with DPI: 300 points are 300 pixels at 96 DPI and 600 at 192.
    EXPECT_EQ(pa.width, 300 * dpi / 96);
    EXPECT_EQ(pa, Draw(*b)) << dpi << " DPI";
    EXPECT_EQ(pa, Draw(*a)) << "drawing again with nothing dirty keeps the picture";
  }
}

TEST(Drawing, RedrawingOnlyTheDirtyRegionGivesTheFullPicture) {
  TestDelegate incremental(EditorDesign(), TestLayout);
  IGraphics* g = incremental.OpenHeadless(96);
  // The first full draw clears the dirty state, so the draw after Pose repaints only what Pose
  // changed; it must still match a full draw of a freshly posed editor.
  Draw(*g);
  Pose(*g);
  EXPECT_TRUE(g->WindowNeedsRedraw());
  const Picture partial = Draw(*g);
  EXPECT_FALSE(g->WindowNeedsRedraw());

  TestDelegate fresh(EditorDesign(), TestLayout);
  IGraphics* f = fresh.OpenHeadless(96);
  Pose(*f);
  EXPECT_EQ(partial, Draw(*f));

  // The bubble hidden again: where it was, the background returns.
  Pointer{*g}.Hover(5, 145);
  Pointer{*f}.Hover(5, 145);
  const Picture hidden = Draw(*g);
  // f is made fully dirty so its draw is complete, while g redraws only where the bubble was.
  f->SetAllControlsDirty();
  EXPECT_EQ(hidden, Draw(*f));
}

TEST(Drawing, EachSwitchShowsTheFrameOfItsValueAtEveryScreenScale) {
  const std::uint32_t red = 0xFF8C1414u;
  const std::uint32_t green = 0xFF1EC83Cu;
  for (const int dpi : {96, 192}) {
    TestDelegate delegate(EditorDesign(), TestLayout);
    IGraphics* g = delegate.OpenHeadless(dpi);
    // Points times the whole-number screen scale give the window pixel: 1 at 96 DPI and 2 at 192.
    const int s = g->GetScreenScale();
    EXPECT_EQ(Draw(*g).At(172 * s, 22 * s), green) << "Bypass 1: the second frame";
    Pointer{*g}.Click(172, 22);
    const Picture after = Draw(*g);
    EXPECT_EQ(after.At(172 * s, 22 * s), red);
    EXPECT_EQ(after.At(212 * s, 22 * s), red) << "the twin follows";
  }
}

TEST(Drawing, TheBubbleIsWhiteWithABlackOutlineAndDarkText) {
  TestDelegate delegate(EditorDesign(), TestLayout);
  IGraphics* g = delegate.OpenHeadless(96);
  Pointer{*g}.Wheel(157, 100, 30.f);
  const IRECT r = g->GetBubbleControl()->GetTextArea();
  const Picture picture = Draw(*g);
  EXPECT_EQ(picture.At(static_cast<int>(r.L) + 3, static_cast<int>(r.T) + 3), 0xFFFFFFFFu);
  // The low byte of an ARGB32 pixel is blue; a low value at the midpoint of the top edge marks the
  // dark outline.
  EXPECT_LT(picture.At(static_cast<int>(r.MW()), static_cast<int>(r.T)) & 0xFF, 0x80u) << "the outline";
  int dark = 0;
  // Dark pixels are counted 3 pixels in from each edge, so the outline stays out of the count.
  for (int y = static_cast<int>(r.T) + 3; y < static_cast<int>(r.B) - 3; ++y)
    for (int x = static_cast<int>(r.L) + 3; x < static_cast<int>(r.R) - 3; ++x)
      dark += (picture.At(x, y) & 0xFF) < 0x40;
  EXPECT_GT(dark, 20) << "the text \"7.2 dB\" was drawn";
}

TEST(Drawing, SavesAPictureForAPersonToLookAt) {
  TestDelegate delegate(EditorDesign(), TestLayout);
  IGraphics* g = delegate.OpenHeadless(192);
  Pointer pointer{*g};
  pointer.Click(170, 20);
  pointer.DoubleClick(125, 20); // a text entry over the selector
  pointer.Wheel(157, 100, 30.f);
  ASSERT_NE(g->GetTextEntry(), nullptr);
  ASSERT_FALSE(g->GetBubbleControl()->IsHidden());
  // A folder of this run alone: the test programs of other builds may run at the same time.
  const std::filesystem::path folder =
      std::filesystem::path(::testing::TempDir()) / ("orvel-igraphics-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  const std::string path = (folder / "layout.png").string();
  ASSERT_TRUE(g->SaveHeadlessPng(path.c_str()));
  std::ifstream file(path, std::ios::binary);
  const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(file)),
                                         std::istreambuf_iterator<char>());
  // The folder is removed before the checks, so a failing assertion leaves no file behind.
  std::filesystem::remove_all(folder);
  const std::shared_ptr<const APIBitmap> saved = APIBitmap::DecodePng(bytes.data(), bytes.size(), 1);
  ASSERT_NE(saved, nullptr);
  // The PNG is saved at window pixel size: 300 x 150 points at 192 DPI gives 600 x 300.
  EXPECT_EQ(saved->PixelWidth(), 600);
  EXPECT_EQ(saved->PixelHeight(), 300);
}

TEST(Drawing, AClosedEditorDrawsAndSavesNothing) {
  TestDelegate delegate(EditorDesign(), TestLayout);
  // MakeGraphics alone gives an editor that was never opened: nothing needs a redraw, saving
  // fails, and a null drawing context or a null path must be tolerated.
  const std::unique_ptr<IGraphics> g(MakeGraphics(delegate, 300, 150));
  EXPECT_FALSE(g->WindowNeedsRedraw());
  EXPECT_FALSE(g->SaveHeadlessPng("never.png"));
  g->DrawWindow(nullptr);
  EXPECT_FALSE(g->SaveHeadlessPng(nullptr));
}

} // namespace
} // namespace orvel_test
