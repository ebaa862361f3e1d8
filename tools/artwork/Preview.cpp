/*
 * Builds a preview of the panel by copying the rendered background and laying one frame of each
 * control's rendered strip over it at the control's place, converted from points to pixels.
 * Bitmaps are matched to controls by address.
 */
#include "tools/artwork/Preview.h"

#include "tools/artwork/PanelLayout.h"

#include <algorithm>
#include <iterator>
#include <stdexcept>
#include <string>

namespace orvel::artwork {
namespace {

// The frame (1-based) that each of the editor's controls shows on a new plug-in: "High Bandwidth"
// at 10, "Output" at 0, "Bypass" on ...
constexpr int kNewInstanceFrames[] = {1, 1, 1, 1, 61, 31, 1, 1, 3, 2, 2, 1};
static_assert(std::size(kNewInstanceFrames) == kEditorControls.size());

const RenderedBitmap& find(const std::vector<RenderedBitmap>& rendered, const EditorBitmap& bitmap) {
  // This is a linear search that compares addresses, so `bitmap` must be the very object that a
  // design refers to.
  const auto it = std::find_if(rendered.begin(), rendered.end(),
                               [&bitmap](const RenderedBitmap& r) { return r.design->bitmap == &bitmap; });
  if (it == rendered.end()) {
    throw std::invalid_argument(std::string("no rendered bitmap ") + bitmap.file);
  }
  return *it;
}

} // namespace

RgbaImage composePanel(const std::vector<RenderedBitmap>& rendered, std::optional<int> frame, bool halfSize) {
  RgbaImage panel = find(rendered, kBackgroundBitmap).shown;
  for (std::size_t i = 0; i < kEditorControls.size(); ++i) {
    const EditorControlDefinition& control = kEditorControls[i];
    const RenderedBitmap& bitmap = find(rendered, *control.bitmap);
    // Asking for frame 40 of a 31-frame strip shows frame 31.
    const int shown = std::clamp(frame.value_or(kNewInstanceFrames[i]), 1, bitmap.design->frames());
    const int rows = bitmap.design->framePixelHeight();
    // Frames are stacked downward, so frame n starts (n - 1) frame heights from the top. Positions
    // are scaled at 2 pixels per point and truncated.
    composeOver(panel, bitmap.shown, (shown - 1) * rows, rows, static_cast<int>(control.x * kPixelsPerPoint),
                static_cast<int>(control.y * kPixelsPerPoint));
  }
  return halfSize ? halve(panel) : panel;
}

} // namespace orvel::artwork
