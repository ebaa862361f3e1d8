#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/igraphics/Resources.h"

namespace iplug::igraphics {

// Target scale 0 (or below) means the screen scale, raised to the next whole number.
int ResolveTargetScale(int targetScale, float screenScale);

// The scales tried for a resolved target: the target, then 3, 2 and 1, each unless it is the target.
std::vector<int> BitmapScaleSearchOrder(int targetScale);

// The name of a file at a scale: the name itself at scale 1, else base name, "@<scale>x" and
// extension ("KNOB.png" at 2 is "KNOB@2x.png").
std::string ScaledResourceName(const std::string& fileName, int scale);

struct FoundBitmap {
  ResourceLocation location;
  int scale = 1;
};

// The first scale of the search order at which the scaled name is a resource of the module or an
// existing file.
std::optional<FoundBitmap> SearchBitmap(void* module, const std::string& fileName, int resolvedTargetScale);

} // namespace iplug::igraphics
