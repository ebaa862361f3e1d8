#pragma once

#include <cmath>
#include <cstddef>

// Scans every value with no early exit, so the cost is the same whatever the data.
inline bool AnyNonFinite(const double* values, std::size_t count) {
  bool found = false;
  for (std::size_t i = 0; i < count; ++i) {
    found |= !std::isfinite(values[i]);
  }
  return found;
}
