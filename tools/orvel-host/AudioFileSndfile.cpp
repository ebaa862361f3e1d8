/*
 * Implements the reader, the writer and the output-format rules on libsndfile. Its choices rest on
 * sf_format_check probes, both for which extensions are offered and for which encoding an output
 * gets. A writer whose WAV data would pass mWavDataLimit is switched in MakeRoom: the finished WAV
 * is closed and reopened, and its raw sample bytes are copied into an RF64 file at an OutputFile's
 * temporary path, where later blocks go too. Close commits that copy over mPath, then reads the
 * header back to check that it counts every frame written.
 */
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

// Explains a failed sf_open. The non-throwing status call turns a missing path into "no such
// file", and only a readable regular file gets libsndfile's own reason, which sf_strerror(nullptr)
// gives for the last failed open.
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

// OutputFormat uses this to keep float or double input in its own encoding.
bool IsFloatEncoding(int format) {
  const int subtype = format & SF_FORMAT_SUBMASK;
  return subtype == SF_FORMAT_FLOAT || subtype == SF_FORMAT_DOUBLE;
}

// The outputs by extension: the container, and the codec for the lossy ones (0: the encoding is
// chosen).
struct OutputContainer {
  const char* extension;
  int container;
  int codec;
};

// The order here sets the order OutputExtensions prints; aif and aiff map to one container.
constexpr OutputContainer kOutputContainers[] = {
    {"wav", SF_FORMAT_WAV, 0},
    {"w64", SF_FORMAT_W64, 0},
    {"rf64", SF_FORMAT_RF64, 0},
    {"aif", SF_FORMAT_AIFF, 0},
    {"aiff", SF_FORMAT_AIFF, 0},
    {"flac", SF_FORMAT_FLAC, 0},
    {"caf", SF_FORMAT_CAF, 0},
    {"au", SF_FORMAT_AU, 0},
    {"ogg", SF_FORMAT_OGG, SF_FORMAT_VORBIS},
    {"opus", SF_FORMAT_OGG, SF_FORMAT_OPUS},
    {"mp3", SF_FORMAT_MPEG, SF_FORMAT_MPEG_LAYER_III},
};

// Whether this libsndfile writes the container, with its codec or with some encoding.
bool Writable(const OutputContainer& output) {
  const auto writes = [&](int subtype) {
    // A fixed 48 kHz stereo probe: it asks only whether the container takes the codec, or else
    // 16-bit or float samples.
    SF_INFO probe{0, 48000, 2, output.container | subtype, 0, 0};
    return sf_format_check(&probe) != 0;
  };
  return output.codec != 0 ? writes(output.codec) : writes(SF_FORMAT_PCM_16) || writes(SF_FORMAT_FLOAT);
}

// The extension's output, or null when there is none or the library cannot write it.
const OutputContainer* OutputForName(const std::string& path) {
  const std::string extension = LoweredExtension(path);
  for (const OutputContainer& output : kOutputContainers)
    if (extension == output.extension)
      return Writable(output) ? &output : nullptr;
  return nullptr;
}

int SampleBytes(int format) {
  switch (format & SF_FORMAT_SUBMASK) {
  case SF_FORMAT_PCM_16:
    return 2;
  case SF_FORMAT_PCM_24:
    return 3;
  case SF_FORMAT_DOUBLE:
    return 8;
  case SF_FORMAT_PCM_U8:
    return 1;
  default:
    // 32-bit integer and float samples, among others, take 4 bytes. MakeRoom multiplies this by
    // the channel count, so 24-bit stereo is 6 bytes a frame.
    return 4;
  }
}

// SF_INFO is taken by value, so sf_open's changes to it never reach the caller's copy.
SoundFile OpenForWriting(const std::string& path, const std::string& shown, SF_INFO info) {
  SoundFile file(sf_open(path.c_str(), SFM_WRITE, &info));
  if (!file)
    throw HostError("cannot write " + shown + ": " + sf_strerror(nullptr));
  // Integer files take values past full scale as full scale instead of wrapping round.
  sf_command(file.get(), SFC_SET_CLIPPING, nullptr, SF_TRUE);
  // The peak chunk carries the time of writing; without it the same render gives the same bytes.
  sf_command(file.get(), SFC_SET_ADD_PEAK_CHUNK, nullptr, SF_FALSE);
  return file;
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
  // The table's descriptions come first, so names read the same as with the WAV codec's
  // FormatName.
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
  // A folder is named as such before sf_open is tried.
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
}

