#pragma once

#include <array>
#include <cmath>
#include <numbers>
#include <string_view>
#include <vector>

#include "editor/EditorControls.h"

// Where every control sits on the panel, in points, and which way its pointer turns. The background's
// scales and the controls' frames both read these numbers, so a pointer always lands on its legend.
namespace orvel::artwork {

struct Point {
  double x, y;
};

inline constexpr double kPanelWidth = kEditorWidth;
inline constexpr double kPanelHeight = kEditorHeight;
inline constexpr double kPixelsPerPoint = 2.0;

// Angles are in degrees, clockwise from twelve o'clock.
inline Point onCircle(Point centre, double radius, double degrees) {
  const double a = degrees * std::numbers::pi / 180.0;
  return {centre.x + radius * std::sin(a), centre.y - radius * std::cos(a)};
}

// Continuous knobs (knobs 1 to 6) sweep one arc, first frame at its start.
inline constexpr double kSweepStart = -135.0;
inline constexpr double kSweepEnd = 135.0;
inline double sweepAngle(double normalised) {
  return kSweepStart + normalised * (kSweepEnd - kSweepStart);
}

// The normalised position of the "Low Boost" knob is the 1/1.5th power of its value's share.
inline double lowBoostPosition(double value) {
  return std::pow(value / 10.0, 1.0 / 1.5);
}

struct Selector {
  std::vector<std::string_view> legends; // one per position, lowest value first
  double firstAngle, lastAngle;
  double angle(std::size_t position) const {
    return firstAngle +
           (lastAngle - firstAngle) * static_cast<double>(position) / static_cast<double>(legends.size() - 1);
  }
};

inline const Selector kLowFrequencySelector{{"20", "30", "60", "100"}, -90.0, 90.0};
inline const Selector kHighFrequencySelector{{"3", "4", "5", "8", "10", "12", "16"}, -135.0, 135.0};
inline const Selector kAttenSelector{{"5", "10", "20"}, -50.0, 50.0};

// A control: top left corner on the panel, frame size, and the pivot its pointer turns about,
// measured from the frame's top left corner.
struct Placement {
  Point origin;
  double width, height;
  Point pivot;
  Point centre() const { return {origin.x + pivot.x, origin.y + pivot.y}; }
};

// The editor's control of that name, turning about the given pivot or else its frame's middle.
constexpr Placement placed(std::string_view name) {
  const EditorControlDefinition& control = EditorControl(name);
  const double width = control.bitmap->frameWidth;
  const double height = control.bitmap->frameHeight;
  return {{control.x, control.y}, width, height, {width / 2.0, height / 2.0}};
}
constexpr Placement placed(std::string_view name, Point pivot) {
  Placement placement = placed(name);
  placement.pivot = pivot;
  return placement;
}

inline constexpr Placement kLowBoost = placed("Low Boost");
inline constexpr Placement kLowAtten = placed("Low Atten");
inline constexpr Placement kHighBoost = placed("High Boost");
inline constexpr Placement kHighAtten = placed("High Atten");
inline constexpr Placement kBandwidth = placed("High Bandwidth");
inline constexpr Placement kOutput = placed("Output");
// Two selectors turn about a point below their frames' middles.
inline constexpr Placement kLowFrequency = placed("Low Frequency", {42.0, 50.0});
inline constexpr Placement kHighFrequency = placed("High Freqency");
inline constexpr Placement kAttenFrequency = placed("High Atten Freqency", {27.5, 47.0});
inline constexpr Placement kEngageSwitch = placed("Bypass");
inline constexpr Placement kEngageLamp = placed("Bypass light");
inline constexpr Placement kOversampling = placed("Oversampling");
// The five knobs share one bitmap, which turns about its frame's middle.
inline constexpr Point kKnobPivot{kKnobBitmap.frameWidth / 2.0, kKnobBitmap.frameHeight / 2.0};

} // namespace orvel::artwork
