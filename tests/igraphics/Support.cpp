/*
 * Shared helpers for the igraphics tests. TestDelegate defines four parameters, builds its
 * IGraphics and layout through counting callbacks, and records host notifications, resize reports
 * and parameter changes as text or pairs. TestLayout first makes sure the generated PNG bitmaps
 * are registered as resources of the test program, then attaches the background, resizer, bubble,
 * font and five bitmap controls. MakePng encodes a pixel function to PNG bytes. Pointer converts
 * point coordinates to window pixels and feeds them to the IGraphics mouse entry points. Key and
 * Typed build key presses.
 */
#include "Support.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include <stb/stb_image_write.h>

#include "platform/igraphics/IBitmapControls.h"
#include "platform/igraphics/IBubbleControl.h"
#include "platform/igraphics/IGraphicsCairo.h"
#include "platform/igraphics/ModuleHandle.h"
#include "platform/igraphics/ResourceTable.h"
#include "platform/iplug/IParam.h"

namespace orvel_test {

using namespace iplug::igraphics;

namespace {

// Packs an opaque colour as 0xAARRGGBB with alpha set to 0xFF. MakePng splits this layout back
// into bytes.
std::uint32_t Rgb(int r, int g, int b) {
  return 0xFF000000u | (static_cast<std::uint32_t>(r) << 16) | (static_cast<std::uint32_t>(g) << 8) |
         static_cast<std::uint32_t>(b);
}

// A strip of n square frames of side `side` pixels: a grey disc on transparency with a dark
// pointer at the frame's angle, so every frame looks different.
std::vector<unsigned char> KnobStrip(int side, int n) {
  // The frames are stacked vertically, so the image is `side` wide and side*n tall, and y/side
  // gives the frame index.
  return MakePng(side, side * n, [side, n](int x, int y) -> std::uint32_t {
    const int frame = y / side;
    const double cx = side / 2.0;
    const double dx = x + 0.5 - cx;
    const double dy = (y % side) + 0.5 - cx;
    const double r = std::sqrt(dx * dx + dy * dy);
    // Pixels outside a radius of 0.45*side return 0, which has zero alpha and so is transparent.
    if (r > 0.45 * side)
      return 0;
    // The pointer angle runs from -2.4 to +2.4 radians across the frames; for 5 frames, frame 2
    // gets -2.4+4.8*2/4=0. With a single frame the divisor is 1, which avoids dividing by zero.
    const double angle = -2.4 + 4.8 * frame / (n > 1 ? n - 1 : 1);
    // Rotates the pixel offset by the frame angle. At angle 0, `along` is -dy, so the pointer runs
    // upward from the centre in a band 10% of `side` wide.
    const double along = dx * std::sin(angle) - dy * std::cos(angle);
    const double across = dx * std::cos(angle) + dy * std::sin(angle);
    if (along > 0 && std::fabs(across) < 0.05 * side)
      return Rgb(20, 20, 20);
    // The multiplication happens before %, so red is 150+(20*frame)%100: 150, 170, 190, 210, 230
    // for frames 0 to 4.
    return Rgb(150 + 20 * frame % 100, 150, 160);
  });
}

// Owns the encoded PNGs and registers them as resources of this module. The byte vectors are
// declared before `entries` and `registration`, so the pointers those take are already valid when
// they are built. The names follow the quoted upper-case @2x form that the embedded files use.
struct TestBitmaps {
  std::vector<unsigned char> background = MakePng(600, 300, [](int x, int y) {
    return Rgb(40 + x * 120 / 600, 60 + y * 100 / 300, 90 + ((x / 20 + y / 20) % 2) * 30);
  });
  std::vector<unsigned char> knob = KnobStrip(188, 5);
  std::vector<unsigned char> selector = KnobStrip(60, 4);
  // Two 48 x 48 frames, red on top and green below, one for each switch state.
  std::vector<unsigned char> toggle =
      MakePng(48, 96, [](int, int y) { return y < 48 ? Rgb(140, 20, 20) : Rgb(30, 200, 60); });
  ResourceEntry entries[4] = {
      {"PNG", "\"BG@2X.PNG\"", kResourceLanguage, background.data(), background.size()},
      {"PNG", "\"KNOB@2X.PNG\"", kResourceLanguage, knob.data(), knob.size()},
      {"PNG", "\"SELECT@2X.PNG\"", kResourceLanguage, selector.data(), selector.size()},
      {"PNG", "\"SWITCH@2X.PNG\"", kResourceLanguage, toggle.data(), toggle.size()},
  };
  ResourceTableRegistration registration{ThisModuleHandle(), entries, 4};
};

// The layout's bitmaps are resources of the test program, as the plug-in's are of its module.
const TestBitmaps& Bitmaps() {
  // Built and registered once, on first use, and kept alive until the program exits, so the
  // entries' pointers stay valid.
  static const TestBitmaps bitmaps;
  return bitmaps;
}

} // namespace

TestDelegate::TestDelegate(EditorDesign design, std::function<void(IGraphics*)> layout)
    : IGEditorDelegate(kNTestParams) {
  // InitInt on Freq with 0..3 gives the four values that the four display texts name.
  GetParam(kGain)->InitDouble("Gain", 0.0, 0.0, 10.0, 0.1);
  GetParam(kFreq)->InitInt("Freq", 0, 0, 3);
  GetParam(kFreq)->SetDisplayText(0, "20Hz");
  GetParam(kFreq)->SetDisplayText(1, "30Hz");
  GetParam(kFreq)->SetDisplayText(2, "60Hz");
  GetParam(kFreq)->SetDisplayText(3, "100Hz");
  GetParam(kBypass)->InitInt("Bypass", 1, 0, 1);
  GetParam(kOutput)->InitDouble("Output", 0.0, -12.0, 12.0, 0.1, "dB");
  SetEditorSize(design.width, design.height);
  SetEditorSizeLimits(design.minWidth, design.maxWidth, design.minHeight, design.maxHeight);
  // `design` is captured by value, so each new graphics uses the constructor's size with 60 fps
  // and draw scale 1. graphicsMade counts how many were made.
  mMakeGraphicsFunc = [this, design] {
    ++graphicsMade;
    return MakeGraphics(*this, design.width, design.height, 60, 1.f);
  };
  // layouts counts every layout run, including runs where no layout function was given.
  mLayoutFunc = [this, layout = std::move(layout)](IGraphics* g) {
    ++layouts;
    if (layout)
      layout(g);
  };
}

void TestDelegate::BeginInformHostOfParamChange(int paramIdx) {
  host.push_back("begin " + std::to_string(paramIdx));
}

void TestDelegate::InformHostOfParamChange(int paramIdx, double normalizedValue) {
  char text[64];
  // For example, parameter 0 at half range gives "set 0 0.500".
  std::snprintf(text, sizeof text, "set %d %.3f", paramIdx, normalizedValue);
  host.emplace_back(text);
}

void TestDelegate::EndInformHostOfParamChange(int paramIdx) {
  host.push_back("end " + std::to_string(paramIdx));
}

void TestLayout(IGraphics* g) {
  // Registers the bitmaps before the background and LoadBitmap calls below look them up by name.
  Bitmaps();
  g->AttachCornerResizer(EUIResizerMode::Scale, false, IColor(10, 0, 0, 0), COLOR_BLACK, COLOR_BLACK, 20.f);
  g->AttachBackground("BG.png");
  g->EnableMouseOver(true);
  g->EnableMultiTouch(g->PlatformSupportsMultiTouch());
  g->AttachBubbleControl(IText("Roboto-Regular", 14.f, COLOR_BLACK, COLOR_WHITE, COLOR_BLACK, 0.f,
                               EAlign::Center, EVAlign::Middle));
  g->LoadFont("Roboto-Regular", kRobotoPath);
  // The frame counts match the strips: the 5-frame knob strip, the 4-frame selector strip and the
  // 2-frame switch. The lower-case names without @2x find the stored @2x resources.
  const IBitmap knob = g->LoadBitmap("KNOB.png", 5, false, 0);
  const IBitmap selector = g->LoadBitmap("SELECT.png", 4, false, 0);
  const IBitmap toggle = g->LoadBitmap("SWITCH.png", 2, false, 0);
  g->AttachControl(new IBKnobControl(10.f, 40.f, knob, kGain, EDirection::Vertical, 4.0), kNoTag, "")
      ->SetActionFunction(ShowBubbleControlActionFunc);
  g->AttachControl(new IBKnobControl(110.f, 5.f, selector, kFreq, EDirection::Vertical, 2.0), kNoTag, "")
      ->SetActionFunction(ShowBubbleControlActionFunc);
  // Two switches share kBypass, so a change made through one shows in the other.
  g->AttachControl(new IBSwitchControl(160.f, 10.f, toggle, kBypass), kNoTag, "");
  g->AttachControl(new IBSwitchControl(200.f, 10.f, toggle, kBypass), kNoTag, "");
  g->AttachControl(new IBKnobControl(110.f, 50.f, knob, kOutput, EDirection::Vertical, 4.0), kNoTag, "")
      ->SetActionFunction(ShowBubbleControlActionFunc);
}

std::vector<unsigned char> MakePng(int w, int h, const std::function<std::uint32_t(int, int)>& pixel) {
  // The size is computed in size_t so that w*h*4 cannot overflow int.
  std::vector<unsigned char> rgba(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const std::uint32_t p = pixel(x, y);
      unsigned char* out =
          &rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)) *
                4];
      // Reorders 0xAARRGGBB into the R, G, B, A byte order of a 4-component image.
      out[0] = static_cast<unsigned char>(p >> 16);
      out[1] = static_cast<unsigned char>(p >> 8);
      out[2] = static_cast<unsigned char>(p);
      out[3] = static_cast<unsigned char>(p >> 24);
    }
  std::vector<unsigned char> png;
  // The writer may call the callback more than once; each call appends its piece to `png`. The row
  // stride is w*4 bytes.
  stbi_write_png_to_func(
      [](void* context, void* data, int size) {
        auto* bytes = static_cast<std::vector<unsigned char>*>(context);
        bytes->insert(bytes->end(), static_cast<unsigned char*>(data),
                      static_cast<unsigned char*>(data) + size);
      },
      &png, w, h, 4, rgba.data(), w * 4);
  return png;
}

