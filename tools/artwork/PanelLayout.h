#pragma once

#include <array>
#include <cmath>
#include <numbers>
#include <string_view>
#include <vector>

// Where every control sits on the panel, in points, and which way its pointer turns. The background's
// scales and the controls' frames both read these numbers, so a pointer always lands on its legend.
namespace orvel::artwork {

struct Point {
  double x, y;
};

inline constexpr double kPanelWidth = 1025.0;
inline constexpr double kPanelHeight = 351.0;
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

inline constexpr Point kKnobPivot{47.0, 47.0};
inline constexpr Placement kLowBoost{{244, 27}, 94, 94, kKnobPivot};
inline constexpr Placement kLowAtten{{375, 27}, 94, 94, kKnobPivot};
inline constexpr Placement kHighBoost{{553, 27}, 94, 94, kKnobPivot};
inline constexpr Placement kHighAtten{{684, 27}, 94, 94, kKnobPivot};
inline constexpr Placement kBandwidth{{465, 166}, 94, 94, kKnobPivot};
inline constexpr Placement kOutput{{852, 302}, 36, 36, {18.0, 18.0}};
inline constexpr Placement kLowFrequency{{315, 170}, 84, 93, {42.0, 50.0}};
inline constexpr Placement kHighFrequency{{618, 170}, 95, 95, {47.5, 47.5}};
inline constexpr Placement kAttenFrequency{{832, 39}, 55, 81, {27.5, 47.0}};
inline constexpr Placement kEngageSwitch{{205, 190}, 48, 48, {24.0, 24.0}};
inline constexpr Placement kEngageLamp{{801, 132}, 49, 49, {24.5, 24.5}};
inline constexpr Placement kOversampling{{448, 295}, 128, 15, {64.0, 7.5}};

} // namespace orvel::artwork
