#include "tools/orvel-host/DemoSignal.h"

#include <cmath>
#include <cstdint>

namespace orvel::host {

namespace {

constexpr double kSampleRate = 48000.0;
constexpr int kSeconds = 6;
constexpr double kTwoPi = 6.283185307179586;

struct Tone {
  double frequency;
  double amplitude;
  double rightPhase; // radians ahead in the right channel
};

constexpr Tone kTones[] = {
    {60.0, 0.16, 0.0}, {220.0, 0.10, 0.4}, {1000.0, 0.07, 0.8}, {4500.0, 0.05, 1.2}, {11000.0, 0.035, 1.6},
};

constexpr double kNoiseLevel = 0.02;
constexpr double kBurstLevel = 0.35;
constexpr double kBurstPeriod = 0.5;  // seconds
constexpr double kBurstDecay = 0.012; // seconds for the envelope to fall by e
constexpr double kBurstFrequency = 2500.0;
constexpr double kFade = 0.01; // seconds of fade at both ends

// A small fixed generator, so the noise is the same everywhere.
class Noise {
public:
  double Next() {
    mState ^= mState << 13;
    mState ^= mState >> 17;
    mState ^= mState << 5;
    return static_cast<double>(mState) / 2147483648.0 - 1.0;
  }

private:
  uint32_t mState = 0x4F52564Cu;
};

} // namespace

AudioBuffer MakeDemoSignal() {
  const auto frames = static_cast<size_t>(kSampleRate * kSeconds);
  AudioBuffer audio;
  audio.sampleRate = kSampleRate;
  audio.channels.assign(2, std::vector<float>(frames));
  Noise noise;
  for (size_t n = 0; n < frames; ++n) {
    const double t = static_cast<double>(n) / kSampleRate;
    const double fade = std::fmin(1.0, std::fmin(t, kSeconds - t) / kFade);
    const auto burst = static_cast<int>(t / kBurstPeriod);
    const double sinceBurst = t - burst * kBurstPeriod;
    const double envelope = kBurstLevel * std::exp(-sinceBurst / kBurstDecay);
    const double burstSignal =
        envelope * (0.5 * std::sin(kTwoPi * kBurstFrequency * sinceBurst) + 0.5 * noise.Next());
    for (size_t c = 0; c < 2; ++c) {
      double sample = kNoiseLevel * noise.Next();
      for (const Tone& tone : kTones)
        sample += tone.amplitude * std::sin(kTwoPi * tone.frequency * t + (c == 1 ? tone.rightPhase : 0.0));
      // Bursts sit mostly in one channel, alternating.
      sample += burstSignal * ((static_cast<size_t>(burst) % 2 == c) ? 1.0 : 0.3);
      audio.channels[c][n] = static_cast<float>(fade * sample);
    }
  }
  return audio;
}

} // namespace orvel::host
