#include "dsp/FloatingPointMode.h"
#include "dsp/SignalKernel.h"
#include "dsp/SignalPath.h"
#include "plugin/ParameterMapping.h"

#include "DspTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cfenv>
#include <chrono>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>
#include <string>
#include <thread>
#include <vector>

// Every vector kernel gives the scalar path's bits, outputs and records, in each of the subnormal
// modes a host may set; a kernel this processor cannot run is reported skipped.

namespace {

using dsp_test::Prng;
using dsp_test::Stereo;

// Sanitizer builds run unoptimised: a shorter stream keeps them quick.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr std::size_t kFrames = 1500;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
constexpr std::size_t kFrames = 1500;
#else
constexpr std::size_t kFrames = 6000;
#endif
#else
constexpr std::size_t kFrames = 6000;
#endif

const SignalKernel kVectorKernels[] = {SignalKernel::kSse2, SignalKernel::kAvx2, SignalKernel::kAvx512};

struct SubnormalMode {
  const char* name;
  bool flushToZero;
  bool denormalsAreZero;
};

const SubnormalMode kSubnormalModes[] = {
    {"Kept", false, false}, {"Ftz", true, false}, {"Daz", false, true}, {"FtzDaz", true, true}};

// Why the kernel cannot run in this mode here, if it cannot.
std::optional<std::string> Unrunnable(SignalKernel kernel, const SubnormalMode& mode) {
  if (!KernelAvailable(kernel)) {
#if defined(__x86_64__) || defined(_M_X64)
    const char* const needs = kernel == SignalKernel::kAvx512 ? "AVX-512F" : "AVX2";
    return std::string("this processor lacks ") + needs + ", which the " + KernelName(kernel) +
           " kernel needs";
#else
    return std::string("the ") + KernelName(kernel) + " kernel is built for x86-64 only";
#endif
  }
  if ((mode.flushToZero || mode.denormalsAreZero) && !ScopedSubnormalMode::Supported())
    return std::string("this processor has no flush-to-zero or denormals-are-zero mode");
  return std::nullopt;
}

bool SameBits(const void* a, const void* b, std::size_t bytes) {
  return std::memcmp(a, b, bytes) == 0;
}

template <class T> bool SameBits(const T& a, const T& b) {
  return SameBits(&a, &b, sizeof(T));
}

// Index of the first frame whose bits differ in either channel, or the length when none does.
std::size_t FirstDifference(const Stereo& a, const Stereo& b) {
  for (std::size_t n = 0; n < a.Frames(); ++n) {
    if (!SameBits(&a.left[n], &b.left[n], sizeof(double)) ||
        !SameBits(&a.right[n], &b.right[n], sizeof(double)))
      return n;
  }
  return a.Frames();
}

// Bit by bit: == would take a subnormal for zero under denormals-are-zero, and -0.0 for 0.0.
void ExpectSameRecords(const SignalPath& actual, const SignalPath& expected) {
  for (std::size_t i = 0; i < kSectionCount; ++i) {
    EXPECT_TRUE(SameBits(actual.Sections()[i], expected.Sections()[i])) << "section " << i;
  }
  for (std::size_t c = 0; c < 2; ++c) {
    EXPECT_TRUE(SameBits(actual.Decimators()[c].History(), expected.Decimators()[c].History()))
        << "decimator " << c;
    EXPECT_TRUE(SameBits(actual.Upsamplers()[c].History(), expected.Upsamplers()[c].History()))
        << "up-sampler " << c;
    EXPECT_TRUE(SameBits(actual.Downsamplers()[c].History(), expected.Downsamplers()[c].History()))
        << "down-sampler " << c;
    EXPECT_TRUE(SameBits(actual.Upsamplers()[c].Offset(), expected.Upsamplers()[c].Offset()));
    EXPECT_TRUE(SameBits(actual.Downsamplers()[c].Offset(), expected.Downsamplers()[c].Offset()));
  }
}

// Both paths with the same settings, every band active.
void Prepare(SignalPath& vector, SignalPath& scalar, SignalKernel kernel, double oversampling) {
  ASSERT_TRUE(vector.SetKernel(kernel));
  ASSERT_TRUE(scalar.SetKernel(SignalKernel::kScalar));
  for (SignalPath* p : {&vector, &scalar}) {
    dsp_test::ApplyAll(*p, {6.0, 3.5, 7.0, 4.0, 3.0, 2.5, 1.0, 2.0, 1.0, 1.0, oversampling});
  }
}

// Noise with stretches of silence, subnormals, full scale and 1e6, different per channel.
Stereo Program(std::uint64_t seed) {
  Prng prng(seed);
  Stereo in = dsp_test::Silence(kFrames);
  for (std::size_t n = 0; n < kFrames; ++n) {
    const std::size_t stretch = (n / 500) % 6;
    double l = 0.0;
    double r = 0.0;
    switch (stretch) {
    case 0:
      l = 0.5 * prng.Bipolar();
      r = 0.3 * prng.Bipolar();
      break;
    case 1: // silence
      break;
    case 2:
      l = 4.9e-324 * static_cast<double>(prng.Between(-3, 3));
      r = std::numeric_limits<double>::denorm_min() * 1000.0 * prng.Bipolar();
      break;
    case 3:
      l = prng.Between(0, 1) != 0 ? 1.0 : -1.0;
      r = prng.Bipolar();
      break;
    case 4:
      l = 1e6 * prng.Bipolar();
      r = -1e6;
      break;
    default:
      l = 0.9 * prng.Bipolar();
      r = 0.0;
      break;
    }
    in.left[n] = l;
    in.right[n] = r;
  }
  return in;
}

struct Case {
  double rate;
  double oversampling;
  int blockFrames; // 0: random sizes
};

using TableParam = std::tuple<SignalKernel, Case, SubnormalMode>;

std::string CaseName(const testing::TestParamInfo<TableParam>& info) {
  const Case& c = std::get<1>(info.param);
  return std::string(KernelName(std::get<0>(info.param))) + "_" + std::to_string(static_cast<int>(c.rate)) +
         (c.oversampling > 0.0 ? "_Oversampled" : "_Direct") + "_Block" +
         (c.blockFrames > 0 ? std::to_string(c.blockFrames) : std::string("Random")) + "_" +
         std::get<2>(info.param).name;
}

std::vector<Case> Cases() {
  std::vector<Case> cases;
  for (double rate : {44100.0, 48000.0, 96000.0, 192000.0, 32000.0}) {
    for (double oversampling : {0.0, 1.0}) {
      for (int block : {1, 7, 16, 64, 512, 4096, 0}) {
        cases.push_back({rate, oversampling, block});
      }
    }
  }
  return cases;
}

// One random parameter to a random value of its range.
void RandomChange(SignalPath& a, SignalPath& b, Prng& prng) {
  const int tops[kParamCount] = {10, 10, 10, 10, 10, 24, 3, 6, 2, 1, 1};
  const int index = prng.Between(0, kParamCount - 1);
  double value = prng.Between(0, tops[index]);
  if (index == kOutput)
    value -= 12.0;
  if (index <= kHighBandwidth && prng.Between(0, 1) == 1)
    value = 10.0 * (0.5 * prng.Bipolar() + 0.5);
  ApplyParameterValue(a, index, value);
  ApplyParameterValue(b, index, value);
}

class VectorKernelMatchesScalar : public testing::TestWithParam<TableParam> {};

// Random settings between blocks, in-place blocks and stream resets along the way; both paths run
// under the same subnormal mode.
TEST_P(VectorKernelMatchesScalar, OutputsAndRecords) {
  const auto [kernel, c, mode] = GetParam();
  if (const auto why = Unrunnable(kernel, mode)) {
    GTEST_SKIP() << *why;
  }
  const ScopedSubnormalMode subnormals(mode.flushToZero, mode.denormalsAreZero);
  SignalPath vector;
  SignalPath scalar;
  Prepare(vector, scalar, kernel, c.oversampling);
  const Stereo in = Program(static_cast<std::uint64_t>(c.rate) + static_cast<std::uint64_t>(c.blockFrames));
  Stereo vectorOut = dsp_test::Silence(kFrames);
  Stereo scalarOut = dsp_test::Silence(kFrames);
  Prng prng(static_cast<std::uint64_t>(c.blockFrames) * 31 + 7);
  for (std::size_t start = 0, block = 0; start < kFrames; ++block) {
    const std::size_t wanted = c.blockFrames > 0 ? static_cast<std::size_t>(c.blockFrames)
                                                 : static_cast<std::size_t>(prng.Between(1, 700));
    const std::size_t frames = std::min(wanted, kFrames - start);
    if (block % 3 == 2)
      RandomChange(vector, scalar, prng);
    if (block % 11 == 10) {
      vector.ResetStream();
      scalar.ResetStream();
    }
    const bool inPlace = block % 2 == 1;
    if (inPlace) {
      std::copy_n(in.left.begin() + static_cast<std::ptrdiff_t>(start), frames,
                  vectorOut.left.begin() + static_cast<std::ptrdiff_t>(start));
      std::copy_n(in.right.begin() + static_cast<std::ptrdiff_t>(start), frames,
                  vectorOut.right.begin() + static_cast<std::ptrdiff_t>(start));
    }
    const double* vectorIn[2] = {inPlace ? vectorOut.left.data() + start : in.left.data() + start,
                                 inPlace ? vectorOut.right.data() + start : in.right.data() + start};
    double* vectorDst[2] = {vectorOut.left.data() + start, vectorOut.right.data() + start};
    const double* scalarIn[2] = {in.left.data() + start, in.right.data() + start};
    double* scalarDst[2] = {scalarOut.left.data() + start, scalarOut.right.data() + start};
    const int frameCount = static_cast<int>(frames);
    EXPECT_EQ(vector.ProcessBlock(vectorIn, vectorDst, frameCount, c.rate),
              scalar.ProcessBlock(scalarIn, scalarDst, frameCount, c.rate));
    start += frames;
  }
  const std::size_t first = FirstDifference(vectorOut, scalarOut);
  EXPECT_EQ(first, kFrames) << "first differing frame " << first;
  ExpectSameRecords(vector, scalar);
}

INSTANTIATE_TEST_SUITE_P(Kernels, VectorKernelMatchesScalar,
                         testing::Combine(testing::ValuesIn(kVectorKernels), testing::ValuesIn(Cases()),
                                          testing::ValuesIn(kSubnormalModes)),
                         CaseName);

class VectorKernelFallback : public testing::TestWithParam<SignalKernel> {};

std::string KernelParamName(const testing::TestParamInfo<SignalKernel>& info) {
  return KernelName(info.param);
}

// A block with a value that is not finite or near overflow falls back to the scalar path from its
// chunk on, which mends the records at the block's end as before; the next blocks run in the kernel
// again once the histories hold no such value.
TEST_P(VectorKernelFallback, NonFiniteInputMatchesScalarAndRecovers) {
  for (const SubnormalMode& mode : kSubnormalModes) {
    if (const auto why = Unrunnable(GetParam(), mode)) {
      GTEST_SKIP() << *why;
    }
    const ScopedSubnormalMode subnormals(mode.flushToZero, mode.denormalsAreZero);
    for (double bad : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                       1e300, 1e305, -1.7e308}) {
      for (double oversampling : {0.0, 1.0}) {
        SCOPED_TRACE(std::string(mode.name) + " " + std::to_string(bad) + " oversampling " +
                     std::to_string(oversampling));
        SignalPath vector;
        SignalPath scalar;
        Prepare(vector, scalar, GetParam(), oversampling);
        Stereo in = dsp_test::Noise(3 * 600, 21, 0.5);
        in.left[900] = bad;
        const Stereo vectorOut = dsp_test::RunChain(vector, in, 48000.0, {600});
        const Stereo scalarOut = dsp_test::RunChain(scalar, in, 48000.0, {600});
        EXPECT_EQ(FirstDifference(vectorOut, scalarOut), in.Frames());
        EXPECT_TRUE(std::isfinite(vectorOut.left.back()));
        ExpectSameRecords(vector, scalar);
      }
    }
  }
}

