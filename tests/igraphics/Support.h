#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/igraphics/IGEditorDelegate.h"
#include "platform/igraphics/IGraphics.h"

namespace orvel_test {

inline constexpr const char* kRobotoPath =
    "/usr/share/fonts/truetype/roboto/unhinted/RobotoTTF/Roboto-Regular.ttf";

// The test delegate's parameters.
enum TestParam { kGain = 0, kFreq, kBypass, kOutput, kNTestParams };

struct EditorDesign {
  int width = 300;
  int height = 150;
  int minWidth = 150;
  int maxWidth = 600;
  int minHeight = 75;
  int maxHeight = 300;
};

// The plug-in's editor numbers, for the resize rule.
inline constexpr EditorDesign kPluginEditor{1025, 351, 512, 2050, 175, 702};

// An editor delegate with four parameters (a continuous 0..10, a four-value selector with display
// texts, a 0/1 switch defaulting to 1, and a -12..12 dB one) that records what reaches the host.
class TestDelegate : public iplug::igraphics::IGEditorDelegate {
public:
  explicit TestDelegate(EditorDesign design = EditorDesign(),
                        std::function<void(iplug::igraphics::IGraphics*)> layout = nullptr);

  // "begin i", "set i n" (n with three decimals), "end i", in order.
  std::vector<std::string> host;
  std::vector<std::pair<int, int>> resizesTold;
  std::vector<int> changes;
  int layouts = 0;
  int graphicsMade = 0;
  bool claimPresses = false;

  void OnParamChange(int paramIdx) override { changes.push_back(paramIdx); }
  void EditorResizeFromUI(int w, int h) override { resizesTold.emplace_back(w, h); }
  bool OfferParamPressToHost(int, const iplug::igraphics::IMouseMod&) override { return claimPresses; }

protected:
  void BeginInformHostOfParamChange(int paramIdx) override;
  void InformHostOfParamChange(int paramIdx, double normalizedValue) override;
  void EndInformHostOfParamChange(int paramIdx) override;
};

// The test layout on a 300 x 150 editor: resizer, background "BG.png", mouse-over on, bubble, the
// Roboto font, and five controls (see kLayout... positions), each knob with the bubble action.
void TestLayout(iplug::igraphics::IGraphics* g);
// Control indexes in the list after TestLayout (0 is the background).
enum TestControl { kBackground = 0, kGainKnob, kFreqKnob, kBypassSwitchA, kBypassSwitchB, kOutputKnob };

// PNG bytes of a w x h image whose pixel (x, y) is 0xAARRGGBB.
std::vector<unsigned char> MakePng(int w, int h, const std::function<std::uint32_t(int, int)>& pixel);

// Pointer input in points, sent as window pixels at the editor's current scale.
struct Pointer {
  iplug::igraphics::IGraphics& g;
  float Px(float points) const { return points * g.GetDrawScale() * static_cast<float>(g.GetScreenScale()); }
  void Down(float x, float y, iplug::igraphics::IMouseMod mod = {});
  void Up(float x, float y, iplug::igraphics::IMouseMod mod = {});
  // From (x0, y0) to (x1, y1) with the button held, in moves of at most one point.
  void Move(float x0, float y0, float x1, float y1, iplug::igraphics::IMouseMod mod = {});
  void Click(float x, float y, iplug::igraphics::IMouseMod mod = {});
  // Press, release, press, double click, release.
  void DoubleClick(float x, float y);
  void Hover(float x, float y);
  void Wheel(float x, float y, float delta, iplug::igraphics::IMouseMod mod = {});
};

iplug::igraphics::IKeyPress Key(iplug::igraphics::EVirtualKey vk);
iplug::igraphics::IKeyPress Typed(const char* text);

} // namespace orvel_test
