#pragma once

#include <cmath>

// Soft clipper for the negative half only: positive values pass, negative ones are compressed
// towards -100 (clip(-100) = -50).
inline double AsymmetricClip(double z) {
  return z > 0.0 ? z : z / (std::fabs(z) * 0.01 + 1.0);
}
