/*
 * Runs the whole signal path on a fixed, seeded stereo input at two rates, each with oversampling
 * off and on, and compares every output double bit for bit with a stored file. The input goes
 * through in two halves with uneven block sizes and parameter changes in between, so block
 * splitting and mid-stream changes are pinned as well. With ORVEL_WRITE_GOLDEN set to 1 the
 * current output is written to the file instead and the comparison is skipped.
 */
#include "TestPaths.h"
#include "dsp/SignalPath.h"
#include "plugin/ParameterMapping.h"

#include "DspTestSupport.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

// The whole chain's output for a fixed input, held bit for bit in tests/dsp/data/golden_*.bin
// (little-endian doubles, left channel then right). The C runtime's tan, pow and exp differ from
// glibc's in the last bit for some arguments, so Windows has its own set in data/windows. After a
// deliberate change of the arithmetic, regenerate them on each platform (Windows: under Wine) with
// ORVEL_WRITE_GOLDEN=1 orvel_dsp_tests --gtest_filter='*GoldenOutput*'.

namespace {

constexpr std::size_t kFrames = 2048;

struct GoldenCase {
  double rate;
  double oversampling;
};

std::string FixturePath(const GoldenCase& c) {
  std::string path = ORVEL_GOLDEN_DIR;
  path += "/golden_";
  path += std::to_string(static_cast<int>(c.rate));
  path += "_os";
  path += std::to_string(static_cast<int>(c.oversampling));
  path += ".bin";
  return path;
}

// Noise with a tone, a few large spikes to drive the clipper, and different content per channel.
dsp_test::Stereo GoldenInput() {
  // The fixed seed makes the noise, and so the stored files, the same on every run.
  dsp_test::Prng prng(20240611);
  dsp_test::Stereo in = dsp_test::Silence(kFrames);
  for (std::size_t n = 0; n < kFrames; ++n) {
    const double t = static_cast<double>(n);
    in.left[n] = 0.4 * prng.Bipolar() + 0.5 * std::sin(0.0627 * t);
    // The t * t phase makes the right channel a rising sweep, unlike the steady tone on the left.
    in.right[n] = 0.3 * prng.Bipolar() + 0.6 * std::sin(0.00002 * t * t);
  }
  // The spikes lie far above the rest of the signal, at fixed frames and with both signs, so the
  // clipper's negative and positive handling both show in the output.
  in.left[300] = -4.0;
  in.left[900] = 3.0;
  in.right[1500] = -6.0;
  return in;
}

dsp_test::Stereo RunGoldenChain(const GoldenCase& c) {
  SignalPath path;
  // Values go to the parameters by index, with the case's oversampling value in the last given
  // slot.
  dsp_test::ApplyAll(path, {6.0, 3.5, 7.0, 4.0, 3.0, 2.5, 1.0, 2.0, 0.0, 1.0, c.oversampling});
  const dsp_test::Stereo in = GoldenInput();
  // half is 1024, so each half holds 1024 frames per channel.
  const std::size_t half = kFrames / 2;
  dsp_test::Stereo firstIn{{in.left.begin(), in.left.begin() + half},
                           {in.right.begin(), in.right.begin() + half}};
  dsp_test::Stereo secondIn{{in.left.begin() + half, in.left.end()},
                            {in.right.begin() + half, in.right.end()}};
  // 512 + 300 + 212 = 1024, so the first half runs as exactly three uneven blocks; the second
  // half's 724 + 300 also sums to 1024.
  dsp_test::Stereo out = dsp_test::RunChain(path, firstIn, c.rate, {512, 300, 212});
  // Changes between blocks take effect at the next block.
  ApplyParameterValue(path, kLowBoost, 9.0);
  ApplyParameterValue(path, kHighFrequency, 6.0);
  ApplyParameterValue(path, kOutput, -3.0);
  ApplyParameterValue(path, kHighAtten, 7.5);
  const dsp_test::Stereo second = dsp_test::RunChain(path, secondIn, c.rate, {724, 300});
  // Appending in order gives the full 2048 frames per channel, the layout that AsBits flattens.
  out.left.insert(out.left.end(), second.left.begin(), second.left.end());
  out.right.insert(out.right.end(), second.right.begin(), second.right.end());
  return out;
}

std::vector<std::uint64_t> AsBits(const dsp_test::Stereo& s) {
  std::vector<std::uint64_t> bits;
  // Left channel first, then right, which matches the file layout and the left/right split in the
  // failure message.
  for (const std::vector<double>* channel : {&s.left, &s.right}) {
    for (double v : *channel) {
      bits.push_back(std::bit_cast<std::uint64_t>(v));
    }
  }
  return bits;
}

void WriteLittleEndian(const std::string& path, const std::vector<std::uint64_t>& words) {
  std::ofstream file(path, std::ios::binary);
  for (std::uint64_t w : words) {
    for (int byte = 0; byte < 8; ++byte) {
      // Least significant byte first, so the file is little-endian whatever the host's byte order.
      file.put(static_cast<char>((w >> (8 * byte)) & 0xFF));
    }
  }
  // ASSERT here returns only from this helper, but the recorded failure still fails the test.
  ASSERT_TRUE(file.good()) << path;
}

std::vector<std::uint64_t> ReadLittleEndian(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  // A missing file reads as no bytes, which the size check in the test then reports together with
  // the path.
  const std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(file),
                                         std::istreambuf_iterator<char>()};
  // Bytes past the last multiple of 8 are dropped; a short file is caught by the size check.
  std::vector<std::uint64_t> words(bytes.size() / 8);
  for (std::size_t i = 0; i < words.size(); ++i) {
    for (int byte = 0; byte < 8; ++byte) {
      words[i] |= static_cast<std::uint64_t>(bytes[8 * i + static_cast<std::size_t>(byte)]) << (8 * byte);
    }
  }
  return words;
}

