#include "tools/orvel-host/AudioFile.h"

#include <sndfile.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "tools/orvel-host/AudioFileBackend.h"
#include "tools/orvel-host/HostError.h"

namespace orvel::host {

void SoundFileCloser::operator()(AudioFileStream* file) const {
  sf_close(file);
}

namespace {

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

// The container libsndfile writes for the file name's extension, or 0.
int ContainerForName(const std::string& path) {
  std::string extension = LoweredExtension(path);
  if (extension.empty())
    return 0;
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
  if (const Encoding* known = EncodingCoded(subtype))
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

int64_t ReadInterleaved(AudioFileStream& file, float* interleaved, int64_t frames, const std::string& path) {
  const sf_count_t got = sf_readf_float(&file, interleaved, frames);
  if (sf_error(&file) != SF_ERR_NO_ERROR)
    throw HostError("cannot read " + path + ": " + sf_strerror(&file));
  return std::max<sf_count_t>(got, 0);
}

void WriteInterleaved(AudioFileStream& file, const float* interleaved, int64_t frames,
                      const std::string& path) {
  if (sf_writef_float(&file, interleaved, frames) != frames)
    throw HostError("cannot write " + path + ": " + sf_strerror(&file));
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
    subtype = EncodingOption(encoding);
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
