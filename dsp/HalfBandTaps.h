#pragma once

#include <array>
#include <cstddef>

// The symmetric half-band kernels of both filters, folded: slot k holds the tap at distance
// (N - 1) / 2 - k from the centre, so slot 0 is the outermost tap and the last slot the centre.
// Only odd distances carry a tap; the even ones other than the centre are zero.
namespace half_band_taps {

template <std::size_t OddCount>
constexpr std::array<double, 2 * OddCount + 1> Fold(const std::array<double, OddCount>& oddDistanceTaps) {
  std::array<double, 2 * OddCount + 1> slots{};
  constexpr std::size_t centre = 2 * OddCount;
  slots[centre] = 0.5;
  for (std::size_t i = 0; i < OddCount; ++i) {
    slots[centre - (2 * i + 1)] = oddDistanceTaps[i];
  }
  return slots;
}

// clang-format off
// Distances 1, 3, ..., 63.
inline constexpr std::array<double, 65> k129 = Fold<32>({
    0.317956, -0.105047, 0.061915, -0.043056, 0.032309, -0.025272, 0.020254, -0.01647,
    0.013505, -0.011119, 0.009163, -0.007542, 0.006187, -0.005051, 0.004099, -0.003301,
    0.002635, -0.002082, 0.001627, -0.001255, 0.000954, -0.000713, 0.000524, -0.000377,
    0.000264, -0.00018,  0.000118, -0.000075, 0.000045, -0.000025, 0.000012, -0.000005,
});

// Distances 1, 3, ..., 31.
inline constexpr std::array<double, 33> k65 = Fold<16>({
    0.316897, -0.101933, 0.056928, -0.036479, 0.0245,   -0.016631, 0.011189, -0.007364,
    0.00469,  -0.002862, 0.001653, -0.000891, 0.000438, -0.000189, 0.000067, -0.000016,
});
// clang-format on

} // namespace half_band_taps
