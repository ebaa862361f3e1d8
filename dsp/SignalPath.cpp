#include "dsp/SignalPath.h"

#include "dsp/AsymmetricClip.h"
#include "plugin/ParamIndex.h"

#include <cmath>
#include <optional>

namespace {

constexpr auto kRelaxed = std::memory_order_relaxed;

struct LowBandCorners {
  double boost;
  double atten;
};

// Indexed by the selector position. The positions are named by their display texts, which are not
// the frequencies used: "20Hz" of "Low Frequency" sets 420 Hz and 1450 Hz.
constexpr std::array<LowBandCorners, 4> kLowBandCorners = {{
    {420.0, 1450.0},
    {900.0, 2600.0},
    {1750.0, 6075.0},
    {2750.0, 10000.0},
}};
// The last position, "16kHz", gets a bell frequency of its own.
constexpr std::array<std::int32_t, 7> kBellFrequencies = {2963, 3995, 5012, 7994, 10032, 12061, 16000};
constexpr std::array<std::int32_t, 3> kShelfFrequencies = {2000, 4000, 7000};

// The position a stepped value selects (truncated toward zero), if the table has one.
std::optional<std::size_t> Position(double v, std::size_t positionCount) {
  if (!(v > -1.0 && v < static_cast<double>(positionCount))) {
    return std::nullopt;
  }
  return static_cast<std::size_t>(static_cast<std::int32_t>(v));
}

} // namespace

void SignalPath::ApplyParameter(int index, double v) {
  switch (index) {
  case kLowBoost:
    mLowBoost.store(v, kRelaxed);
    break;
  case kLowAtten:
    mLowAtten.store(v, kRelaxed);
    break;
  case kHighBoost:
    mHighBoostDb.store(v * 2.2, kRelaxed);
    break;
  case kHighAtten:
    mHighAttenDb.store(v * -2.0, kRelaxed);
    break;
  case kHighBandwidth: {
    LinearRangeMap bandwidthMap;
    bandwidthMap.Set(v, 0.0, 10.0, 0.8, 0.4);
    mBandwidthMapResult.store(bandwidthMap.result, kRelaxed);
    break;
  }
  case kOutput:
    mOutputGain.store(std::pow(10.0, v / 20.0), kRelaxed);
    break;
  case kLowFrequency:
    if (const auto n = Position(v, kLowBandCorners.size())) {
      mLowBoostFrequency.store(kLowBandCorners[*n].boost, kRelaxed);
      mLowAttenFrequency.store(kLowBandCorners[*n].atten, kRelaxed);
    }
    break;
  case kHighFrequency:
    if (const auto n = Position(v, kBellFrequencies.size())) {
      mBellFrequency.store(kBellFrequencies[*n], kRelaxed);
    }
    break;
  case kHighAttenFrequency:
    if (const auto n = Position(v, kShelfFrequencies.size())) {
      mShelfFrequency.store(kShelfFrequencies[*n], kRelaxed);
    }
    break;
  case kBypass:
    if (const auto n = Position(v, 2)) {
      mEngaged.store(static_cast<std::int32_t>(*n), kRelaxed);
    }
    break;
  case kOversampling:
    if (const auto n = Position(v, 2)) {
      const bool on = *n == 1;
      mOversamplingFactor.store(on ? 2 : 0, kRelaxed);
      mLatencyWhenEngaged.store(on ? 80 : 16, kRelaxed);
    }
    break;
  default:
    break;
  }
}

SignalPathSettings SignalPath::Settings() const {
  return {mLatencyWhenEngaged.load(kRelaxed),
          mLowBoost.load(kRelaxed),
          mLowAtten.load(kRelaxed),
          mHighBoostDb.load(kRelaxed),
          mHighAttenDb.load(kRelaxed),
          mBellFrequency.load(kRelaxed),
          mShelfFrequency.load(kRelaxed),
          mOutputGain.load(kRelaxed),
          mEngaged.load(kRelaxed),
          mOversamplingFactor.load(kRelaxed),
          mBandwidthMapResult.load(kRelaxed),
          mLowBoostFrequency.load(kRelaxed),
          mLowAttenFrequency.load(kRelaxed)};
}

int SignalPath::ProcessBlock(const double* const* inputs, double* const* outputs, int nFrames,
                             double sampleRate) {
  DesignSectionsForBlock(sampleRate);
  if (nFrames >= 1) {
    // About +12 dB, though not exactly 10^(12/20).
    const double boostFactor = std::exp(1.3815510557964);
    for (int n = 0; n < nFrames; ++n) {
      // Both inputs are read before either output is written, so buffers may be shared in place.
      const double in[2] = {inputs[0][n], inputs[1][n]};
      double out[2];
      ProcessFrame(in, out, boostFactor);
      outputs[0][n] = out[0];
      outputs[1][n] = out[1];
    }
    ClearNonFiniteRecords();
  }
  return mLatencyWhenEngaged.load(kRelaxed) * mEngaged.load(kRelaxed);
}