int64_t ReadInterleaved(AudioFileStream& file, float* interleaved, int64_t frames, const std::string& path) {
  const sf_count_t got = sf_readf_float(&file, interleaved, frames);
  // A short count also means the end of the file, so failure is decided by sf_error rather than by
  // the count.
  if (sf_error(&file) != SF_ERR_NO_ERROR)
    throw HostError("cannot read " + path + ": " + sf_strerror(&file));
  return std::max<sf_count_t>(got, 0);
}

void WriteInterleaved(AudioFileStream& file, const float* interleaved, int64_t frames,
                      const std::string& path) {
  if (sf_writef_float(&file, interleaved, frames) != frames)
    throw HostError("cannot write " + path + ": " + sf_strerror(&file));
}

AudioFileWriter::AudioFileWriter(const std::string& path, const std::string& shown, int format, int channels,
                                 int sampleRate, int64_t wavDataLimit)
    : mPath(path), mShown(shown), mChannels(channels), mFormat(format) {
  SF_INFO info{};
  info.samplerate = sampleRate;
  info.channels = channels;
  info.format = format;
  // The format must hold this channel count and rate; the check runs before any file is created.
  if (channels < 1 || !sf_format_check(&info))
    throw HostError("cannot write " + mShown + ": " + FormatName(format) + " cannot hold " +
                    std::to_string(channels) + " channels at " + std::to_string(sampleRate) + " Hz");
  SF_INFO large = info;
  large.format = SF_FORMAT_RF64 | (format & SF_FORMAT_SUBMASK);
  // The limit applies only to WAV with an encoding from kEncodings that RF64 also accepts.
  // Otherwise mWavDataLimit stays 0 and the file is never converted.
  if ((format & SF_FORMAT_TYPEMASK) == SF_FORMAT_WAV && EncodingCoded(format & SF_FORMAT_SUBMASK) &&
      sf_format_check(&large))
    mWavDataLimit = wavDataLimit;
  mFile = OpenForWriting(mPath, mShown, info);
  mInterleaved.resize(static_cast<size_t>(kTransferFrames * mChannels));
}

void AudioFileWriter::MakeRoom(int64_t frames) {
  const int64_t frameBytes = static_cast<int64_t>(mChannels) * SampleBytes(mFormat);
  // Example: stereo float has 8-byte frames, so with the default limit of 4294963199 bytes, the
  // block that takes the file past 536870399 frames starts the copy. Once mLargeFile exists, later
  // blocks go straight to the RF64 file.
  if (mWavDataLimit <= 0 || mLargeFile || (mFrames + frames) * frameBytes <= mWavDataLimit)
    return;
  // The WAV file so far is complete; its sample bytes move over unchanged.
  const int result = sf_close(mFile.release());
  if (result != 0)
    throw HostError("cannot write " + mShown + ": " + sf_error_number(result));
  SF_INFO info{};
  // The closed WAV is reopened for reading. sf_read_raw then yields only its sample bytes, which
  // pass through unconverted because both files share the encoding.
  const SoundFile wav(sf_open(mPath.c_str(), SFM_READ, &info));
  if (!wav)
    throw HostError("cannot write " + mShown + ": " + sf_strerror(nullptr));
  // An OutputFile on mPath: the RF64 copy is written at its temporary path and replaces mPath only
  // when Close commits it.
  mLargeFile = std::make_unique<OutputFile>(mPath);
  info.format = SF_FORMAT_RF64 | (mFormat & SF_FORMAT_SUBMASK);
  mFile = OpenForWriting(mLargeFile->TemporaryPath(), mShown, info);
  std::vector<char> bytes(static_cast<size_t>(kTransferFrames * frameBytes));
  for (sf_count_t got = 0;
       (got = sf_read_raw(wav.get(), bytes.data(), static_cast<sf_count_t>(bytes.size()))) > 0;)
    if (sf_write_raw(mFile.get(), bytes.data(), got) != got)
      throw HostError("cannot write " + mShown + ": " + sf_strerror(mFile.get()));
  // From here on, Format() reports RF64, and Close names and checks the container as RF64.
  mFormat = info.format;
}

