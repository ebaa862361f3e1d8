#pragma once

#include <cstdint>

namespace iplug {

// Editor size in points and its draw scale: the head of the saved state, and what the editor
// delegate remembers while the editor is closed. A zero field means "nothing to apply".
struct EditorGeometry {
  int32_t width = 0;
  int32_t height = 0;
  float scale = 0.0f;
};

} // namespace iplug
