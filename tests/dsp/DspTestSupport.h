/*
 * Shared helpers for the DSP tests: they set every parameter of a SignalPath, make reproducible
 * stereo or mono inputs, run a stereo signal through the path in blocks, and measure one frequency
 * component of a channel. A typical test builds its input with Silence, Noise or Sine, passes it
 * through RunChain, and then reads a tone from the output with AmplitudeAt after a settling
 * stretch.
 */
#pragma once

#include "dsp/SignalPath.h"
#include "plugin/ParamIndex.h"
#include "plugin/ParameterMapping.h"
#include "plugin/ParameterTable.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

namespace dsp_test {

// The parameters' defaults, by index: what the plug-in delivers right after construction.
inline constexpr std::array<double, kParamCount> kDefaultValues = [] {
  // Filled at compile time from kParameterTable, so a change to a default there is picked up here
  // with no second list to edit.
  std::array<double, kParamCount> values{};
  for (std::size_t i = 0; i < values.size(); ++i)
    values[i] = kParameterTable[i].defaultValue;
  return values;
}();

inline void ApplyAll(SignalPath& path, const std::array<double, kParamCount>& values) {
  // Applies the values in index order, each through ApplyParameterValue, the same entry point the
  // golden test uses for changes between blocks.
  for (int i = 0; i < kParamCount; ++i) {
    ApplyParameterValue(path, i, values[static_cast<std::size_t>(i)]);
  }
}

inline void ApplyDefaults(SignalPath& path) {
  ApplyAll(path, kDefaultValues);
}

// splitmix64: a reproducible stream on every platform.
class Prng {
public:
  explicit Prng(std::uint64_t seed) : mState(seed) {}
  std::uint64_t Next() {
    std::uint64_t z = (mState += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // Uniform in [-1, 1), exactly representable.
  double Bipolar() { return static_cast<double>(Next() >> 11) * 0x1p-52 - 1.0; }
  int Between(int lo, int hi) {
    // Inclusive at both ends: Between(1, 3) takes Next() % 3 and adds 1, giving 1, 2 or 3; hi must
    // be at least lo.
    return lo + static_cast<int>(Next() % static_cast<std::uint64_t>(hi - lo + 1));
  }

private:
  std::uint64_t mState;
};

struct Stereo {
  std::vector<double> left;
  std::vector<double> right;
  // Counts frames by the left channel alone, so both channels are expected to have the same
  // length.
  std::size_t Frames() const { return left.size(); }
};

inline Stereo Silence(std::size_t frames) {
  return {std::vector<double>(frames, 0.0), std::vector<double>(frames, 0.0)};
}

inline Stereo Noise(std::size_t frames, std::uint64_t seed, double amplitude) {
  Prng prng(seed);
  Stereo s = Silence(frames);
  for (std::size_t n = 0; n < frames; ++n) {
    // Left and right draw alternately from one stream, so the two channels differ while a single
    // seed fixes both.
    s.left[n] = amplitude * prng.Bipolar();
    s.right[n] = amplitude * prng.Bipolar();
  }
  return s;
}

// Runs the input through in blocks of the given sizes (cycled until every frame is used).
inline Stereo RunChain(SignalPath& path, const Stereo& in, double sampleRate,
                       const std::vector<int>& blockSizes) {
  Stereo out = Silence(in.Frames());
  std::size_t start = 0;
  // b indexes blockSizes cyclically, and the last block is cut to what remains: 1000 frames with
  // {512} run as 512 and then 488.
  for (std::size_t b = 0; start < in.Frames(); ++b) {
    const std::size_t remaining = in.Frames() - start;
    const std::size_t wanted = static_cast<std::size_t>(blockSizes[b % blockSizes.size()]);
    const std::size_t frames = wanted < remaining ? wanted : remaining;
    // The pointers are offset by start into the whole-signal buffers, so each block reads and
    // writes its own frames in place and out needs no copying afterwards.
    const double* inputs[2] = {in.left.data() + start, in.right.data() + start};
    double* outputs[2] = {out.left.data() + start, out.right.data() + start};
    path.ProcessBlock(inputs, outputs, static_cast<int>(frames), sampleRate);
    start += frames;
  }
  return out;
}

inline Stereo RunChain(SignalPath& path, const Stereo& in, double sampleRate) {
  return RunChain(path, in, sampleRate, {512});
}

inline std::vector<double> Sine(std::size_t frames, double frequency, double sampleRate, double amplitude) {
  std::vector<double> s(frames);
  for (std::size_t n = 0; n < frames; ++n) {
    s[n] = amplitude * std::sin(2.0 * std::numbers::pi * frequency * static_cast<double>(n) / sampleRate);
  }
  return s;
}

// Amplitude of the component at frequency in y[start, start + count); count should span whole periods.
inline double AmplitudeAt(const std::vector<double>& y, std::size_t start, std::size_t count,
                          double frequency, double sampleRate) {
  double sinSum = 0.0;
  double cosSum = 0.0;
  for (std::size_t n = start; n < start + count; ++n) {
    const double phase = 2.0 * std::numbers::pi * frequency * static_cast<double>(n) / sampleRate;
    sinSum += y[n] * std::sin(phase);
    cosSum += y[n] * std::cos(phase);
  }
  // Correlating with both sine and cosine and taking hypot gives the magnitude whatever the tone's
  // phase. Over whole periods each matching sum is amplitude * count / 2, hence the factor 2 /
  // count: a sine of amplitude 1.0 over 4800 frames gives a sum of 2400 and a result of 1.0.
  return 2.0 * std::hypot(sinSum, cosSum) / static_cast<double>(count);
}

} // namespace dsp_test