void AudioFileWriter::Close() {
  if (!mFile)
    return;
  sf_write_sync(mFile.get());
  // release() hands the handle to sf_close, so the closer cannot close it again. It also leaves
  // mFile empty, so a second Close returns at once.
  const int result = sf_close(mFile.release());
  if (result != 0)
    throw HostError("cannot finish " + mShown + ": " + sf_error_number(result));
  if (mLargeFile)
    mLargeFile->Commit();
  // Lossy streams count their frames only approximately.
  const int subtype = mFormat & SF_FORMAT_SUBMASK;
  if (subtype == SF_FORMAT_VORBIS || subtype == SF_FORMAT_OPUS || subtype == SF_FORMAT_MPEG_LAYER_III)
    return;
  SF_INFO info{};
  const SoundFile written(sf_open(mPath.c_str(), SFM_READ, &info));
  // The header is read back from mPath, which after the commit holds the RF64 copy when there is
  // one.
  if (!written || info.frames != mFrames)
    throw HostError("cannot finish " + mShown + ": its header counts " +
                    std::to_string(written ? info.frames : 0) + " of the " + std::to_string(mFrames) +
                    " frames written (too long for " + ContainerName(mFormat) + "; try .rf64, .w64 or .caf)");
}

int OutputFormat(const std::string& outputPath, int inputFormat, const std::string& encoding, int channels,
                 int sampleRate) {
  int container = inputFormat & SF_FORMAT_TYPEMASK;
  int codec = 0;
  // An output without an extension keeps the input's container.
  if (!LoweredExtension(outputPath).empty()) {
    const OutputContainer* output = OutputForName(outputPath);
    if (!output)
      throw UsageError("cannot write \"" + std::filesystem::path(outputPath).extension().string() +
                       "\" files; name the output with one of " + OutputExtensions());
    container = output->container;
    codec = output->codec;
  }
  // Example: out.wav from 16-bit WAV input with no --format has no codec and no named encoding,
  // and its input is not float; WAV accepts float in the probe, so the result is WAV | float.
  // out.ogg always gets Vorbis, and any --format with it is refused.
  int subtype = 0;
  if (codec != 0) {
    if (!encoding.empty())
      throw UsageError(ContainerName(container) + " files are encoded by their codec; leave out --format");
    subtype = codec;
  } else if (!encoding.empty()) {
    subtype = EncodingOption(encoding);
  } else if (IsFloatEncoding(inputFormat)) {
    subtype = inputFormat & SF_FORMAT_SUBMASK;
  } else {
    SF_INFO probe{0, sampleRate, channels, container | SF_FORMAT_FLOAT, 0, 0};
    subtype = sf_format_check(&probe) ? SF_FORMAT_FLOAT : inputFormat & SF_FORMAT_SUBMASK;
  }
  SF_INFO info{0, sampleRate, channels, container | subtype, 0, 0};
  // This last check catches a named encoding the container refuses, or a codec refused at this
  // rate.
  if (!sf_format_check(&info))
    throw UsageError(ContainerName(container) + " files cannot hold " + EncodingName(subtype) + " samples" +
                     (codec != 0         ? " at " + std::to_string(sampleRate) + " Hz"
                      : encoding.empty() ? ": choose an encoding with --format"
                                         : ": choose another --format"));
  return container | subtype;
}

std::string OutputExtensions() {
  std::string list;
  for (const OutputContainer& output : kOutputContainers)
    if (Writable(output))
      list += (list.empty() ? "." : ", .") + std::string(output.extension);
  return list;
}

std::string FormatName(int format) {
  return ContainerName(format) + ", " + EncodingName(format);
}

int FloatWavFormat() {
  return SF_FORMAT_WAV | SF_FORMAT_FLOAT;
}

} // namespace orvel::host
