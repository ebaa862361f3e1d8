/*
 * Exercises SignalPath through ProcessBlock. The tests cover its rest state after construction,
 * the latency it reports, empty and negative frame counts, dry output while disengaged, mono and
 * in-place buffers, ResetStream, frozen oversampling filters, and bit-exact results under any
 * block split. Most tests run two paths with identical settings and compare them bit for bit. This
 * works because the output depends only on the settings, the input and the stored state.
 * Throughout, a bypass value of 1.0 engages the processing and 0.0 disengages it.
 */
#include "dsp/SignalPath.h"
#include "plugin/ParameterMapping.h"

#include "DspTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

using dsp_test::RunChain;
using dsp_test::Stereo;

// Audibly non-trivial: every band away from neutral.
constexpr std::array<double, kParamCount> kColoured = {6.0, 3.5, 7.0, 4.0, 3.0, 2.5, 1.0, 2.0, 0.0, 1.0, 0.0};

bool SameBits(const std::vector<double>& a, const std::vector<double>& b) {
  return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(double)) == 0;
}

// Compares the whole record byte for byte, coefficients and filter states together.
bool SameBits(const SvfSection& a, const SvfSection& b) {
  return std::memcmp(&a, &b, sizeof(SvfSection)) == 0;
}

// A new path's sections equal default-constructed ones, and every half-band history is zero. The
// up- and down-samplers start with an offset of 1e-15, the same value a disengaged path subtracts
// from its input.
TEST(SignalPath, NewPathIsAtRest) {
  SignalPath path;
  for (const SvfSection& s : path.Sections()) {
    SvfSection rest;
    EXPECT_TRUE(SameBits(s, rest));
  }
  for (const HalfBandDecimator65& d : path.Decimators()) {
    for (double v : d.History()) {
      EXPECT_EQ(v, 0.0);
    }
  }
  for (const auto* filters : {&path.Upsamplers(), &path.Downsamplers()}) {
    for (const HalfBandFir129& f : *filters) {
      EXPECT_EQ(f.Offset(), 1e-15);
      for (double v : f.History()) {
        EXPECT_EQ(v, 0.0);
      }
    }
  }
}

TEST(SignalPath, ReportsTheLatencyOfTheChosenPath) {
  struct Case {
    double bypass;
    double oversampling;
    int latency;
  };
  // Engaged paths report 16 frames of latency direct and 80 oversampled; disengaged paths report 0
  // either way.
  for (const Case& c : {Case{1.0, 0.0, 16}, Case{1.0, 1.0, 80}, Case{0.0, 0.0, 0}, Case{0.0, 1.0, 0}}) {
    SignalPath path;
    ApplyParameterValue(path, kBypass, c.bypass);
    ApplyParameterValue(path, kOversampling, c.oversampling);
    Stereo in = dsp_test::Noise(64, 1, 0.5);
    Stereo out = dsp_test::Silence(64);
    const double* inputs[2] = {in.left.data(), in.right.data()};
    double* outputs[2] = {out.left.data(), out.right.data()};
    EXPECT_EQ(path.ProcessBlock(inputs, outputs, 64, 48000.0), c.latency);
    // Even a zero-frame call reports the latency of the chosen path.
    EXPECT_EQ(path.ProcessBlock(inputs, outputs, 0, 48000.0), c.latency);
  }
}

// Zero and negative frame counts both redesign the sections from the new settings. The bell's A
// rises above 1 for high boost 10, and the low-boost map gives 1.5 for low boost 5, that is, 2 −
// 5/10. No buffer sample, section state or decimator history changes.
TEST(SignalPath, EmptyBlockRedesignsTheSectionsButTouchesNoSample) {
  for (int nFrames : {0, -3}) {
    SignalPath path;
    dsp_test::ApplyDefaults(path);
    ApplyParameterValue(path, kHighBoost, 10.0);
    ApplyParameterValue(path, kLowBoost, 5.0);
    ApplyParameterValue(path, kOversampling, 1.0);
    double left[4] = {1.0, 2.0, 3.0, 4.0};
    double right[4] = {5.0, 6.0, 7.0, 8.0};
    const double* inputs[2] = {left, right};
    double* outputs[2] = {left, right};
    EXPECT_EQ(path.ProcessBlock(inputs, outputs, nFrames, 48000.0), 80);
    EXPECT_EQ(left[0], 1.0);
    EXPECT_EQ(right[3], 8.0);
    EXPECT_GT(path.Sections()[kBell].A, 1.0);
    EXPECT_EQ(path.LowBoostMap().result, 1.5);
    EXPECT_EQ(path.Sections()[kBell].ic1eq, 0.0);
    EXPECT_EQ(path.Decimators()[0].History()[0], 0.0);
  }
}

