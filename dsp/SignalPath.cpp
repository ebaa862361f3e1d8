/*
 * Implements the stereo equaliser: setters store atomics, and each ProcessBlock redesigns the
 * filter sections only when settings changed, runs as many frames as it can through the chosen
 * vector kernel and finishes the rest frame by frame on the scalar path. Filter histories and
 * section states live in two places, the records here and the VectorPath; mRecordsCurrent and
 * mVectorPathCurrent say which copy is up to date, and RecordsFromVectorPath and
 * VectorPathFromRecords copy across before either side runs or is read. After a scalar run,
 * records holding non-finite values are reset.
 */
#include "dsp/SignalPath.h"

#include "dsp/AsymmetricClip.h"
#include "dsp/FloatingPointMode.h"

#include <bit>
#include <cmath>

namespace {

// Relaxed throughout: each setting is read on its own and no order between fields is needed.
constexpr auto kRelaxed = std::memory_order_relaxed;

struct LowBandCorners {
  double boost;
  double atten;
};

// Indexed by the selector position. The positions are named by their display texts, which are not
// the frequencies used: "20Hz" of "Low Frequency" sets 420 Hz and 1450 Hz.
constexpr std::array<LowBandCorners, SignalPath::kLowFrequencyPositions> kLowBandCorners = {{
    {420.0, 1450.0},
    {900.0, 2600.0},
    {1750.0, 6075.0},
    {2750.0, 10000.0},
}};
// The last position, "16kHz", gets a bell frequency of its own.
constexpr std::array<std::int32_t, SignalPath::kBellPositions> kBellFrequencies = {2963,  3995,  5012, 7994,
                                                                                   10032, 12061, 16000};
constexpr std::array<std::int32_t, SignalPath::kShelfPositions> kShelfFrequencies = {2000, 4000, 7000};

// Null for the scalar kernel and in non-x86-64 builds; ProcessBlock treats null as scalar path
// only.
const vector_kernels::Kernels* KernelsFor(SignalKernel kernel) {
#if defined(__x86_64__)
  switch (kernel) {
  case SignalKernel::kSse2:
    return &vector_kernels::kSse2Kernels;
  case SignalKernel::kAvx2:
    return &vector_kernels::kAvx2Kernels;
  case SignalKernel::kAvx512:
    return &vector_kernels::kAvx512Kernels;
  case SignalKernel::kScalar:
    break;
  }
#else
  (void)kernel;
#endif
  return nullptr;
}

// Gives the vector kernels a plain pointer to the atomic's storage; the header's static_asserts
// keep its size equal to T's.
template <class T> const T* Storage(const std::atomic<T>& value) {
  return reinterpret_cast<const T*>(&value);
}

// Bitwise, so an identical NaN compares equal and 0.0 differs from -0.0; a NaN setting then does
// not force a redesign on every block.
bool SameBits(double a, double b) {
  return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

bool SameDesign(const SectionDesignInputs& a, const SectionDesignInputs& b) {
  return SameBits(a.lowBoostMultiplier, b.lowBoostMultiplier) &&
         SameBits(a.lowBoostFrequency, b.lowBoostFrequency) &&
         SameBits(a.lowAttenFrequency, b.lowAttenFrequency) && SameBits(a.bellQ, b.bellQ) &&
         SameBits(a.highBoostDb, b.highBoostDb) && a.bellFrequency == b.bellFrequency &&
         SameBits(a.highAttenDb, b.highAttenDb) && a.shelfFrequency == b.shelfFrequency;
}

} // namespace

SignalPath::SignalPath()
    : mBoostFactor(std::exp(1.3815510557964)), mKernel(FastestKernel()), mKernels(KernelsFor(mKernel)),
      mVectorPath(std::make_unique<VectorPath>()) {}

bool SignalPath::SetKernel(SignalKernel kernel) {
  // On refusal both mKernel and mKernels stay as they were.
  if (!KernelAvailable(kernel))
    return false;
  mKernel = kernel;
  mKernels = KernelsFor(kernel);
  return true;
}

const SectionBank& SignalPath::Sections() const {
  // Each getter first pulls state back from the vector path, so callers see it as the scalar path
  // would hold it.
  RecordsFromVectorPath();
  return mSections;
}

const std::array<HalfBandDecimator65, 2>& SignalPath::Decimators() const {
  RecordsFromVectorPath();
  return mDecimators;
}

const std::array<HalfBandFir129, 2>& SignalPath::Upsamplers() const {
  RecordsFromVectorPath();
  return mUpsamplers;
}

const std::array<HalfBandFir129, 2>& SignalPath::Downsamplers() const {
  RecordsFromVectorPath();
  return mDownsamplers;
}

void SignalPath::RecordsFromVectorPath() const {
  // The copy is skipped when the records are already current; either way they are current
  // afterwards.
  if (!mRecordsCurrent) {
    mVectorPath->Export(mDecimators, mUpsamplers, mDownsamplers);
    mVectorPath->ExportSections(mSections);
  }
  mRecordsCurrent = true;
}

void SignalPath::VectorPathFromRecords() {
  if (!mVectorPathCurrent) {
    mVectorPath->Import(mDecimators, mUpsamplers, mDownsamplers);
    mVectorPath->ImportSections(mSections);
  }
  mVectorPathCurrent = true;
}

// The five settings read per sample; the others reach the kernels only through the designed
// coefficients.
LiveSettings SignalPath::Live() const {
  return {Storage(mLowBoost), Storage(mLowAtten), Storage(mOversamplingFactor), Storage(mEngaged),
          Storage(mOutputGain)};
}

void SignalPath::SetLowBoost(double amount) {
  mLowBoost.store(amount, kRelaxed);
}
void SignalPath::SetLowAtten(double amount) {
  mLowAtten.store(amount, kRelaxed);
}
void SignalPath::SetHighBoostDb(double db) {
  mHighBoostDb.store(db, kRelaxed);
}
void SignalPath::SetHighAttenDb(double db) {
  mHighAttenDb.store(db, kRelaxed);
}
void SignalPath::SetBellQ(double q) {
  mBandwidthMapResult.store(q, kRelaxed);
}
void SignalPath::SetOutputGain(double gain) {
  mOutputGain.store(gain, kRelaxed);
}

void SignalPath::SetLowFrequencyPosition(std::size_t position) {
  // Out-of-range positions are ignored; both corners come from one table row but are stored
  // separately.
  if (position >= kLowBandCorners.size())
    return;
  mLowBoostFrequency.store(kLowBandCorners[position].boost, kRelaxed);
  mLowAttenFrequency.store(kLowBandCorners[position].atten, kRelaxed);
}

void SignalPath::SetBellPosition(std::size_t position) {
  if (position < kBellFrequencies.size())
    mBellFrequency.store(kBellFrequencies[position], kRelaxed);
}

void SignalPath::SetShelfPosition(std::size_t position) {
  if (position < kShelfFrequencies.size())
    mShelfFrequency.store(kShelfFrequencies[position], kRelaxed);
}

void SignalPath::SetEngaged(bool engaged) {
  mEngaged.store(engaged ? 1 : 0, kRelaxed);
}

void SignalPath::SetOversampling(bool on) {
  // Factor 2 pushes one zero sub-sample per frame through the up- and down-samplers in
  // ProcessFrame; 0 skips them.
  mOversamplingFactor.store(on ? 2 : 0, kRelaxed);
  mLatencyWhenEngaged.store(on ? 80 : 16, kRelaxed);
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
  // Runs even for an empty block, so the coefficients follow the settings whatever nFrames is.
  DesignSectionsForBlock(sampleRate);
  if (nFrames >= 1) {
    int done = 0;
    // Vector path only when a kernel table exists and the rounding and exception masks match what
    // the scalar path assumes.
    if (mKernels != nullptr && VectorKernelsMatchScalarHere()) {
      // Hands over any state the scalar path left in the records at the end of an earlier block.
      VectorPathFromRecords();
      // Returns the frames it finished, which may be fewer than nFrames; the scalar loop below
      // does the rest.
      done = mVectorPath->Process(*mKernels, inputs, outputs, nFrames, Live(), mDenormalOffset, mBoostFactor);
      // Any vector progress makes the records stale.
      if (done > 0)
        mRecordsCurrent = false;
    }
    if (done < nFrames) {
      RecordsFromVectorPath();
      // The scalar loop continues from the state the vector path left, so the vector copy is stale
      // from here.
      mVectorPathCurrent = false;
      for (int n = done; n < nFrames; ++n) {
        // Both inputs are read before either output is written, so buffers may be shared in place.
        const double in[2] = {inputs[0][n], inputs[1][n]};
        double out[2];
        ProcessFrame(in, out);
        outputs[0][n] = out[0];
        outputs[1][n] = out[1];
      }
      // Runs once per block after the scalar frames, not per frame.
      ClearNonFiniteRecords();
    }
  }
  // mEngaged is 0 or 1, so this is the latency or 0: 80 * 1 with oversampling engaged, 16 * 0 when
  // disengaged.
  return mLatencyWhenEngaged.load(kRelaxed) * mEngaged.load(kRelaxed);
}

void SignalPath::ResetStream() {
  // The sections' states carry over; the records take them before the histories are cleared.
  RecordsFromVectorPath();
  for (HalfBandDecimator65& decimator : mDecimators) {
    decimator.Reset();
  }
  for (HalfBandFir129& upsampler : mUpsamplers) {
    upsampler.Reset();
  }
  for (HalfBandFir129& downsampler : mDownsamplers) {
    downsampler.Reset();
  }
  // The vector path's own histories are cleared too, so whichever side runs next starts from empty
  // histories.
  mVectorPath->Reset();
}

void SignalPath::DesignSectionsForBlock(double sampleRate) {
  // Maps boost 0..10 onto the multiplier 2..1: boost 5 gives 2 - (5 / 10) * (2 - 1) = 1.5.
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
  // Same settings, same coefficients: the design is skipped, which keeps short blocks cheap.
  if (mDesigned && SameDesign(inputs, mDesignedFor) && SameBits(sampleRate, mDesignedRate))
    return;
  // Only coefficients, weights and gains are written, so integrator states carry on; the vector
  // path receives the same values.
  DesignSections(inputs, sampleRate, mSections);
  mVectorPath->SetCoefficients(mSections);
  // Remembered for the comparison above; a change in any input or in the sample rate forces the
  // next design.
  mDesignedFor = inputs;
  mDesignedRate = sampleRate;
  mDesigned = true;
}

void SignalPath::ProcessFrame(const double (&in)[2], double (&out)[2]) {
  // Gains and switches follow their settings from one sample to the next.
  const double lowBoost = mLowBoost.load(kRelaxed);
  const double lowAtten = mLowAtten.load(kRelaxed);
  const std::int32_t oversampling = mOversamplingFactor.load(kRelaxed);
  const std::int32_t engaged = mEngaged.load(kRelaxed);
  const double outputGain = mOutputGain.load(kRelaxed);

  // The channels share no state, so each runs its whole chain in turn.
  double shaped[2];
  for (std::size_t c = 0; c < 2; ++c) {
    // The small offset keeps the sections' integrators away from subnormals on silent input.
    const double x = mDenormalOffset + in[c];
    // Gains scale linearly: lowBoost 5 applies half of mBoostFactor to the low-passed band.
    const double boost = mSections[kBoostLowPass + c].Step(x) * (lowBoost / 10.0) * mBoostFactor;
    const double atten = mSections[kAttenLowPass + c].Step(x) * (lowAtten / 10.0);
    // Boost adds and atten subtracts a low band around the dry signal; with both at 0, y equals x.
    const double y = (boost - atten) + x;

    // Twice the rate: the sample, then the zero that follows it.
    SvfSection& bell = mSections[kBell + c];
    SvfSection& topLowPass = mSections[kTopLowPass + c];
    const double sampleHalf = topLowPass.Step(bell.Step(y));
    const double zeroHalf = topLowPass.Step(bell.Step(0.0));
    const double decimated = mDecimators[c].Process(sampleHalf, zeroHalf);

    // Shelf, then the DC high-pass, both at the base rate.
    shaped[c] = mSections[kDcHighPass + c].Step(mSections[kShelf + c].Step(decimated));
  }

  double clipped[2];
  if (oversampling > 0) {
    // The sample's own sub-sample gives the result; the down-sampler's later results are dropped.
    for (std::size_t c = 0; c < 2; ++c) {
      // The up-sampler's output is doubled to make up for the zero sub-samples; with factor 2 the
      // loop below runs once.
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
    // Engaged gives the clipped signal times the output gain; disengaged gives the input less
    // mDenormalOffset.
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
