/*
 * Backend-independent halves of the audio file readers and writers: the encoding table behind
 * --format and format names, and loops that move samples between planar channels and one
 * interleaved buffer of kTransferFrames frames, the shape the backend's ReadInterleaved and
 * WriteInterleaved take. Write also gathers WrittenLevels and calls MakeRoom before each block.
 */
#include "tools/orvel-host/AudioFile.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <iterator>

#include "tools/orvel-host/AudioFileBackend.h"
#include "tools/orvel-host/FilePath.h"
#include "tools/orvel-host/HostError.h"

namespace orvel::host {

namespace {

// The entry with the empty option can be named in a file's format but can never be chosen with
// --format.
constexpr Encoding kEncodings[] = {
    {"pcm16", 0x0002, "16-bit integer"}, {"pcm24", 0x0003, "24-bit integer"},
    {"pcm32", 0x0004, "32-bit integer"}, {"float", 0x0006, "32-bit float"},
    {"double", 0x0007, "64-bit float"},  {"", 0x0005, "unsigned 8-bit integer"},
};

} // namespace

int EncodingOption(const std::string& option) {
  const auto named =
      std::find_if(std::begin(kEncodings), std::end(kEncodings), [&](const Encoding& candidate) {
        // The empty-option test keeps EncodingOption("") from matching that entry, so an empty
        // name throws like any unknown one.
        return *candidate.option && option == candidate.option;
      });
  if (named == std::end(kEncodings))
    throw UsageError("--format takes pcm16, pcm24, pcm32, float or double, not \"" + option + "\"");
  return named->code;
}

const Encoding* EncodingCoded(int code) {
  const auto coded = std::find_if(std::begin(kEncodings), std::end(kEncodings),
                                  [&](const Encoding& candidate) { return candidate.code == code; });
  return coded != std::end(kEncodings) ? coded : nullptr;
}

std::string LoweredExtension(const std::string& path) {
  std::string extension = Utf8Path(SystemPath(path).extension());
  if (!extension.empty())
    extension.erase(0, 1);
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return extension;
}

int64_t AudioFileReader::Read(float* const* channels, int64_t frames) {
  // Not before: a file that states thousands of channels is refused before it costs memory.
  if (mInterleaved.empty())
    mInterleaved.resize(static_cast<size_t>(kTransferFrames * mChannels));
  // Example: 10000 frames are read as 4096, 4096 and 1808; a block shorter than asked means the
  // file ended, so the loop stops there.
  int64_t done = 0;
  while (done < frames) {
    const int64_t wanted = std::min(kTransferFrames, frames - done);
    const int64_t got = ReadInterleaved(*mFile, mInterleaved.data(), wanted, mPath);
    // Frame f of channel c sits at f * mChannels + c; in stereo, frame 3's right sample is at 7.
    for (int c = 0; c < mChannels; ++c)
      for (int64_t f = 0; f < got; ++f)
        channels[c][done + f] = mInterleaved[static_cast<size_t>(f * mChannels + c)];
    done += got;
    if (got < wanted)
      break;
  }
  return done;
}

AudioFileWriter::AudioFileWriter(const OutputFile& output, int format, int channels, int sampleRate,
                                 int64_t wavDataLimit)
    : AudioFileWriter(output.TemporaryPath(), output.Name(), format, channels, sampleRate, wavDataLimit) {}

AudioFileWriter::AudioFileWriter(const std::string& path, int format, int channels, int sampleRate)
    : AudioFileWriter(path, path, format, channels, sampleRate, 0) {}

bool LimitsToFullScale(int format) {
  const int encoding = format & 0xFFFF;
  // The integer entries of kEncodings fall in this range; float 0x0006 and double 0x0007 do not,
  // so their samples are never counted as limited.
  return encoding >= 0x0001 && encoding <= 0x0005;
}

void AudioFileWriter::Write(const float* const* channels, int64_t frames) {
  const bool limits = LimitsToFullScale(mFormat);
  for (int64_t start = 0; start < frames; start += kTransferFrames) {
    const int64_t count = std::min(kTransferFrames, frames - start);
    for (int c = 0; c < mChannels; ++c)
      for (int64_t f = 0; f < count; ++f) {
        const float sample = channels[c][start + f];
        const float magnitude = std::fabs(sample);
        if (limits && magnitude > 1.0f)
          ++mLevels.limited;
        // With an integer encoding, 1.5 counts as limited and raises the peak only to 1.0, as the
        // file holds it; with float, it raises the peak to 1.5.
        mLevels.peak = std::max(mLevels.peak, limits ? std::min(magnitude, 1.0f) : magnitude);
        mInterleaved[static_cast<size_t>(f * mChannels + c)] = sample;
      }
    // This runs before the write, so a block that would take a WAV file past its limit lands in
    // the RF64 copy.
    MakeRoom(count);
    WriteInterleaved(*mFile, mInterleaved.data(), count, mShown);
    mFrames += count;
  }
}

} // namespace orvel::host