bool HoldsSubnormal(const SignalPath& path) {
  const auto subnormal = [](double v) { return std::fpclassify(v) == FP_SUBNORMAL; };
  for (const SvfSection& s : path.Sections()) {
    for (double v : {s.ic1eq, s.ic2eq, s.bandValue, s.lowValue, s.diffValue}) {
      if (subnormal(v))
        return true;
    }
  }
  for (const HalfBandDecimator65& d : path.Decimators()) {
    for (double v : d.History()) {
      if (subnormal(v))
        return true;
    }
  }
  return false;
}

// A loud burst, then inputs that cancel the 1e-15 push exactly: the filters decay towards zero
// through subnormal states, subnormal double-rate values and sums over them. In every mode the
// kernel keeps, flushes or reads as zero exactly what the scalar path does.
TEST_P(VectorKernelFallback, SubnormalDecayAfterABurstMatchesScalar) {
  constexpr std::size_t kBurst = 400;
  constexpr std::size_t kFramesInAll = 16000;
  Stereo in = dsp_test::Noise(kFramesInAll, 26, 1.0);
  for (std::size_t n = kBurst; n < kFramesInAll; ++n) {
    in.left[n] = -1e-15;
    in.right[n] = -1e-15;
  }
  // No low-band gain, so only the input reaches the bell; the highest corners, which decay fastest.
  const auto prepared = [](SignalPath& p, SignalKernel kernel, double oversampling) {
    p.SetKernel(kernel);
    dsp_test::ApplyAll(p, {0.0, 0.0, 7.0, 4.0, 3.0, 0.0, 3.0, 6.0, 2.0, 1.0, oversampling});
  };
  const std::vector<int> blocks = {512, 37, 256, 1};
  for (const SubnormalMode& mode : kSubnormalModes) {
    if (const auto why = Unrunnable(GetParam(), mode)) {
      GTEST_SKIP() << *why;
    }
    const ScopedSubnormalMode subnormals(mode.flushToZero, mode.denormalsAreZero);
    for (double oversampling : {0.0, 1.0}) {
      SCOPED_TRACE(std::string(mode.name) + " oversampling " + std::to_string(oversampling));
      SignalPath vector;
      SignalPath scalar;
      prepared(vector, GetParam(), oversampling);
      prepared(scalar, SignalKernel::kScalar, oversampling);
      bool sawSubnormal = false;
      Stereo vectorOut = dsp_test::Silence(kFramesInAll);
      Stereo scalarOut = dsp_test::Silence(kFramesInAll);
      for (std::size_t start = 0, b = 0; start < kFramesInAll; ++b) {
        const int frames = std::min(blocks[b % blocks.size()], static_cast<int>(kFramesInAll - start));
        const double* inputs[2] = {in.left.data() + start, in.right.data() + start};
        double* vectorDst[2] = {vectorOut.left.data() + start, vectorOut.right.data() + start};
        double* scalarDst[2] = {scalarOut.left.data() + start, scalarOut.right.data() + start};
        vector.ProcessBlock(inputs, vectorDst, frames, 48000.0);
        scalar.ProcessBlock(inputs, scalarDst, frames, 48000.0);
        sawSubnormal = sawSubnormal || HoldsSubnormal(scalar);
        start += static_cast<std::size_t>(frames);
      }
      EXPECT_EQ(FirstDifference(vectorOut, scalarOut), kFramesInAll);
      ExpectSameRecords(vector, scalar);
      // With subnormals kept, the fixture must reach them, or it tests nothing.
      const bool kept = !mode.flushToZero && !mode.denormalsAreZero;
      EXPECT_TRUE(!kept || sawSubnormal) << "no subnormal state or history value came up";
    }
  }
}