class GoldenOutput : public testing::TestWithParam<GoldenCase> {};

TEST_P(GoldenOutput, MatchesTheStoredBits) {
  const GoldenCase& c = GetParam();
  const std::vector<std::uint64_t> actual = AsBits(RunGoldenChain(c));
  const char* write = std::getenv("ORVEL_WRITE_GOLDEN");
  // Only the exact value 1 writes the files; any other value, or no value, compares.
  if (write != nullptr && std::string(write) == "1") {
    WriteLittleEndian(FixturePath(c), actual);
    GTEST_SKIP() << "wrote " << FixturePath(c);
  }
  const std::vector<std::uint64_t> expected = ReadLittleEndian(FixturePath(c));
  ASSERT_EQ(expected.size(), 2 * kFrames) << FixturePath(c);
  for (std::size_t i = 0; i < expected.size(); ++i) {
    // Stops at the first differing word. Indices below kFrames are left-channel frames, and the
    // rest are right-channel frames i % kFrames.
    ASSERT_EQ(actual[i], expected[i])
        << (i < kFrames ? "left" : "right") << " frame " << i % kFrames << ": "
        << std::bit_cast<double>(actual[i]) << " instead of " << std::bit_cast<double>(expected[i]);
  }
}

INSTANTIATE_TEST_SUITE_P(Rates, GoldenOutput,
                         testing::Values(GoldenCase{44100.0, 0.0}, GoldenCase{44100.0, 1.0},
                                         GoldenCase{96000.0, 0.0}, GoldenCase{96000.0, 1.0}),
                         [](const testing::TestParamInfo<GoldenCase>& param) {
                           // Gives names such as 44100Direct and 96000Oversampled.
                           return std::to_string(static_cast<int>(param.param.rate)) +
                                  (param.param.oversampling > 0.0 ? "Oversampled" : "Direct");
                         });

} // namespace