void Pointer::Down(float x, float y, IMouseMod mod) {
  // Forces the left button on, so callers may pass a modifier without it.
  mod.L = true;
  g.OnWindowMouseDown(Px(x), Px(y), mod);
}

void Pointer::Up(float x, float y, IMouseMod mod) {
  mod.L = true;
  g.OnWindowMouseUp(Px(x), Px(y), mod);
}

void Pointer::Move(float x0, float y0, float x1, float y1, IMouseMod mod) {
  mod.L = true;
  // Uses as many steps as the longer axis distance, rounded up, so no step moves more than one
  // point. For example, 0,0 to 2.5,1 takes 3 steps of about 0.83 by 0.33. Equal endpoints send no
  // drag.
  const int steps = static_cast<int>(std::ceil(std::max(std::fabs(x1 - x0), std::fabs(y1 - y0))));
  float px = x0;
  float py = y0;
  for (int i = 1; i <= steps; ++i) {
    const float nx = x0 + (x1 - x0) * static_cast<float>(i) / static_cast<float>(steps);
    const float ny = y0 + (y1 - y0) * static_cast<float>(i) / static_cast<float>(steps);
    // Deltas are taken between successive points and converted to pixels, the same way the
    // positions are.
    g.OnWindowMouseDrag(Px(nx), Px(ny), Px(nx - px), Px(ny - py), mod);
    px = nx;
    py = ny;
  }
}

