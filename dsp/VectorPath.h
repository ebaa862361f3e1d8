#pragma once

#include "dsp/HalfBandDecimator65.h"
#include "dsp/HalfBandFir129.h"
#include "dsp/SectionDesign.h"
#include "dsp/VectorKernels.h"

#include <array>
#include <cstdint>
#include <vector>

// The settings the vector path reads as the frames go by: the storage of the signal path's atomics.
struct LiveSettings {
  const double* lowBoost;
  const double* lowAtten;
  const std::int32_t* oversampling;
  const std::int32_t* engaged;
  const double* outputGain;
};

// The signal path's block in vector kernels, chunk by chunk, with the half-band histories held as
// flat streams that move only when a stream runs out of room, and the sections held field by field,
// in two records that take turns: a chunk reads one and writes the other, which becomes the current
// one once the chunk is known to be good. All memory is taken at construction.
class VectorPath {
public:
  static constexpr int kChunkFrames = 256;

  VectorPath();

  // Clears the half-band histories.
  void Reset();
  void Import(const std::array<HalfBandDecimator65, 2>& decimators,
              const std::array<HalfBandFir129, 2>& upsamplers,
              const std::array<HalfBandFir129, 2>& downsamplers);
  void Export(std::array<HalfBandDecimator65, 2>& decimators, std::array<HalfBandFir129, 2>& upsamplers,
              std::array<HalfBandFir129, 2>& downsamplers) const;
  // Coefficients and states.
  void ImportSections(const SectionBank& sections);
  void SetCoefficients(const SectionBank& sections);
  // States and last nodes.
  void ExportSections(SectionBank& sections) const;

  // Runs frames from 0 on and returns how many it ran: all of them, or fewer when a value near
  // overflow or not finite turned up, in which case the sections and histories are as they were
  // before the returned frame.
  int Process(const vector_kernels::Kernels& kernels, const double* const* inputs, double* const* outputs,
              int nFrames, const LiveSettings& live, double denormalOffset, double boostFactor);

private:
  // The values one half-band filter pair takes in on the sample's calls and on the zero's calls.
  class Streams {
  public:
    Streams();
    void Clear();
    void MakeRoom(int frames);
    void Advance(int frames) { mPosition += frames; }
    double* Sample() { return mSample.data() + 2 * mPosition; }
    double* Zero() { return mZero.data() + 2 * mPosition; }
    // Value of channel c taken in `back` frames ago (1: the latest).
    double& SampleAt(int back, int c) { return mSample[Index(back, c)]; }
    double& ZeroAt(int back, int c) { return mZero[Index(back, c)]; }
    double SampleAt(int back, int c) const { return mSample[Index(back, c)]; }
    double ZeroAt(int back, int c) const { return mZero[Index(back, c)]; }

  private:
    std::size_t Index(int back, int c) const { return static_cast<std::size_t>(2 * (mPosition - back) + c); }
    std::vector<double> mSample;
    std::vector<double> mZero;
    int mPosition = 0;
  };

  template <std::size_t Taps>
  static void ImportHistory(const std::array<double, Taps>& newestFirst, int c, Streams& s);
  template <std::size_t Taps> static std::array<double, Taps> ExportHistory(const Streams& s, int c);

  std::array<vector_kernels::SectionColumns, 2> mSections{};
  std::size_t mCurrentSections = 0;
  Streams mDecimator;
  Streams mUpsampler;
  Streams mDownsampler;
  std::vector<double> mShaped;
  std::vector<double> mClipped;
};