TEST(SignalPath, DisengagedOutputIsTheInputMinusTheOffsetWhileTheFiltersRunOn) {
  const Stereo first = dsp_test::Noise(1000, 2, 0.7);
  const Stereo second = dsp_test::Noise(1000, 3, 0.7);
  SignalPath engagedThroughout;
  dsp_test::ApplyAll(engagedThroughout, kColoured);
  SignalPath dryFirst;
  dsp_test::ApplyAll(dryFirst, kColoured);
  ApplyParameterValue(dryFirst, kBypass, 0.0);

  RunChain(engagedThroughout, first, 44100.0);
  Stereo dry = RunChain(dryFirst, first, 44100.0);
  for (std::size_t n = 0; n < first.Frames(); ++n) {
    ASSERT_EQ(dry.left[n], first.left[n] - 1e-15);
    ASSERT_EQ(dry.right[n], first.right[n] - 1e-15);
  }
  // Even silence comes out as −1e-15 while disengaged, since the offset is subtracted regardless
  // of the input.
  Stereo silentDry = RunChain(dryFirst, dsp_test::Silence(4), 44100.0);
  EXPECT_EQ(silentDry.left[0], -1e-15);

  // Re-engaged, it continues from warm filters, exactly as if it had never been disengaged.
  RunChain(engagedThroughout, dsp_test::Silence(4), 44100.0);
  ApplyParameterValue(dryFirst, kBypass, 1.0);
  EXPECT_TRUE(
      SameBits(RunChain(dryFirst, second, 44100.0).left, RunChain(engagedThroughout, second, 44100.0).left));
}

// Zeroing the right channel leaves the left output unchanged bit for bit, with oversampling off
// and on.
TEST(SignalPath, MonoGivesTheStereoLeftChannel) {
  for (double oversampling : {0.0, 1.0}) {
    SignalPath stereoPath;
    SignalPath monoPath;
    dsp_test::ApplyAll(stereoPath, kColoured);
    dsp_test::ApplyAll(monoPath, kColoured);
    ApplyParameterValue(stereoPath, kOversampling, oversampling);
    ApplyParameterValue(monoPath, kOversampling, oversampling);
    const Stereo stereo = dsp_test::Noise(3000, 4, 0.9);
    Stereo mono = stereo;
    std::fill(mono.right.begin(), mono.right.end(), 0.0);
    EXPECT_TRUE(SameBits(RunChain(stereoPath, stereo, 48000.0).left, RunChain(monoPath, mono, 48000.0).left));
  }
}

// The in-place path runs four 500-frame blocks whose outputs alias their inputs. It is compared
// with a separate-buffer run, for both bypass states.
TEST(SignalPath, InPlaceBuffersGiveTheSameResult) {
  for (double oversampling : {0.0, 1.0}) {
    for (double bypass : {1.0, 0.0}) {
      SignalPath separate;
      SignalPath inPlace;
      for (SignalPath* p : {&separate, &inPlace}) {
        dsp_test::ApplyAll(*p, kColoured);
        ApplyParameterValue(*p, kOversampling, oversampling);
        ApplyParameterValue(*p, kBypass, bypass);
      }
      const Stereo in = dsp_test::Noise(2000, 5, 0.8);
      const Stereo expected = RunChain(separate, in, 48000.0);
      Stereo buffer = in;
      double* channels[2] = {buffer.left.data(), buffer.right.data()};
      for (int start = 0; start < 2000; start += 500) {
        const double* inputs[2] = {channels[0] + start, channels[1] + start};
        double* outputs[2] = {channels[0] + start, channels[1] + start};
        inPlace.ProcessBlock(inputs, outputs, 500, 48000.0);
      }
      EXPECT_TRUE(SameBits(buffer.left, expected.left));
      EXPECT_TRUE(SameBits(buffer.right, expected.right));
    }
  }
}