// A rounding mode other than to nearest, with or without flush-to-zero and denormals-are-zero: the
// scalar path runs, and the kernel takes over again once the mode is back.
TEST_P(VectorKernelFallback, DirectedRoundingRunsTheScalarPath) {
  struct Rounding {
    const char* name;
    int mode;
  };
  const Rounding roundings[] = {
      {"upward", FE_UPWARD}, {"downward", FE_DOWNWARD}, {"toward zero", FE_TOWARDZERO}};
  for (const Rounding& rounding : roundings) {
    for (const SubnormalMode& mode : {kSubnormalModes[0], kSubnormalModes[3]}) {
      if (const auto why = Unrunnable(GetParam(), mode)) {
        GTEST_SKIP() << *why;
      }
      SCOPED_TRACE(std::string(rounding.name) + " " + mode.name);
      SignalPath vector;
      SignalPath scalar;
      Prepare(vector, scalar, GetParam(), 1.0);
      Stereo in = dsp_test::Noise(1200, 22, 0.5);
      for (std::size_t n = 100; n < 400; ++n)
        in.left[n] = 1e-310;
      const Stereo first{{in.left.begin(), in.left.begin() + 600},
                         {in.right.begin(), in.right.begin() + 600}};
      const Stereo second{{in.left.begin() + 600, in.left.end()}, {in.right.begin() + 600, in.right.end()}};
      Stereo vectorFirst;
      Stereo scalarFirst;
      {
        const ScopedSubnormalMode subnormals(mode.flushToZero, mode.denormalsAreZero);
        std::fesetround(rounding.mode);
        vectorFirst = dsp_test::RunChain(vector, first, 48000.0, {300});
        scalarFirst = dsp_test::RunChain(scalar, first, 48000.0, {300});
        std::fesetround(FE_TONEAREST);
      }
      EXPECT_EQ(FirstDifference(vectorFirst, scalarFirst), first.Frames());
      const Stereo vectorSecond = dsp_test::RunChain(vector, second, 48000.0, {300});
      const Stereo scalarSecond = dsp_test::RunChain(scalar, second, 48000.0, {300});
      EXPECT_EQ(FirstDifference(vectorSecond, scalarSecond), second.Frames());
      ExpectSameRecords(vector, scalar);
    }
  }
}

