#pragma once

#include "dsp/HalfBandDecimator65.h"
#include "dsp/HalfBandFir129.h"
#include "dsp/LinearRangeMap.h"
#include "dsp/SectionDesign.h"
#include "dsp/SvfSection.h"

#include <array>
#include <atomic>
#include <cstdint>

// A snapshot of the values the parameters set and the block reads.
struct SignalPathSettings {
  std::int32_t latencyWhenEngaged;
  double lowBoost;
  double lowAtten;
  double highBoostDb;
  double highAttenDb;
  std::int32_t bellFrequency;
  std::int32_t shelfFrequency;
  double outputGain;
  std::int32_t engaged;
  std::int32_t oversamplingFactor;
  double bandwidthQ;
  double lowBoostFrequency;
  double lowAttenFrequency;
};

// The equaliser's signal path: parameter values in, stereo blocks of 64-bit samples through.
//
// Threads: the setters run on host and editor threads while ProcessBlock runs on the audio
// thread; each setting is one atomic field, written and read whole, without ordering between
// fields. ProcessBlock and ResetStream must not overlap each other.
//
// A new path is flat: no boost or cut, unity output, engaged, no oversampling, every selector at
// its first position. The plug-in delivers its parameters' defaults before the first block.
class SignalPath {
public:
  static constexpr std::size_t kLowFrequencyPositions = 4;
  static constexpr std::size_t kBellPositions = 7;
  static constexpr std::size_t kShelfPositions = 3;

  SignalPath() = default;

  // Any thread. Filter settings take effect at the next block, gains and switches at the next sample.
  // amount: 0 to 10.
  void SetLowBoost(double amount);
  void SetLowAtten(double amount);
  void SetHighBoostDb(double db);
  void SetHighAttenDb(double db);
  void SetBellQ(double q);
  void SetOutputGain(double gain);
  // A position below the count given above; others change nothing.
  void SetLowFrequencyPosition(std::size_t position);
  void SetBellPosition(std::size_t position);
  void SetShelfPosition(std::size_t position);
  void SetEngaged(bool engaged);
  void SetOversampling(bool on);

  // Audio thread. Two input and two output channels (an output may be its own channel's input).
  // Returns the latency in samples to report: 16, 80 with oversampling, 0 while disengaged.
  int ProcessBlock(const double* const* inputs, double* const* outputs, int nFrames, double sampleRate);

  // Audio thread, or before processing starts. Clears the six half-band filters.
  void ResetStream();

  SignalPathSettings Settings() const;
  const LinearRangeMap& LowBoostMap() const { return mLowBoostMap; }
  const SectionBank& Sections() const { return mSections; }
  const std::array<HalfBandDecimator65, 2>& Decimators() const { return mDecimators; }
  const std::array<HalfBandFir129, 2>& Upsamplers() const { return mUpsamplers; }
  const std::array<HalfBandFir129, 2>& Downsamplers() const { return mDownsamplers; }

private:
  void DesignSectionsForBlock(double sampleRate);
  void ProcessFrame(const double (&in)[2], double (&out)[2], double boostFactor);
  void ClearNonFiniteRecords();

  // Settings; each starts at the value its parameter's default gives.
  std::atomic<std::int32_t> mLatencyWhenEngaged{16};
  std::atomic<double> mLowBoost{0.0};
  std::atomic<double> mLowAtten{0.0};
  std::atomic<double> mHighBoostDb{0.0};
  std::atomic<double> mHighAttenDb{0.0};
  std::atomic<std::int32_t> mBellFrequency{2963};
  std::atomic<std::int32_t> mShelfFrequency{2000};
  std::atomic<double> mOutputGain{1.0};
  std::atomic<std::int32_t> mEngaged{1};
  std::atomic<std::int32_t> mOversamplingFactor{0};
  // Audio thread only: filled from mLowBoost at every block start.
  LinearRangeMap mLowBoostMap;
  // The bell's Q.
  std::atomic<double> mBandwidthMapResult{0.8};
  double mDenormalOffset = 1e-15;
  SectionBank mSections;
  std::atomic<double> mLowBoostFrequency{420.0};
  std::atomic<double> mLowAttenFrequency{1450.0};
  std::array<HalfBandDecimator65, 2> mDecimators;
  std::array<HalfBandFir129, 2> mUpsamplers;
  std::array<HalfBandFir129, 2> mDownsamplers;

  static_assert(std::atomic<double>::is_always_lock_free && std::atomic<std::int32_t>::is_always_lock_free);
};
