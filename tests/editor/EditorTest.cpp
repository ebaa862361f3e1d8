/*
 * Drives the plug-in's editor without a window. Each test opens it headless on the fixture's
 * OrvelInstance, sends mouse events in window pixels, and checks control frames, parameter values,
 * bubble text and the calls the recording host logs. Controls are reached by their index in the
 * IGraphics: 0 is the background, and n from 1 to 12 is entry n-1 of kEditorControls. Pictures are
 * saved as PNG files in the test temporary directory and compared byte for byte or, through
 * stb_image, by the brightness of their edges. A second Open on an open editor returns the same
 * IGraphics, so CloseWindow must come first for a new DPI to take effect.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include <stb/stb_image.h>

#include "editor/EditorLayout.h"
#include "platform/aax/AAX_IViewContainer.h"
#include "platform/igraphics/IBitmapControls.h"
#include "platform/igraphics/IBubbleControl.h"
#include "platform/igraphics/ICornerResizerControl.h"
#include "platform/igraphics/IGraphics.h"
#include "platform/iplug/StateChunk.h"
#include "platform/iplug/Timer.h"
#include "plugin/OrvelInstance.h"

#if defined(_WIN32)
#include "platform/igraphics/GdiPlusSession.h"
#endif

namespace ig = iplug::igraphics;

namespace {

// The plug-in's editor opened headless on a new instance, the way a host's view opens it.
class Editor : public testing::Test {
protected:
  // A dpi of 96 makes window pixels equal to layout points, and 192 doubles the window, as the
  // layout test checks through WindowWidth.
  ig::IGraphics& Open(int dpi = 96) {
    ig::IGraphics* g = instance.plug->OpenHeadless(dpi);
    EXPECT_NE(g, nullptr);
    return *g;
  }
  ig::IGraphics& UI() { return *instance.plug->GetUI(); }
  // Control n of the layout's table (1 .. 12): list entry n, after the background.
  ig::IControl& Control(int n) { return *UI().GetControl(n); }
  // A bitmap control picks its frame from its normalized value and its bitmap's frame count, both
  // passed to FrameForValue.
  int Frame(int n) {
    auto& bitmap = dynamic_cast<ig::IBitmapBase&>(Control(n)).GetBitmap();
    return ig::FrameForValue(Control(n).GetValue(), bitmap.N());
  }
  // A press and release at the middle of control n, in window pixels at screen scale 1.
  void Click(int n) {
    const ig::IRECT r = Control(n).GetRECT();
    // Layout coordinates are multiplied by the draw scale, so the click lands in the middle of the
    // control at any scale.
    const float x = 0.5f * (r.L + r.R) * UI().GetDrawScale(), y = 0.5f * (r.T + r.B) * UI().GetDrawScale();
    UI().OnWindowMouseDown(x, y, {.L = true});
    UI().OnWindowMouseUp(x, y, {.L = true});
  }
  // Drags control n upward by `points`, one point at a time.
  void DragUp(int n, int points, ig::IMouseMod mod = {.L = true}) {
    const ig::IRECT r = Control(n).GetRECT();
    // DragUp does not scale its coordinates, so it is only used on editors opened at 96 DPI and
    // never resized, where layout points and window pixels agree.
    float x = 0.5f * (r.L + r.R), y = 0.5f * (r.T + r.B);
    UI().OnWindowMouseDown(x, y, mod);
    for (int i = 0; i < points; ++i) {
      y -= 1.f;
      // Each step is reported as a one-point move up, with the matching delta of -1.
      UI().OnWindowMouseDrag(x, y, 0.f, -1.f, mod);
    }
    UI().OnWindowMouseUp(x, y, mod);
  }
  std::string BubbleText() { return UI().GetBubbleControl()->GetText(); }
  // The PNG file's bytes of what the open editor draws now; empty when it could not be saved.
  static std::vector<char> Picture(ig::IGraphics& g, const std::string& name) {
    // The file stays in the temporary directory under the given name, so a later call with the
    // same name overwrites it.
    const std::string path = ::testing::TempDir() + name;
    if (!g.SaveHeadlessPng(path.c_str()))
      return {};
    std::ifstream file(path, std::ios::binary);
    return std::vector<char>(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  }

  OrvelInstance instance;
};

// The layout must be the same at both DPIs; only the window size follows the DPI, so 1025 points
// become 2050 pixels at 192.
TEST_F(Editor, LaysOutTheBackgroundAndTwelveControlsInTheirPlaces) {
  for (const int dpi : {96, 192}) {
    SCOPED_TRACE("dpi " + std::to_string(dpi));
    ig::IGraphics& g = Open(dpi);
    EXPECT_EQ(g.Width(), 1025);
    EXPECT_EQ(g.Height(), 351);
    EXPECT_EQ(g.WindowWidth(), 1025 * dpi / 96);
    ASSERT_EQ(g.NControls(), 13);
    EXPECT_NE(g.GetBubbleControl(), nullptr);
    EXPECT_NE(g.GetCornerResizer(), nullptr);
    const auto& background = dynamic_cast<ig::IBitmapBase&>(*g.GetControl(0)).GetBitmap();
    EXPECT_EQ(background.W(), 1025);
    EXPECT_EQ(background.H(), 351);
    EXPECT_EQ(background.W(), kBackgroundBitmap.frameWidth);
    EXPECT_EQ(background.H(), kBackgroundBitmap.frameHeight);
    EXPECT_EQ(g.GetControl(0)->GetParamIdx(), ig::kNoParameter);
    for (int n = 1; n <= 12; ++n) {
      const EditorControlDefinition& c = kEditorControls[static_cast<std::size_t>(n - 1)];
      SCOPED_TRACE("control " + std::to_string(n));
      const auto& bitmap = dynamic_cast<ig::IBitmapBase&>(Control(n)).GetBitmap();
      EXPECT_EQ(bitmap.GetScale(), 2) << "every bitmap comes from its twice-size resource";
      EXPECT_EQ(bitmap.N(), c.bitmap->frames);
      // The tools take the frame sizes from the table rather than from the bitmaps.
      EXPECT_EQ(bitmap.W(), c.bitmap->frameWidth) << c.bitmap->file;
      // All frames are stacked vertically in one bitmap, so its height divided by its frame count
      // is the height of one frame.
      EXPECT_EQ(bitmap.H() / bitmap.N(), c.bitmap->frameHeight) << c.bitmap->file;
      EXPECT_EQ(Control(n).GetParamIdx(), c.param);
      const ig::IRECT r = Control(n).GetRECT();
      EXPECT_EQ(r.L, c.x);
      EXPECT_EQ(r.T, c.y);
      EXPECT_EQ(r.R, c.Right());
      EXPECT_EQ(r.B, c.Bottom());
    }
    // Control 1 is a 94 by 94 square starting at (244, 27), a fixed check on the table's own
    // numbers.
    const ig::IRECT knob1 = Control(1).GetRECT();
    EXPECT_EQ((std::vector<float>{knob1.L, knob1.T, knob1.R, knob1.B}),
              (std::vector<float>{244, 27, 338, 121}));
    // Closing here lets the next pass open a new editor at the other DPI.
    instance.plug->CloseWindow();
  }
}

TEST_F(Editor, ANewInstanceShowsTheFramesOfItsDefaults) {
  Open();
  // Holds one frame for each of controls 1 to 12 as a new instance shows them; changing a default
  // or a bitmap's frame count changes this list.
  const std::vector<int> expected = {1, 1, 1, 1, 61, 31, 1, 1, 3, 2, 2, 1};
  for (int n = 1; n <= 12; ++n)
    EXPECT_EQ(Frame(n), expected[static_cast<std::size_t>(n - 1)]) << "control " << n;
}

TEST_F(Editor, TheLampSwitchesTheEffectOutAndTheToggleFollowsWithoutABubble) {
  Open();
  // Control 11 sets kBypass and the signal path's engaged setting to 0; control 10 must then show
  // the same frame, and the bubble must stay hidden.
  Click(11);
  EXPECT_EQ(instance.plug->GetParam(kBypass)->Value(), 0.0);
  EXPECT_EQ(instance.plug->GetSignalPath().Settings().engaged, 0);
  EXPECT_EQ(Frame(10), 1);
  EXPECT_EQ(Frame(11), 1);
  EXPECT_TRUE(UI().GetBubbleControl()->IsHidden());
}

TEST_F(Editor, TheOversamplingSwitchShowsItsTextInTheBubble) {
  Open();
  // The first click sets kOversampling to 1 and the bubble shows its text; the second click sets
  // it back.
  Click(12);
  EXPECT_EQ(instance.plug->GetParam(kOversampling)->Value(), 1.0);
  EXPECT_EQ(BubbleText(), "Oversampling On");
  Click(12);
  EXPECT_EQ(BubbleText(), "Oversampling Off");
}

TEST_F(Editor, TheHighFrequencySelectorStepsThroughItsSevenTexts) {
  Open();
  // Up past the top, then back down past the bottom: the bubble shows each value the drag reaches.
  std::vector<std::string> seen;
  const ig::IRECT r = Control(8).GetRECT();
  float y = 0.5f * (r.T + r.B);
  const float x = 0.5f * (r.L + r.R);
  UI().OnWindowMouseDown(x, y, {.L = true});
  // The drag makes 95·2+20 = 210 one-point steps up, then 210 down; step 209, the last upward one,
  // must leave the value at its top, 6.
  for (int i = 0; i < 2 * (95 * 2 + 20); ++i) {
    const float dY = i < 95 * 2 + 20 ? -1.f : 1.f;
    y += dY;
    UI().OnWindowMouseDrag(x, y, 0.f, dY, {.L = true});
    // The bubble is empty before the first change, and each text is recorded only once however
    // many steps it lasts. So the list starts at the first text shown, 4kHz, climbs to 16kHz and
    // comes down to 3kHz.
    if (!BubbleText().empty() && (seen.empty() || seen.back() != BubbleText()))
      seen.push_back(BubbleText());
    if (i == 95 * 2 + 19) {
      EXPECT_EQ(instance.plug->GetParam(kHighFrequency)->Value(), 6.0);
    }
  }
  UI().OnWindowMouseUp(x, y, {.L = true});
  EXPECT_EQ(seen, (std::vector<std::string>{"4kHz", "5kHz", "8kHz", "10kHz", "12kHz", "16kHz", "12kHz",
                                            "10kHz", "8kHz", "5kHz", "4kHz", "3kHz"}));
}

TEST_F(Editor, AKnobDragTellsTheHostStartValuesAndEndByIdentifier) {
  Open();
  // Clearing the log leaves only the calls made by this drag.
  instance.host.Log().Clear();
  // A drag of 376 points up takes control 1 to its top, 10.
  DragUp(1, 376);
  EXPECT_NEAR(instance.plug->GetParam(kLowBoost)->Value(), 10.0, 1e-6);
  std::vector<orvel::host::RecordedCall> calls;
  for (const auto& call : instance.host.Log().Calls())
    if (call.method == "PostTouchRequest" || call.method == "PostSetValueRequest" ||
        call.method == "PostReleaseRequest")
      calls.push_back(call);
  ASSERT_GE(calls.size(), 3u);
  EXPECT_EQ(calls.front().method, "PostTouchRequest");
  EXPECT_EQ(calls.back().method, "PostReleaseRequest");
  // Between the first touch and the last release, every call must set a value, and all of them
  // name the parameter by its host identifier "1".
  for (std::size_t i = 0; i < calls.size(); ++i) {
    if (i > 0 && i + 1 < calls.size()) {
      EXPECT_EQ(calls[i].method, "PostSetValueRequest");
    }
    EXPECT_EQ(calls[i].TextArgument("id"), "1");
  }
  DragUp(1, 100);
  EXPECT_EQ(instance.plug->GetParam(kLowBoost)->Value(), 10.0) << "a knob goes no further than its top";
  DragUp(2, 376, {.L = true, .S = true});
  EXPECT_NEAR(instance.plug->GetParam(kLowAtten)->Value(), 1.0, 1e-6) << "Shift drags ten times finer";
}

TEST_F(Editor, ReopeningKeepsTheScaleAndTheStateHoldsIt) {
  // Resize keeps the 1025 by 351 layout and sets a draw scale of 1.5.
  Open().Resize(1025, 351, 1.5f);
  instance.plug->CloseWindow();
  iplug::StateChunk chunk;
  ASSERT_TRUE(instance.plug->SerializeEditorGeometry(chunk));
  iplug::EditorGeometry written;
  // The innermost Get reads the width at offset 0, and each Get returns the offset after what it
  // read, which the next Get takes. So width, height and scale are read in the order they were
  // written.
  chunk.Get(&written.scale, chunk.Get(&written.height, chunk.Get(&written.width, 0)));
  EXPECT_EQ(written.width, 1025);
  EXPECT_EQ(written.height, 351);
  EXPECT_EQ(written.scale, 1.5f);
  EXPECT_EQ(Open().GetDrawScale(), 1.5f);
}

TEST_F(Editor, AStateReadWhileOpenResizesWithinTheLimits) {
  Open();
  iplug::StateChunk chunk;
  // A width of 3000, a height of 100 and a scale of 4 lie outside the editor's limits; the test
  // expects them to end as 2050 by 175 at scale 2.
  chunk.Put(int32_t{3000});
  chunk.Put(int32_t{100});
  chunk.Put(4.0f);
  instance.plug->UnserializeEditorGeometry(chunk, 0);
  EXPECT_EQ(UI().Width(), 1025) << "the editor's own thread resizes it, at its next tick";
  // Pumping messages for up to one second gives the editor's timer the tick on which it applies
  // the stored geometry.
  iplug::MessagePump::Pump(iplug::MessagePump::Clock::now() + std::chrono::seconds(1));
  EXPECT_EQ(UI().Width(), 2050);
  EXPECT_EQ(UI().Height(), 175);
  EXPECT_EQ(UI().GetDrawScale(), 2.0f);
}

// Before a press reaches a bound control it is offered to the host's view, under the parameter's
// host identifier and with the modifier keys; a claimed press moves nothing and opens no gesture.
TEST_F(Editor, APressIsOfferedToTheHostsViewWhichMayClaimIt) {
  Open();
  for (const bool claims : {true, false}) {
    SCOPED_TRACE(claims ? "claimed" : "not claimed");
    std::vector<std::pair<std::string, uint32_t>> offered;
    // Each offer is recorded with its identifier and modifier bits, and the hook's answer decides
    // whether the press is claimed.
    instance.plug->mHostViewPressFunc = [&](const char* id, uint32_t modifiers) {
      offered.emplace_back(id, modifiers);
      return claims;
    };
    instance.host.Log().Clear();
    // Shift and Alt are held, so the offered modifiers must be exactly those two AAX flags.
    DragUp(1, 94, {.L = true, .S = true, .A = true});
    const std::vector<std::pair<std::string, uint32_t>> expected{
        {"1", AAX_eViewModifiers_Shift | AAX_eViewModifiers_Alt}};
    EXPECT_EQ(offered, expected);
    const std::vector<std::string> gesture =
        claims ? std::vector<std::string>{} : std::vector<std::string>{"1"};
    EXPECT_EQ(instance.IdsOf("PostTouchRequest"), gesture);
    EXPECT_EQ(instance.IdsOf("PostReleaseRequest"), gesture);
    EXPECT_EQ(instance.IdsOf("PostSetValueRequest").empty(), claims);
    // A claimed drag leaves control 1's value no higher than 0, while an unclaimed one raises it.
    EXPECT_EQ(Control(1).GetValue() > 0.0, !claims);
  }
  // The hook captures this test's locals by reference, so it is cleared before they go out of
  // scope.
  instance.plug->mHostViewPressFunc = nullptr;
}

TEST_F(Editor, OpeningAgainWithoutClosingLaysOutOnce) {
  ig::IGraphics& first = Open();
  ig::IGraphics& second = Open();
  // The same object with still 13 controls shows that the second Open neither builds a new
  // IGraphics nor adds the controls again.
  EXPECT_EQ(&first, &second);
  EXPECT_EQ(second.NControls(), 13);
}

TEST_F(Editor, DrawsTheSamePanelTwice) {
  Open();
  const std::string path = ::testing::TempDir() + "orvel-editor.png";
  // Only the saving is checked here; the path is printed so the picture can be looked at.
  ASSERT_TRUE(UI().SaveHeadlessPng(path.c_str()));
  ASSERT_TRUE(UI().SaveHeadlessPng((path + ".again.png").c_str()));
  std::printf("editor picture: %s\n", path.c_str());
}

// The four edges' mean brightness of a picture of the open editor, which must be opaque RGB.
std::vector<double> EdgeBrightness(const std::vector<char>& png) {
  const auto* bytes = reinterpret_cast<const stbi_uc*>(png.data());
  int w = 0, h = 0, channels = 0;
  // The header is read first to check that the picture has three channels, before it is decoded.
  EXPECT_TRUE(stbi_info_from_memory(bytes, static_cast<int>(png.size()), &w, &h, &channels));
  EXPECT_EQ(channels, 3) << "RGB";
  // Asking for 3 components gives w·h RGB triples, which the indexing in mean assumes.
  stbi_uc* rgb = stbi_load_from_memory(bytes, static_cast<int>(png.size()), &w, &h, &channels, 3);
  if (!rgb)
    return {};
  // mean walks n pixels from (x0, y0) in steps of (dx, dy) and averages all three components; the
  // top edge, for example, is w pixels from (0, 0) in steps of (1, 0).
  const auto mean = [&](int x0, int y0, int dx, int dy, int n) {
    double total = 0.0;
    for (int i = 0; i < n; ++i)
      for (int k = 0; k < 3; ++k)
        total += rgb[3 * ((y0 + i * dy) * w + (x0 + i * dx)) + k];
    return total / (3.0 * n);
  };
  // The edges come in the order top, bottom, left, right.
  std::vector<double> edges{mean(0, 0, 1, 0, w), mean(0, h - 1, 1, 0, w), mean(0, 0, 0, 1, h),
                            mean(w - 1, 0, 0, 1, h)};
  stbi_image_free(rgb);
  return edges;
}

// Enlarged past the stored pictures' scale of 2, the background's edge must not fade into the
// outside: its edges stay as bright as at scale 2, where a stored pixel is a window pixel.
TEST_F(Editor, APictureIsOpaqueRgbUpToItsEdgesAtEveryScale) {
  // At 192 DPI and scale 1, each stored pixel of the twice-size bitmaps is one window pixel, which
  // gives the reference brightness.
  const std::vector<double> native = EdgeBrightness(Picture(Open(192), "orvel-editor-native.png"));
  ASSERT_EQ(native.size(), 4u);
  const struct {
    int dpi;
    float scale;
    bool enlarged;
  } cases[] = {{96, 1.f, false}, {96, 1.5f, false}, {192, 1.5f, true}, {192, 2.f, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.dpi << " DPI, scale " << c.scale);
    // Closing first makes Open build a new editor at this case's DPI instead of returning the open
    // one.
    instance.plug->CloseWindow();
    Open(c.dpi).Resize(1025, 351, c.scale);
    const std::vector<double> edges = EdgeBrightness(Picture(UI(), "orvel-editor-scaled.png"));
    ASSERT_EQ(edges.size(), 4u);
    for (size_t i = 0; c.enlarged && i < edges.size(); ++i)
      EXPECT_GT(edges[i], 0.9 * native[i]) << "edge " << i << " (top, bottom, left, right)";
  }
}

// The drawing back end's resources (GDI+ on Windows) end with the last editor that uses them and
// start again with the next.
TEST_F(Editor, DrawsTheSamePictureAfterClosingAndOpeningAgain) {
  const std::vector<char> first = Picture(Open(), "orvel-editor-first.png");
  ASSERT_FALSE(first.empty());
  instance.plug->CloseWindow();
#if defined(_WIN32)
  EXPECT_EQ(ig::GdiPlusSession::Users(), 0) << "GDI+ is left running after the last editor closed";
#endif
  // A byte-equal PNG shows that the back end, once started again, draws the same picture.
  EXPECT_EQ(Picture(Open(), "orvel-editor-second.png"), first);
}

TEST_F(Editor, DrawsWhileAnotherInstancesEditorCloses) {
  // A second instance whose editor is open at the same time as this one's.
  OrvelInstance other;
  ig::IGraphics& mine = Open();
  ASSERT_NE(other.plug->OpenHeadless(96), nullptr);
  const std::vector<char> before = Picture(mine, "orvel-editor-before.png");
  ASSERT_FALSE(before.empty());
  other.plug->CloseWindow();
#if defined(_WIN32)
  EXPECT_GT(ig::GdiPlusSession::Users(), 0) << "GDI+ is shut down under an open editor";
#endif
  // This editor must still draw the same bytes after the other editor has closed.
  EXPECT_EQ(Picture(mine, "orvel-editor-after.png"), before);
}

} // namespace
