#include "dsp/SectionDesign.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

// The highest corners the settings can ask for.
constexpr SectionDesignInputs kTopCorners{
    2.0,     // no low boost doubles the boost corner
    2750.0,  // "100Hz" boost corner
    10000.0, // "100Hz" atten corner
    0.8,     // widest bell
    22.0,    // full high boost
    16000,   // "16kHz"
    -20.0,   // full high atten
    7000,    // "20kHz" shelf
};

TEST(SectionDesign, CornerAnglesBelowAQuarterTurnAreUsedAsGiven) {
  const double quarterTurn = std::numbers::pi * 0.5;
  const double safe = std::tan(0.49 * std::numbers::pi);
  struct Case {
    double angle;
    double g;
  };
  for (const Case& c : {Case{0.001, std::tan(0.001)}, Case{1.2, std::tan(1.2)},
                        Case{std::nextafter(quarterTurn, 0.0), std::tan(std::nextafter(quarterTurn, 0.0))},
                        Case{quarterTurn, safe}, Case{2.0, safe}, Case{10.0, safe}}) {
    EXPECT_EQ(WarpedCorner(c.angle), c.g) << c.angle;
  }
}

// The 15 kHz low-pass is the first section whose angle reaches a quarter turn, at exactly 30 kHz;
// just above that rate its corner is still taken as given.
TEST(SectionDesign, OnlyRatesAtOrBelow30kHzMoveTheTopLowPass) {
  struct Case {
    double rate;
    double expectedG;
  };
  for (const Case& c :
       {Case{30001.0, std::tan(15000.0 / 30001.0 * std::numbers::pi)},
        Case{32000.0, std::tan(15000.0 / 32000.0 * std::numbers::pi)},
        Case{30000.0, std::tan(0.49 * std::numbers::pi)}, Case{8000.0, std::tan(0.49 * std::numbers::pi)}}) {
    SectionBank sections{};
    DesignSections(kTopCorners, c.rate, sections);
    SvfSection expected;
    expected.SetCoefficients(c.expectedG, 1.4144271570014144);
    for (std::size_t i = kTopLowPass; i < kTopLowPass + 2; ++i) {
      EXPECT_EQ(sections[i].a1, expected.a1) << c.rate;
      EXPECT_EQ(sections[i].a3, expected.a3) << c.rate;
    }
  }
}

// A state-variable section is stable for any positive, finite g and k; every rate must keep them so.
TEST(SectionDesign, EveryRateGivesStableSections) {
  for (double rate :
       {1000.0, 8000.0, 11025.0, 16000.0, 22050.0, 29999.0, 30000.0, 32000.0, 44100.0, 192000.0}) {
    SectionBank sections{};
    DesignSections(kTopCorners, rate, sections);
    for (const SvfSection& s : sections) {
      EXPECT_TRUE(std::isfinite(s.a1) && s.a1 > 0.0 && s.a1 <= 1.0) << rate;
      EXPECT_TRUE(std::isfinite(s.a3) && s.a3 > 0.0) << rate;
    }
  }
}

TEST(SectionDesign, NeutralSettingsLeaveBellAndShelfFlat) {
  const SectionDesignInputs neutral{2.0, 420.0, 1450.0, 0.4, 0.0, 2963, -0.0, 7000};
  SectionBank sections{};
  DesignSections(neutral, 48000.0, sections);
  for (std::size_t i = kBell; i < kShelf + 2; ++i) {
    const SvfSection& s = sections[i];
    EXPECT_EQ(s.A, 1.0);
    EXPECT_EQ(s.m0, 1.0);
    EXPECT_EQ(s.m1, 0.0);
    EXPECT_EQ(s.m2, 0.0);
  }
}

TEST(SectionDesign, CoefficientsLeaveTheStatesAlone) {
  SectionBank sections{};
  for (std::size_t i = 0; i < sections.size(); ++i) {
    sections[i].ic1eq = 0.5 + static_cast<double>(i);
    sections[i].ic2eq = -0.25 * static_cast<double>(i);
  }
  DesignSections(kTopCorners, 44100.0, sections);
  for (std::size_t i = 0; i < sections.size(); ++i) {
    EXPECT_EQ(sections[i].ic1eq, 0.5 + static_cast<double>(i));
    EXPECT_EQ(sections[i].ic2eq, -0.25 * static_cast<double>(i));
  }
}

} // namespace
