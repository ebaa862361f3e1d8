// The audio files through our own WAV codec, where the system has no libsndfile.
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>

#include "tools/orvel-host/AudioFile.h"
#include "tools/orvel-host/HostError.h"
#include "tools/orvel-host/WavCodec.h"

namespace orvel::host {

void SoundFileCloser::operator()(AudioFileStream* file) const {
  delete file;
}

namespace {

// Frames moved between a file and the planar channels at a time.
constexpr int64_t kTransferFrames = 4096;

struct Encoding {
  const char* name;
  int code;
  const char* description;
};

constexpr Encoding kEncodings[] = {
    {"pcm16", kWavPcm16, "16-bit integer"}, {"pcm24", kWavPcm24, "24-bit integer"},
    {"pcm32", kWavPcm32, "32-bit integer"}, {"float", kWavFloat, "32-bit float"},
    {"double", kWavDouble, "64-bit float"}, {"", kWavPcmU8, "unsigned 8-bit integer"},
};

std::string Lowered(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

} // namespace

AudioFileReader::AudioFileReader(const std::string& path) : mPath(path) {
  std::error_code error;
  if (std::filesystem::is_directory(path, error))
    throw HostError("cannot read " + path + ": it is a folder, not a file");
  if (!std::filesystem::exists(path, error))
    throw HostError("cannot read " + path + ": no such file");
  mFile.reset(WavStream::OpenForReading(path).release());
  mChannels = mFile->Channels();
  mSampleRate = mFile->SampleRate();
  mFormat = kWavContainer | mFile->Encoding();
  mFrames = mFile->Frames();
  mInterleaved.resize(static_cast<size_t>(kTransferFrames * mChannels));
}

int64_t AudioFileReader::Read(float* const* channels, int64_t frames) {
  int64_t done = 0;
  while (done < frames) {
    const int64_t got = mFile->ReadFrames(mInterleaved.data(), std::min(kTransferFrames, frames - done));
    if (got <= 0)
      break;
    for (int c = 0; c < mChannels; ++c)
      for (int64_t f = 0; f < got; ++f)
        channels[c][done + f] = mInterleaved[static_cast<size_t>(f * mChannels + c)];
    done += got;
  }
  return done;
}

AudioFileWriter::AudioFileWriter(const std::string& path, int format, int channels, int sampleRate)
    : mPath(path), mChannels(channels), mFormat(format) {
  if ((format & kContainerMask) != kWavContainer || !IsWritableWavEncoding(format & kEncodingMask))
    throw HostError("cannot write " + path + ": " + FormatName(format) + " cannot be written by this build");
  std::error_code error;
  if (std::filesystem::is_directory(path, error))
    throw HostError("cannot write " + path + ": it is a folder");
  mFile.reset(WavStream::Create(path, format & kEncodingMask, channels, sampleRate).release());
  mInterleaved.resize(static_cast<size_t>(kTransferFrames * mChannels));
}

void AudioFileWriter::Write(const float* const* channels, int64_t frames) {
  for (int64_t start = 0; start < frames; start += kTransferFrames) {
    const int64_t count = std::min(kTransferFrames, frames - start);
    for (int c = 0; c < mChannels; ++c)
      for (int64_t f = 0; f < count; ++f)
        mInterleaved[static_cast<size_t>(f * mChannels + c)] = channels[c][start + f];
    mFile->WriteFrames(mInterleaved.data(), count);
  }
}

void AudioFileWriter::Close() {
  if (!mFile)
    return;
  const SoundFile file(mFile.release());
  file->Finish();
}

// Only WAV files here: a name that asks for another container is refused rather than given WAV
// bytes under a misleading extension.
int OutputFormat(const std::string& outputPath, int inputFormat, const std::string& encoding, int channels,
                 int sampleRate) {
  static_cast<void>(channels);
  static_cast<void>(sampleRate);
  const std::string extension = Lowered(std::filesystem::path(outputPath).extension().string());
  if (!extension.empty() && extension != ".wav")
    throw UsageError("this build writes WAV files only: name the output " +
                     std::filesystem::path(outputPath).stem().string() + ".wav");
  int subtype = 0;
  if (!encoding.empty()) {
    const auto named =
        std::find_if(std::begin(kEncodings), std::end(kEncodings), [&](const Encoding& candidate) {
          return *candidate.name && encoding == candidate.name;
        });
    if (named == std::end(kEncodings))
      throw UsageError("--format takes pcm16, pcm24, pcm32, float or double, not \"" + encoding + "\"");
    subtype = named->code;
  } else {
    const int input = inputFormat & kEncodingMask;
    subtype = input == kWavFloat || input == kWavDouble ? input : kWavFloat;
  }
  return kWavContainer | subtype;
}

std::string FormatName(int format) {
  const std::string container =
      (format & kContainerMask) == kWavContainer ? "WAV (Microsoft)" : "unknown container";
  const auto known =
      std::find_if(std::begin(kEncodings), std::end(kEncodings),
                   [&](const Encoding& candidate) { return candidate.code == (format & kEncodingMask); });
  return container + ", " + (known != std::end(kEncodings) ? known->description : "unknown encoding");
}

int FloatWavFormat() {
  return kWavContainer | kWavFloat;
}

} // namespace orvel::host
