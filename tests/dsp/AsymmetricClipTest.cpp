/*
 * Checks AsymmetricClip on fixed values: zero and positive inputs pass unchanged, while the
 * negative ones shrink, and the expected values fit x / (1 + |x| / 100).
 */
#include "dsp/AsymmetricClip.h"

#include <gtest/gtest.h>

namespace {

TEST(AsymmetricClip, PassesPositiveValuesAndCompressesNegativeOnes) {
  struct Case {
    double in;
    double out;
  };
  for (const Case& c : {Case{0.5, 0.5}, Case{1e6, 1e6}, Case{0.0, 0.0}, Case{-1.0, -1.0 / 1.01},
                        Case{-100.0, -50.0}, Case{-1e6, -1e6 / 10001.0}}) {
    EXPECT_DOUBLE_EQ(AsymmetricClip(c.in), c.out) << c.in;
  }
}

} // namespace
