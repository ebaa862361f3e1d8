#pragma once

#include <cstdint>

// The vector kernels' view of one chunk of a block. The kernels are built once per instruction set,
// each in its own translation unit; they meet the rest of the code only through these plain records
// and tables, so no inline function compiled for a wider instruction set can leak into code that
// runs on any 64-bit x86 processor.
//
// Streams hold one stereo frame per two doubles (left, right). A stream pointer points at the first
// frame of the chunk; the history lies before it.
namespace vector_kernels {

// Frames of history every stream keeps in front of the chunk.
inline constexpr int kHistoryFrames = 72;

inline constexpr int kSections = 12;

// The sections field by field, in index order, so that a field of several sections loads as one
// vector: the coefficients a1, a2, a3, m0, m1, m2, the states ic1eq, ic2eq and the last nodes.
struct SectionColumns {
  enum Field { kA1, kA2, kA3, kM0, kM1, kM2, kIc1, kIc2, kBand, kLow, kDiff, kFields };
  alignas(64) double field[kFields][kSections];
};

// The twelve sections, with the decimator between the double-rate ones and the shelf, for one chunk.
struct SectionsJob {
  const double* input[2];
  int frames;
  double denormalOffset;
  double boostFactor;
  // Live settings, read as the frames go by.
  const double* lowBoost;
  const double* lowAtten;
  // Coefficients and states in; the states after the chunk out, into the other record.
  const SectionColumns* sections;
  SectionColumns* sectionsAfter;
  // The double-rate values going into the decimator: from the sample, from the zero after it.
  double* decimatorSample;
  double* decimatorZero;
  // Out: the high-pass output per frame.
  double* shaped;
  // Out: every value taken into the decimator was finite and far from overflow.
  bool bounded;
  // Room for the kernel to lay the coefficients out as vectors, up to six of them: read from memory
  // on every step, they leave the registers to the states where registers are few.
  alignas(64) double coefficientLanes[6][6][8];
};

// The clipper, directly or between the 129-tap filters, for one chunk.
struct ClipJob {
  const double* shaped;
  int frames;
  // Live setting, read as the frames go by.
  const std::int32_t* oversampling;
  // The values the up- and down-sampler take in on the sample's call and on the zero's call; at the
  // next oversampled frame.
  double* upSample;
  double* upZero;
  double* downSample;
  double* downZero;
  double* clipped;
  // Out: frames that went through the 129-tap filters.
  int oversampledFrames;
  // Out: every value taken into a 129-tap filter was finite and far from overflow.
  bool bounded;
};

struct OutputJob {
  const double* input[2];
  double* output[2];
  const double* clipped;
  int frames;
  double denormalOffset;
  // Live settings, read for every frame.
  const std::int32_t* engaged;
  const double* outputGain;
};

struct Kernels {
  void (*sections)(SectionsJob& job);
  void (*clip)(ClipJob& job);
  void (*output)(const OutputJob& job);
};

extern const Kernels kSse2Kernels;
extern const Kernels kAvx2Kernels;
extern const Kernels kAvx512Kernels;

} // namespace vector_kernels