void SignalPath::ResetStream() {
  for (HalfBandDecimator65& decimator : mDecimators) {
    decimator.Reset();
  }
  for (HalfBandFir129& upsampler : mUpsamplers) {
    upsampler.Reset();
  }
  for (HalfBandFir129& downsampler : mDownsamplers) {
    downsampler.Reset();
  }
}

void SignalPath::DesignSectionsForBlock(double sampleRate) {
  mLowBoostMap.Set(mLowBoost.load(kRelaxed), 0.0, 10.0, 2.0, 1.0);
  const SectionDesignInputs inputs{
      mLowBoostMap.result,
      mLowBoostFrequency.load(kRelaxed),
      mLowAttenFrequency.load(kRelaxed),
      mBandwidthMapResult.load(kRelaxed),
      mHighBoostDb.load(kRelaxed),
      mBellFrequency.load(kRelaxed),
      mHighAttenDb.load(kRelaxed),
      mShelfFrequency.load(kRelaxed),
  };
  DesignSections(inputs, sampleRate, mSections);
}

void SignalPath::ProcessFrame(const double (&in)[2], double (&out)[2], double boostFactor) {
  // Gains and switches follow their settings from one sample to the next.
  const double lowBoost = mLowBoost.load(kRelaxed);
  const double lowAtten = mLowAtten.load(kRelaxed);
  const std::int32_t oversampling = mOversamplingFactor.load(kRelaxed);
  const std::int32_t engaged = mEngaged.load(kRelaxed);
  const double outputGain = mOutputGain.load(kRelaxed);

  // The channels share no state, so each runs its whole chain in turn.
  double shaped[2];
  for (std::size_t c = 0; c < 2; ++c) {
    const double x = mDenormalOffset + in[c];
    const double boost = mSections[kBoostLowPass + c].Step(x) * (lowBoost / 10.0) * boostFactor;
    const double atten = mSections[kAttenLowPass + c].Step(x) * (lowAtten / 10.0);
    const double y = (boost - atten) + x;

    // Twice the rate: the sample, then the zero that follows it.
    SvfSection& bell = mSections[kBell + c];
    SvfSection& topLowPass = mSections[kTopLowPass + c];
    const double sampleHalf = topLowPass.Step(bell.Step(y));
    const double zeroHalf = topLowPass.Step(bell.Step(0.0));
    const double decimated = mDecimators[c].Process(sampleHalf, zeroHalf);

    shaped[c] = mSections[kDcHighPass + c].Step(mSections[kShelf + c].Step(decimated));
  }

  double clipped[2];
  if (oversampling > 0) {
    // The sample's own sub-sample gives the result; the down-sampler's later results are dropped.
    for (std::size_t c = 0; c < 2; ++c) {
      clipped[c] = mDownsamplers[c].Process(AsymmetricClip(2.0 * mUpsamplers[c].Process(shaped[c])));
      for (std::int32_t j = 1; j < oversampling; ++j) {
        mDownsamplers[c].Process(AsymmetricClip(2.0 * mUpsamplers[c].Process(0.0)));
      }
    }
  } else {
    for (std::size_t c = 0; c < 2; ++c) {
      clipped[c] = AsymmetricClip(shaped[c]);
    }
  }

  for (std::size_t c = 0; c < 2; ++c) {
    out[c] = engaged != 0 ? clipped[c] * outputGain : in[c] - mDenormalOffset;
  }
}

void SignalPath::ClearNonFiniteRecords() {
  // A non-finite sample would otherwise stay in the integrators for good; return each record it
  // reached to rest so the next block starts clean.
  for (SvfSection& section : mSections) {
    if (!std::isfinite(section.ic1eq) || !std::isfinite(section.ic2eq)) {
      section.ClearState();
    }
  }
  for (HalfBandDecimator65& decimator : mDecimators) {
    if (decimator.HoldsNonFinite()) {
      decimator.Reset();
    }
  }
  for (HalfBandFir129& upsampler : mUpsamplers) {
    if (upsampler.HoldsNonFinite()) {
      upsampler.Reset();
    }
  }
  for (HalfBandFir129& downsampler : mDownsamplers) {
    if (downsampler.HoldsNonFinite()) {
      downsampler.Reset();
    }
  }
}
