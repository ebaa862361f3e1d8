/*
 * Runs the stereo signal path chunk by chunk through one table of vector kernels: the sections
 * kernel, then the clipper, then the output kernel. The half-band histories live in Streams, flat
 * interleaved buffers written at a position with the history in front of it. MakeRoom moves the
 * history back to the front only when a chunk would not fit, and Advance commits the chunk. The
 * section coefficients and states sit in two column records that swap after each good chunk.
 * Import and ImportSections load state from the scalar filters' newest-first histories and bank,
 * and Export and ExportSections hand it back.
 */
#include "dsp/VectorPath.h"

#include <algorithm>

namespace {

constexpr int kHistory = vector_kernels::kHistoryFrames;
// Room for a few chunks, so the history moves once every few blocks.
constexpr int kStreamFrames = kHistory + 4 * VectorPath::kChunkFrames;

using Columns = vector_kernels::SectionColumns;
// Each column record holds kSections entries, and the section loops below index them by bank
// position, so this ties the record's width to the bank's section count.
static_assert(vector_kernels::kSections == kSectionCount);

} // namespace

// Each stream holds kStreamFrames stereo frames: 72 history frames plus four 256-frame chunks
// makes 1096. The constructor zeroes them and puts the position just past the history.
VectorPath::Streams::Streams() : mSample(2 * kStreamFrames), mZero(2 * kStreamFrames) {
  Clear();
}

void VectorPath::Streams::Clear() {
  std::fill(mSample.begin(), mSample.end(), 0.0);
  std::fill(mZero.begin(), mZero.end(), 0.0);
  mPosition = kHistory;
}

void VectorPath::Streams::MakeRoom(int frames) {
  if (mPosition + frames <= kStreamFrames)
    return;
  // Example: at position 900, a 256-frame chunk would reach 1156, past 1096. The 72 frames from
  // 828 to 899 are copied to the front, and writing starts again at 72.
  for (std::vector<double>* stream : {&mSample, &mZero}) {
    const auto from = stream->begin() + 2 * (mPosition - kHistory);
    std::copy(from, from + 2 * kHistory, stream->begin());
  }
  mPosition = kHistory;
}

VectorPath::VectorPath() : mShaped(2 * kChunkFrames), mClipped(2 * kChunkFrames) {}

// Leaves both section records untouched.
void VectorPath::Reset() {
  mDecimator.Clear();
  mUpsampler.Clear();
  mDownsampler.Clear();
}

// A record's history, newest first, after its last call of a frame (the zero's): even places hold
// zero-call values, odd places sample-call values, each pair one frame older than the one before.
template <std::size_t Taps>
void VectorPath::ImportHistory(const std::array<double, Taps>& newestFirst, int c, Streams& s) {
  for (std::size_t k = 0; k < Taps; ++k) {
    // Each frame back takes two entries, the zero call first, so k = 4 and 5 land three frames
    // back. The oldest lands (Taps - 1) / 2 + 1 frames back, which must stay within the kHistory
    // frames in front of the position.
    const int back = static_cast<int>(k / 2) + 1;
    (k % 2 == 0 ? s.ZeroAt(back, c) : s.SampleAt(back, c)) = newestFirst[k];
  }
}

template <std::size_t Taps> std::array<double, Taps> VectorPath::ExportHistory(const Streams& s, int c) {
  // Reads the same places ImportHistory writes, so importing and then exporting with no chunk
  // between gives back the same array.
  std::array<double, Taps> newestFirst{};
  for (std::size_t k = 0; k < Taps; ++k) {
    const int back = static_cast<int>(k / 2) + 1;
    newestFirst[k] = k % 2 == 0 ? s.ZeroAt(back, c) : s.SampleAt(back, c);
  }
  return newestFirst;
}

void VectorPath::ImportSections(const SectionBank& sections) {
  // Coefficients go into both records but states only into the current one, whose states the next
  // chunk reads.
  SetCoefficients(sections);
  Columns& columns = mSections[mCurrentSections];
  for (std::size_t i = 0; i < sections.size(); ++i) {
    const SvfSection& s = sections[i];
    columns.field[Columns::kIc1][i] = s.ic1eq;
    columns.field[Columns::kIc2][i] = s.ic2eq;
    columns.field[Columns::kBand][i] = s.bandValue;
    columns.field[Columns::kLow][i] = s.lowValue;
    columns.field[Columns::kDiff][i] = s.diffValue;
  }
}

void VectorPath::SetCoefficients(const SectionBank& sections) {
  // Both records get the coefficients because either one may be the kernel's input on a later
  // chunk.
  for (Columns& columns : mSections) {
    for (std::size_t i = 0; i < sections.size(); ++i) {
      const SvfSection& s = sections[i];
      const double coefficients[] = {s.a1, s.a2, s.a3, s.m0, s.m1, s.m2};
      for (int k = 0; k < 6; ++k)
        columns.field[Columns::kA1 + k][i] = coefficients[k];
    }
  }
}

