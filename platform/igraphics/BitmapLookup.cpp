/*
 * Finds which scaled variant of an image file exists. A target scale is resolved from the screen
 * scale and turned into an order of scales to try. Each scale's file name is then checked with
 * LocateResource until one is found, and that scale is kept alongside the location.
 */
#include "platform/igraphics/BitmapLookup.h"

#include <cmath>
#include <cstdio>

namespace iplug::igraphics {

int ResolveTargetScale(int targetScale, float screenScale) {
  if (targetScale > 0)
    return targetScale;
  // ceil(1.25) is 2 and ceil(2.0) is 2; a screen scale below 1, or NaN, fails the comparison and
  // gives 1.
  const float raised = std::ceil(screenScale);
  return raised >= 1.f ? static_cast<int>(raised) : 1;
}

std::vector<int> BitmapScaleSearchOrder(int targetScale) {
  std::vector<int> order{targetScale};
  // Target 2 gives {2, 3, 1}; target 4, outside 1..3, gives {4, 3, 2, 1}.
  for (const int scale : {3, 2, 1})
    if (scale != targetScale)
      order.push_back(scale);
  return order;
}

std::string ScaledResourceName(const std::string& fileName, int scale) {
  if (scale == 1)
    return fileName;
  const std::size_t dot = fileName.find_last_of('.');
  const std::size_t slash = fileName.find_last_of('/');
  // A dot counts only after the last slash, so "res.d/KNOB" at 2 becomes "res.d/KNOB@2x", with no
  // extension split off.
  const bool hasExtension = dot != std::string::npos && (slash == std::string::npos || dot > slash);
  const std::string base = hasExtension ? fileName.substr(0, dot) : fileName;
  const std::string extension = hasExtension ? fileName.substr(dot) : std::string();
  // The first call only measures. The string is then sized to that length, and the second call
  // writes into it, with its terminator landing in the string's trailing null slot.
  const int length = std::snprintf(nullptr, 0, "%s@%dx%s", base.c_str(), scale, extension.c_str());
  std::string name(static_cast<std::size_t>(length), '\0');
  std::snprintf(name.data(), name.size() + 1, "%s@%dx%s", base.c_str(), scale, extension.c_str());
  return name;
}

std::optional<FoundBitmap> SearchBitmap(void* module, const std::string& fileName, int resolvedTargetScale) {
  for (const int scale : BitmapScaleSearchOrder(resolvedTargetScale)) {
    if (std::optional<ResourceLocation> location =
            LocateResource(module, ScaledResourceName(fileName, scale)))
      return FoundBitmap{*location, scale};
  }
  return std::nullopt;
}

} // namespace iplug::igraphics
