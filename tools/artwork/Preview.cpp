#include "tools/artwork/Preview.h"

#include "tools/artwork/PanelLayout.h"

#include <algorithm>
#include <stdexcept>
#include <string_view>

namespace orvel::artwork {
namespace {

struct PanelControl {
  std::string_view bitmap;
  const Placement& placement;
  int newInstanceFrame; // what the defaults show: "High Bandwidth" 10, "Output" 0, "Bypass" on ...
};

const PanelControl kControls[] = {
    {"KNOB@2X.PNG", kLowBoost, 1},    {"KNOB@2X.PNG", kLowAtten, 1},    {"KNOB@2X.PNG", kHighBoost, 1},
    {"KNOB@2X.PNG", kHighAtten, 1},   {"KNOB@2X.PNG", kBandwidth, 61},  {"SCREW@2X.PNG", kOutput, 31},
    {"LF@2X.PNG", kLowFrequency, 1},  {"HF@2X.PNG", kHighFrequency, 1}, {"HA@2X.PNG", kAttenFrequency, 3},
    {"SWD@2X.PNG", kEngageSwitch, 2}, {"LIGHT@2X.PNG", kEngageLamp, 2}, {"OVER@2X.PNG", kOversampling, 1},
};

const RenderedBitmap& find(const std::vector<RenderedBitmap>& rendered, std::string_view file) {
  const auto it = std::find_if(rendered.begin(), rendered.end(),
                               [file](const RenderedBitmap& r) { return r.design->file == file; });
  if (it == rendered.end()) {
    throw std::invalid_argument("no rendered bitmap " + std::string(file));
  }
  return *it;
}

} // namespace

RgbaImage composePanel(const std::vector<RenderedBitmap>& rendered, std::optional<int> frame, bool halfSize) {
  RgbaImage panel = find(rendered, "BG@2X.PNG").shown;
  for (const PanelControl& control : kControls) {
    const RenderedBitmap& bitmap = find(rendered, control.bitmap);
    const int frames = bitmap.design->frames;
    const int shown = std::clamp(frame.value_or(control.newInstanceFrame), 1, frames);
    const int rows = bitmap.design->framePixelHeight();
    composeOver(panel, bitmap.shown, (shown - 1) * rows, rows,
                static_cast<int>(control.placement.origin.x * kPixelsPerPoint),
                static_cast<int>(control.placement.origin.y * kPixelsPerPoint));
  }
  return halfSize ? halve(panel) : panel;
}

} // namespace orvel::artwork