// After ResetStream, every section is unchanged bit for bit, states included. Every half-band
// history is zero, and the up-sampler offset keeps its value.
TEST(SignalPath, StreamResetClearsOnlyTheHalfBandFilters) {
  SignalPath path;
  dsp_test::ApplyAll(path, kColoured);
  ApplyParameterValue(path, kOversampling, 1.0);
  RunChain(path, dsp_test::Noise(301, 6, 0.5), 48000.0);
  const SectionBank before = path.Sections();
  const double upOffset = path.Upsamplers()[1].Offset();
  path.ResetStream();
  for (std::size_t i = 0; i < before.size(); ++i) {
    EXPECT_TRUE(SameBits(path.Sections()[i], before[i])) << "section " << i;
  }
  // The DC high-pass state must be nonzero here; otherwise a reset that wiped the sections would
  // pass unnoticed.
  EXPECT_NE(before[kDcHighPass].ic1eq, 0.0);
  for (const HalfBandDecimator65& d : path.Decimators()) {
    EXPECT_TRUE(std::all_of(d.History().begin(), d.History().end(), [](double v) { return v == 0.0; }));
  }
  for (const auto* filters : {&path.Upsamplers(), &path.Downsamplers()}) {
    for (const HalfBandFir129& f : *filters) {
      EXPECT_TRUE(std::all_of(f.History().begin(), f.History().end(), [](double v) { return v == 0.0; }));
    }
  }
  EXPECT_EQ(path.Upsamplers()[1].Offset(), upOffset);
}

// Turning oversampling off neither clears nor advances the up- and down-sampler histories.
TEST(SignalPath, OversamplingSwitchedOffLeavesItsFiltersAsTheyWere) {
  SignalPath path;
  dsp_test::ApplyAll(path, kColoured);
  ApplyParameterValue(path, kOversampling, 1.0);
  RunChain(path, dsp_test::Noise(200, 7, 0.5), 48000.0);
  const auto upHistory = path.Upsamplers()[0].History();
  const auto downHistory = path.Downsamplers()[1].History();
  ApplyParameterValue(path, kOversampling, 0.0);
  RunChain(path, dsp_test::Noise(200, 8, 0.5), 48000.0);
  EXPECT_EQ(path.Upsamplers()[0].History(), upHistory);
  EXPECT_EQ(path.Downsamplers()[1].History(), downHistory);
}

TEST(SignalPath, AnySplitIntoBlocksGivesTheSameBits) {
  for (double oversampling : {0.0, 1.0}) {
    const Stereo in = dsp_test::Noise(30000, 9, 0.9);
    SignalPath whole;
    dsp_test::ApplyAll(whole, kColoured);
    ApplyParameterValue(whole, kOversampling, oversampling);
    const Stereo expected = RunChain(whole, in, 44100.0, {30000});

    dsp_test::Prng prng(10);
    for (int trial = 0; trial < 3; ++trial) {
      std::vector<int> sizes;
      for (int i = 0; i < 64; ++i) {
        // About one size in ten is zero, so empty blocks are mixed into the split. The other sizes
        // range from 1 to 4096 frames.
        sizes.push_back(prng.Between(0, 9) == 0 ? 0 : prng.Between(1, 4096));
      }
      SignalPath split;
      dsp_test::ApplyAll(split, kColoured);
      ApplyParameterValue(split, kOversampling, oversampling);
      const Stereo out = RunChain(split, in, 44100.0, sizes);
      EXPECT_TRUE(SameBits(out.left, expected.left)) << "trial " << trial;
      EXPECT_TRUE(SameBits(out.right, expected.right)) << "trial " << trial;
    }
  }
}

// With default settings every band is flat, so an impulse peaks within one frame of the reported
// latency. This is checked at three rates, with oversampling off and on, on both channels.
TEST(SignalPath, ImpulsePeaksAtTheReportedLatency) {
  for (double rate : {44100.0, 48000.0, 96000.0}) {
    for (double oversampling : {0.0, 1.0}) {
      SignalPath path;
      dsp_test::ApplyDefaults(path);
      ApplyParameterValue(path, kOversampling, oversampling);
      Stereo in = dsp_test::Silence(512);
      in.left[0] = 1.0;
      in.right[0] = 0.5;
      Stereo out = dsp_test::Silence(512);
      const double* inputs[2] = {in.left.data(), in.right.data()};
      double* outputs[2] = {out.left.data(), out.right.data()};
      const int latency = path.ProcessBlock(inputs, outputs, 512, rate);
      for (const std::vector<double>* channel : {&out.left, &out.right}) {
        const auto peak = std::max_element(channel->begin(), channel->end(),
                                           [](double a, double b) { return std::fabs(a) < std::fabs(b); });
        EXPECT_NEAR(static_cast<double>(peak - channel->begin()), latency, 1.0)
            << "rate " << rate << " oversampling " << oversampling;
      }
    }
  }
}

} // namespace
