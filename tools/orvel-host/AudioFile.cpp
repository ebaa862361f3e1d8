#include "tools/orvel-host/AudioFile.h"

#include <sndfile.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <system_error>

#include "tools/orvel-host/HostError.h"

namespace orvel::host {

void SoundFileCloser::operator()(AudioFileStream* file) const {
  sf_close(file);
}

namespace {

// Frames moved between a file and the planar channels at a time.
constexpr int64_t kTransferFrames = 4096;

struct Encoding {
  const char* name;
  int subtype;
  const char* description;
};

constexpr Encoding kEncodings[] = {
    {"pcm16", SF_FORMAT_PCM_16, "16-bit integer"}, {"pcm24", SF_FORMAT_PCM_24, "24-bit integer"},
    {"pcm32", SF_FORMAT_PCM_32, "32-bit integer"}, {"float", SF_FORMAT_FLOAT, "32-bit float"},
    {"double", SF_FORMAT_DOUBLE, "64-bit float"},
};

std::string ReadProblem(const std::string& path) {
  std::error_code error;
  const std::filesystem::file_status status = std::filesystem::status(path, error);
  if (!std::filesystem::exists(status))
    return "no such file";
  if (std::filesystem::is_directory(status))
    return "it is a folder, not a file";
  if (access(path.c_str(), R_OK) != 0)
    return "permission denied";
  return std::string("not an audio file that libsndfile reads (") + sf_strerror(nullptr) + ")";
}

bool IsFloatEncoding(int format) {
  const int subtype = format & SF_FORMAT_SUBMASK;
  return subtype == SF_FORMAT_FLOAT || subtype == SF_FORMAT_DOUBLE;
}

std::string Lowered(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

// The container libsndfile writes for the file name's extension, or 0.
int ContainerForName(const std::string& path) {
  std::string extension = Lowered(std::filesystem::path(path).extension().string());
  if (extension.empty())
    return 0;
  extension.erase(0, 1);
  if (extension == "aif")
    extension = "aiff";
  int count = 0;
  sf_command(nullptr, SFC_GET_FORMAT_MAJOR_COUNT, &count, sizeof count);
  for (int i = 0; i < count; ++i) {
    SF_FORMAT_INFO info{};
    info.format = i;
    if (sf_command(nullptr, SFC_GET_FORMAT_MAJOR, &info, sizeof info) == 0 && info.extension &&
        extension == info.extension)
      return info.format & SF_FORMAT_TYPEMASK;
  }
  return 0;
}

std::string ContainerName(int format) {
  SF_FORMAT_INFO info{};
  info.format = format & SF_FORMAT_TYPEMASK;
  if (sf_command(nullptr, SFC_GET_FORMAT_INFO, &info, sizeof info) == 0 && info.name)
    return info.name;
  return "unknown container";
}

std::string EncodingName(int format) {
  const int subtype = format & SF_FORMAT_SUBMASK;
  const auto known = std::find_if(std::begin(kEncodings), std::end(kEncodings),
                                  [&](const Encoding& candidate) { return candidate.subtype == subtype; });
  if (known != std::end(kEncodings))
    return known->description;
  SF_FORMAT_INFO info{};
  info.format = subtype;
  if (sf_command(nullptr, SFC_GET_FORMAT_INFO, &info, sizeof info) == 0 && info.name)
    return info.name;
  return "unknown encoding";
}

} // namespace

AudioFileReader::AudioFileReader(const std::string& path) : mPath(path) {
  std::error_code error;
  if (std::filesystem::is_directory(path, error))
    throw HostError("cannot read " + path + ": it is a folder, not a file");
  SF_INFO info{};
  mFile.reset(sf_open(path.c_str(), SFM_READ, &info));
  if (!mFile)
    throw HostError("cannot read " + path + ": " + ReadProblem(path));
  if (info.channels < 1 || info.samplerate < 1)
    throw HostError("cannot read " + path + ": it states no channels or no sample rate");
  mChannels = info.channels;
  mSampleRate = info.samplerate;
  mFormat = info.format;
  // A stream may state no length, or a bogus one.
  mFrames = info.frames >= 0 && info.frames < SF_COUNT_MAX ? info.frames : -1;
  mInterleaved.resize(static_cast<size_t>(kTransferFrames * mChannels));
}

int64_t AudioFileReader::Read(float* const* channels, int64_t frames) {
  int64_t done = 0;
  while (done < frames) {
    const sf_count_t wanted = std::min(kTransferFrames, frames - done);
    const sf_count_t got = sf_readf_float(mFile.get(), mInterleaved.data(), wanted);
    if (got <= 0)
      break;
    for (int c = 0; c < mChannels; ++c)
      for (sf_count_t f = 0; f < got; ++f)
        channels[c][done + f] = mInterleaved[static_cast<size_t>(f * mChannels + c)];
    done += got;
    if (got < wanted)
      break;
  }
  if (sf_error(mFile.get()) != SF_ERR_NO_ERROR)
    throw HostError("cannot read " + mPath + ": " + sf_strerror(mFile.get()));
  return done;
}

AudioFileWriter::AudioFileWriter(const std::string& path, int format, int channels, int sampleRate)
    : mPath(path), mChannels(channels), mFormat(format) {
  SF_INFO info{};
  info.samplerate = sampleRate;
  info.channels = channels;
  info.format = format;
  if (channels < 1 || !sf_format_check(&info))
    throw HostError("cannot write " + path + ": " + FormatName(format) + " cannot hold " +
                    std::to_string(channels) + " channels at " + std::to_string(sampleRate) + " Hz");
  std::error_code error;
  if (std::filesystem::is_directory(path, error))
    throw HostError("cannot write " + path + ": it is a folder");
  mFile.reset(sf_open(path.c_str(), SFM_WRITE, &info));
  if (!mFile)
    throw HostError("cannot write " + path + ": " + sf_strerror(nullptr));
  // Integer files take values past full scale as full scale instead of wrapping round.
  sf_command(mFile.get(), SFC_SET_CLIPPING, nullptr, SF_TRUE);
  // The peak chunk carries the time of writing; without it the same render gives the same bytes.
  sf_command(mFile.get(), SFC_SET_ADD_PEAK_CHUNK, nullptr, SF_FALSE);
  mInterleaved.resize(static_cast<size_t>(kTransferFrames * mChannels));
}

void AudioFileWriter::Write(const float* const* channels, int64_t frames) {
  for (int64_t start = 0; start < frames; start += kTransferFrames) {
    const int64_t count = std::min(kTransferFrames, frames - start);
    for (int c = 0; c < mChannels; ++c)
      for (int64_t f = 0; f < count; ++f)
        mInterleaved[static_cast<size_t>(f * mChannels + c)] = channels[c][start + f];
    if (sf_writef_float(mFile.get(), mInterleaved.data(), count) != count)
      throw HostError("cannot write " + mPath + ": " + sf_strerror(mFile.get()));
  }
}

void AudioFileWriter::Close() {
  if (!mFile)
    return;
  sf_write_sync(mFile.get());
  const int result = sf_close(mFile.release());
  if (result != 0)
    throw HostError("cannot finish " + mPath + ": " + sf_error_number(result));
}

int OutputFormat(const std::string& outputPath, int inputFormat, const std::string& encoding, int channels,
                 int sampleRate) {
  int container = ContainerForName(outputPath);
  if (container == 0)
    container = inputFormat & SF_FORMAT_TYPEMASK;
  int subtype = 0;
  if (!encoding.empty()) {
    const auto named = std::find_if(std::begin(kEncodings), std::end(kEncodings),
                                    [&](const Encoding& candidate) { return encoding == candidate.name; });
    if (named == std::end(kEncodings))
      throw UsageError("--format takes pcm16, pcm24, pcm32, float or double, not \"" + encoding + "\"");
    subtype = named->subtype;
  } else if (IsFloatEncoding(inputFormat)) {
    subtype = inputFormat & SF_FORMAT_SUBMASK;
  } else {
    SF_INFO probe{0, sampleRate, channels, container | SF_FORMAT_FLOAT, 0, 0};
    subtype = sf_format_check(&probe) ? SF_FORMAT_FLOAT : inputFormat & SF_FORMAT_SUBMASK;
  }
  SF_INFO info{0, sampleRate, channels, container | subtype, 0, 0};
  if (!sf_format_check(&info))
    throw UsageError(ContainerName(container) + " files cannot hold " + EncodingName(subtype) + " samples: " +
                     (encoding.empty() ? "choose an encoding with --format" : "choose another --format"));
  return container | subtype;
}

std::string FormatName(int format) {
  return ContainerName(format) + ", " + EncodingName(format);
}

int FloatWavFormat() {
  return SF_FORMAT_WAV | SF_FORMAT_FLOAT;
}

} // namespace orvel::host
