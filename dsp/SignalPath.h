#pragma once

#include "dsp/HalfBandDecimator65.h"
#include "dsp/HalfBandFir129.h"
#include "dsp/LinearRangeMap.h"
#include "dsp/SectionDesign.h"
#include "dsp/SignalKernel.h"
#include "dsp/SvfSection.h"
#include "dsp/VectorPath.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>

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
//
// Blocks run in the fastest vector kernel the processor has, which gives the scalar path's bits; a
// block falls back to the scalar path from the chunk where a value near overflow or not finite
// turns up, and as a whole while the rounding is not to nearest or an exception is unmasked
// (flush-to-zero and denormals-are-zero keep the kernels).
class SignalPath {
public:
  static constexpr std::size_t kLowFrequencyPositions = 4;
  static constexpr std::size_t kBellPositions = 7;
  static constexpr std::size_t kShelfPositions = 3;

  SignalPath();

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

  // Not while a block runs. Chooses the code that runs the blocks, for tests and benchmarks; a
  // kernel this processor lacks is refused (false) and the choice stays.
  bool SetKernel(SignalKernel kernel);
  SignalKernel Kernel() const { return mKernel; }

  SignalPathSettings Settings() const;
  // Not while a block runs: the records as the scalar path would hold them.
  const LinearRangeMap& LowBoostMap() const { return mLowBoostMap; }
  const SectionBank& Sections() const;
  const std::array<HalfBandDecimator65, 2>& Decimators() const;
  const std::array<HalfBandFir129, 2>& Upsamplers() const;
  const std::array<HalfBandFir129, 2>& Downsamplers() const;

private:
  void DesignSectionsForBlock(double sampleRate);
  void ProcessFrame(const double (&in)[2], double (&out)[2]);
  void ClearNonFiniteRecords();
  LiveSettings Live() const;
  // The half-band histories and the sections' states live in the records while the scalar path
  // runs and in the vector path while it runs; these bring them where they are needed.
  void RecordsFromVectorPath() const;
  void VectorPathFromRecords();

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
  mutable SectionBank mSections;
  std::atomic<double> mLowBoostFrequency{420.0};
  std::atomic<double> mLowAttenFrequency{1450.0};
  mutable std::array<HalfBandDecimator65, 2> mDecimators;
  mutable std::array<HalfBandFir129, 2> mUpsamplers;
  mutable std::array<HalfBandFir129, 2> mDownsamplers;

  // About +12 dB, though not exactly 10^(12/20).
  const double mBoostFactor;
  // The settings the section coefficients were last designed from.
  SectionDesignInputs mDesignedFor{};
  double mDesignedRate = 0.0;
  bool mDesigned = false;

  SignalKernel mKernel;
  const vector_kernels::Kernels* mKernels = nullptr;
  std::unique_ptr<VectorPath> mVectorPath;
  mutable bool mRecordsCurrent = true;
  bool mVectorPathCurrent = true;

  // The kernels read the atomics' storage with atomic loads of their own.
  static_assert(std::atomic<double>::is_always_lock_free && std::atomic<std::int32_t>::is_always_lock_free);
  static_assert(sizeof(std::atomic<double>) == sizeof(double) &&
                sizeof(std::atomic<std::int32_t>) == sizeof(std::int32_t));
};