void Pointer::Click(float x, float y, IMouseMod mod) {
  Down(x, y, mod);
  Up(x, y, mod);
}

// Sends the sequence a real double click produces: a full click, then a second press with its
// double-click event before the release. Only the double-click event gets the local modifier; Down
// and Up set L themselves.
void Pointer::DoubleClick(float x, float y) {
  IMouseMod mod;
  mod.L = true;
  Click(x, y);
  Down(x, y);
  g.OnWindowMouseDblClick(Px(x), Px(y), mod);
  Up(x, y);
}

void Pointer::Hover(float x, float y) {
  // Hovering never reports a button, whatever the caller's state.
  g.OnWindowMouseOver(Px(x), Px(y), IMouseMod());
}

void Pointer::Wheel(float x, float y, float delta, IMouseMod mod) {
  // Note that the wheel callback takes the modifier before the delta.
  g.OnWindowMouseWheel(Px(x), Px(y), mod, delta);
}

IKeyPress Key(EVirtualKey vk) {
  IKeyPress key;
  key.vk = vk;
  return key;
}

IKeyPress Typed(const char* text) {
  IKeyPress key;
  // Copies the text with %s, so a string longer than the utf8 buffer is cut short and still ends
  // in a terminator.
  std::snprintf(key.utf8, sizeof key.utf8, "%s", text);
  return key;
}

} // namespace orvel_test