void VectorPath::ExportSections(SectionBank& sections) const {
  // After Process this record holds the states after the last good chunk. Coefficients are not
  // copied back.
  const Columns& columns = mSections[mCurrentSections];
  for (std::size_t i = 0; i < sections.size(); ++i) {
    SvfSection& s = sections[i];
    s.ic1eq = columns.field[Columns::kIc1][i];
    s.ic2eq = columns.field[Columns::kIc2][i];
    s.bandValue = columns.field[Columns::kBand][i];
    s.lowValue = columns.field[Columns::kLow][i];
    s.diffValue = columns.field[Columns::kDiff][i];
  }
}

void VectorPath::Import(const std::array<HalfBandDecimator65, 2>& decimators,
                        const std::array<HalfBandFir129, 2>& upsamplers,
                        const std::array<HalfBandFir129, 2>& downsamplers) {
  // Reset zeroes the streams and sets each position to kHistory, which the history indices assume.
  Reset();
  for (int c = 0; c < 2; ++c) {
    const auto i = static_cast<std::size_t>(c);
    ImportHistory(decimators[i].History(), c, mDecimator);
    ImportHistory(upsamplers[i].History(), c, mUpsampler);
    ImportHistory(downsamplers[i].History(), c, mDownsampler);
  }
}

void VectorPath::Export(std::array<HalfBandDecimator65, 2>& decimators,
                        std::array<HalfBandFir129, 2>& upsamplers,
                        std::array<HalfBandFir129, 2>& downsamplers) const {
  for (int c = 0; c < 2; ++c) {
    const auto i = static_cast<std::size_t>(c);
    decimators[i].SetHistory(ExportHistory<HalfBandDecimator65::kTaps>(mDecimator, c));
    upsamplers[i].SetHistory(ExportHistory<HalfBandFir129::kTaps>(mUpsampler, c));
    downsamplers[i].SetHistory(ExportHistory<HalfBandFir129::kTaps>(mDownsampler, c));
  }
}

int VectorPath::Process(const vector_kernels::Kernels& kernels, const double* const* inputs,
                        double* const* outputs, int nFrames, const LiveSettings& live, double denormalOffset,
                        double boostFactor) {
  for (int start = 0; start < nFrames;) {
    // Example: 600 frames run as chunks of 256, 256 and 88.
    const int frames = std::min(kChunkFrames, nFrames - start);
    // Room is made before Sample and Zero are taken, because both point at the position that
    // MakeRoom may reset.
    mDecimator.MakeRoom(frames);
    mUpsampler.MakeRoom(frames);
    mDownsampler.MakeRoom(frames);

    // Every field is set here or by the kernel: no clearing of the kernel's room per chunk.
    vector_kernels::SectionsJob front;
    front.input[0] = inputs[0] + start;
    front.input[1] = inputs[1] + start;
    front.frames = frames;
    front.denormalOffset = denormalOffset;
    front.boostFactor = boostFactor;
    front.lowBoost = live.lowBoost;
    front.lowAtten = live.lowAtten;
    front.sections = &mSections[mCurrentSections];
    // The kernel reads the current record and writes the other, so a dropped chunk leaves the
    // current record as it was.
    front.sectionsAfter = &mSections[1 - mCurrentSections];
    front.decimatorSample = mDecimator.Sample();
    front.decimatorZero = mDecimator.Zero();
    front.shaped = mShaped.data();
    front.bounded = false;
    kernels.sections(front);
    // The frames before start are fully written out. This chunk's writes to the streams lie past
    // their positions, and the next call overwrites them.
    if (!front.bounded)
      return start;

    vector_kernels::ClipJob clip{};
    clip.shaped = mShaped.data();
    clip.frames = frames;
    clip.oversampling = live.oversampling;
    clip.upSample = mUpsampler.Sample();
    clip.upZero = mUpsampler.Zero();
    clip.downSample = mDownsampler.Sample();
    clip.downZero = mDownsampler.Zero();
    clip.clipped = mClipped.data();
    kernels.clip(clip);
    if (!clip.bounded)
      return start;

    // Nothing is kept from a chunk until it is known to be good, and nothing is written out before.
    mCurrentSections = 1 - mCurrentSections;
    mDecimator.Advance(frames);
    // The 129-tap streams move only by the frames the clipper oversampled; the decimator moves by
    // every frame.
    mUpsampler.Advance(clip.oversampledFrames);
    mDownsampler.Advance(clip.oversampledFrames);

    const vector_kernels::OutputJob out{{inputs[0] + start, inputs[1] + start},
                                        {outputs[0] + start, outputs[1] + start},
                                        mClipped.data(),
                                        frames,
                                        denormalOffset,
                                        live.engaged,
                                        live.outputGain};
    kernels.output(out);
    start += frames;
  }
  // Reached when every chunk was bounded. With nFrames zero or negative no chunk runs, and nFrames
  // comes back as it was.
  return nFrames;
}