// A change made by another thread while a block runs takes effect at one frame of that block (or
// after it): the output equals the scalar path's with the change made before that frame.
TEST_P(VectorKernelFallback, ChangeDuringABlockTakesEffectFromOneFrameOn) {
  if (const auto why = Unrunnable(GetParam(), kSubnormalModes[0])) {
    GTEST_SKIP() << *why;
  }
  struct Change {
    const char* name;
    int index;
    double from;
    double to;
  };
  // Settings that act only from sample to sample ("Low Boost" also moves a corner at the next block,
  // which a split into two blocks would bring forward).
  const Change changes[] = {{"low atten", kLowAtten, 1.0, 8.0},
                            {"output", kOutput, 0.0, -6.0},
                            {"bypass", kBypass, 1.0, 0.0},
                            {"oversampling on", kOversampling, 0.0, 1.0},
                            {"oversampling off", kOversampling, 1.0, 0.0}};
  constexpr int kBlock = 2048;
  const Stereo in = dsp_test::Noise(kBlock, 23, 0.7);
  for (const Change& change : changes) {
    for (int trial = 0; trial < 3; ++trial) {
      SCOPED_TRACE(std::string(change.name) + " trial " + std::to_string(trial));
      auto prepared = [&](SignalPath& p) {
        dsp_test::ApplyAll(p, {6.0, 3.5, 7.0, 4.0, 3.0, 2.5, 1.0, 2.0, 1.0, 1.0, 0.0});
        ApplyParameterValue(p, change.index, change.from);
        dsp_test::RunChain(p, dsp_test::Noise(300, 24, 0.5), 48000.0);
      };
      SignalPath vector;
      ASSERT_TRUE(vector.SetKernel(GetParam()));
      prepared(vector);
      std::atomic<bool> go{false};
      std::thread writer([&] {
        while (!go.load()) {
        }
        // Later in the block from trial to trial.
        std::this_thread::sleep_for(std::chrono::microseconds(10 * trial));
        ApplyParameterValue(vector, change.index, change.to);
      });
      Stereo out = dsp_test::Silence(kBlock);
      const double* inputs[2] = {in.left.data(), in.right.data()};
      double* outputs[2] = {out.left.data(), out.right.data()};
      go.store(true);
      vector.ProcessBlock(inputs, outputs, kBlock, 48000.0);
      writer.join();

      // The scalar path with the change made after `at` frames.
      auto reference = [&](int at) {
        SignalPath scalar;
        scalar.SetKernel(SignalKernel::kScalar);
        prepared(scalar);
        Stereo expected = dsp_test::Silence(kBlock);
        const double* ins[2] = {in.left.data(), in.right.data()};
        double* outs[2] = {expected.left.data(), expected.right.data()};
        scalar.ProcessBlock(ins, outs, at, 48000.0);
        ApplyParameterValue(scalar, change.index, change.to);
        const double* restIn[2] = {in.left.data() + at, in.right.data() + at};
        double* restOut[2] = {expected.left.data() + at, expected.right.data() + at};
        scalar.ProcessBlock(restIn, restOut, kBlock - at, 48000.0);
        return expected;
      };
      const std::size_t differs = FirstDifference(out, reference(kBlock));
      bool explained = differs == static_cast<std::size_t>(kBlock);
      // A change shows at its own frame or, through the filters' delays, a little later.
      for (int at = static_cast<int>(differs); !explained && at >= 0 && at + 40 >= static_cast<int>(differs);
           --at) {
        explained = FirstDifference(out, reference(at)) == static_cast<std::size_t>(kBlock);
      }
      EXPECT_TRUE(explained) << "first frame unlike the unchanged path: " << differs;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Kernels, VectorKernelFallback, testing::ValuesIn(kVectorKernels), KernelParamName);

class VectorKernelChunkEnds : public testing::TestWithParam<SignalKernel> {};

// The iterations at a chunk's ends step only some lanes and keep each section's last nodes: a block
// of every short length leaves the records as the scalar path does, compared right after it.
TEST_P(VectorKernelChunkEnds, EveryShortBlockLeavesTheScalarRecords) {
  if (const auto why = Unrunnable(GetParam(), kSubnormalModes[0])) {
    GTEST_SKIP() << *why;
  }
  for (int frames = 1; frames <= 40; ++frames) {
    SCOPED_TRACE("block of " + std::to_string(frames));
    SignalPath vector;
    SignalPath scalar;
    Prepare(vector, scalar, GetParam(), 0.0);
    const Stereo in = dsp_test::Noise(300 + static_cast<std::size_t>(frames), 25, 0.5);
    const Stereo vectorOut = dsp_test::RunChain(vector, in, 48000.0, {300, frames});
    const Stereo scalarOut = dsp_test::RunChain(scalar, in, 48000.0, {300, frames});
    EXPECT_EQ(FirstDifference(vectorOut, scalarOut), in.Frames());
    ExpectSameRecords(vector, scalar);
  }
}

INSTANTIATE_TEST_SUITE_P(Kernels, VectorKernelChunkEnds, testing::ValuesIn(kVectorKernels), KernelParamName);

TEST(SignalKernels, ScalarIsAlwaysThereAndAbsentKernelsAreRefused) {
  SignalPath path;
  EXPECT_EQ(path.Kernel(), FastestKernel());
  EXPECT_TRUE(path.SetKernel(SignalKernel::kScalar));
  EXPECT_EQ(path.Kernel(), SignalKernel::kScalar);
  for (SignalKernel k : {SignalKernel::kSse2, SignalKernel::kAvx2, SignalKernel::kAvx512}) {
    EXPECT_EQ(path.SetKernel(k), KernelAvailable(k)) << KernelName(k);
  }
  EXPECT_TRUE(KernelAvailable(SignalKernel::kSse2));
}

} // namespace
