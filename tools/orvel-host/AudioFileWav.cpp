// The audio files through our own WAV codec, where the system has no libsndfile.
#include <filesystem>
#include <system_error>

#include "tools/orvel-host/AudioFile.h"
#include "tools/orvel-host/AudioFileBackend.h"
#include "tools/orvel-host/FilePath.h"
#include "tools/orvel-host/HostError.h"
#include "tools/orvel-host/WavCodec.h"

namespace orvel::host {

// Deletes the WavStream that a SoundFile owns.
void SoundFileCloser::operator()(AudioFileStream* file) const {
  delete file;
}

AudioFileReader::AudioFileReader(const std::string& path) : mPath(path) {
  std::error_code error;
  // The folder and missing-file messages match the libsndfile reader's, and both are checked
  // before the codec opens the file.
  if (std::filesystem::is_directory(SystemPath(path), error))
    throw HostError("cannot read " + path + ": it is a folder, not a file");
  if (!std::filesystem::exists(SystemPath(path), error))
    throw HostError("cannot read " + path + ": no such file");
  mFile.reset(WavStream::OpenForReading(path).release());
  mChannels = mFile->Channels();
  mSampleRate = mFile->SampleRate();
  // Container and encoding combine as in libsndfile's format codes, so callers mask them the same
  // way with either backend.
  mFormat = mFile->Container() | mFile->Encoding();
  mFrames = mFile->Frames();
}

int64_t ReadInterleaved(AudioFileStream& file, float* interleaved, int64_t frames, const std::string&) {
  return file.ReadFrames(interleaved, frames);
}

void WriteInterleaved(AudioFileStream& file, const float* interleaved, int64_t frames, const std::string&) {
  file.WriteFrames(interleaved, frames);
}

AudioFileWriter::AudioFileWriter(const std::string& path, const std::string& shown, int format, int channels,
                                 int sampleRate, int64_t wavDataLimit)
    : mPath(path), mShown(shown), mChannels(channels), mFormat(format) {
  // Only the WAV container with an encoding the codec writes passes; anything else is refused
  // before a file is created.
  if ((format & kContainerMask) != kWavContainer || !IsWritableWavEncoding(format & kEncodingMask))
    throw HostError("cannot write " + mShown + ": " + FormatName(format) +
                    " cannot be written by this build");
  // The limit goes to the codec, which handles RF64 itself, so MakeRoom here does nothing.
  mFile.reset(WavStream::Create(mPath, format & kEncodingMask, channels, sampleRate, wavDataLimit).release());
  mInterleaved.resize(static_cast<size_t>(kTransferFrames * mChannels));
}

// The codec turns a file that outgrew the limit into RF64 when it finishes it, or refuses to
// outgrow a WAV header without a limit.
void AudioFileWriter::MakeRoom(int64_t) {}

void AudioFileWriter::Close() {
  if (!mFile)
    return;
  // Ownership moves to a local first. mFile is then empty whatever Finish does, so a second Close
  // returns at once, and the stream is deleted on leaving.
  const SoundFile file(mFile.release());
  file->Finish();
  // After finishing, the codec reports its container, RF64 when the file outgrew its limit; the
  // encoding stays as asked.
  mFormat = file->Container() | (mFormat & kEncodingMask);
  int64_t counted = 0;
  try {
    // Reading the file back checks its header. A HostError from opening leaves counted at 0 for
    // the message below.
    counted = WavStream::OpenForReading(mPath)->Frames();
  } catch (const HostError&) {
    // Counts nothing, as reported below.
  }
  if (counted != mFrames)
    throw HostError("cannot finish " + mShown + ": its header counts " + std::to_string(counted) +
                    " of the " + std::to_string(mFrames) + " frames written");
}

// Only WAV files here: a name that asks for another container is refused rather than given WAV
// bytes under a misleading extension.
int OutputFormat(const std::string& outputPath, int inputFormat, const std::string& encoding, int channels,
                 int sampleRate) {
  // Channels and rate play no part in this choice.
  static_cast<void>(channels);
  static_cast<void>(sampleRate);
  const std::string extension = LoweredExtension(outputPath);
  // Example: "out.flac" is refused, while "out" and "out.WAV" both give WAV.
  if (!extension.empty() && extension != "wav")
    throw UsageError("cannot write \"." + extension + "\" files; name the output with one of " +
                     OutputExtensions());
  int subtype = 0;
  if (!encoding.empty()) {
    subtype = EncodingOption(encoding);
  } else {
    const int input = inputFormat & kEncodingMask;
    // Float or double input keeps its encoding; anything else, 24-bit input for one, becomes
    // 32-bit float.
    subtype = input == kWavFloat || input == kWavDouble ? input : kWavFloat;
  }
  return kWavContainer | subtype;
}

std::string FormatName(int format) {
  const int code = format & kContainerMask;
  const std::string container = code == kWavContainer    ? "WAV (Microsoft)"
                                : code == kRf64Container ? "RF64 (RIFF 64)"
                                                         : "unknown container";
  const Encoding* known = EncodingCoded(format & kEncodingMask);
  return container + ", " + (known ? known->description : "unknown encoding");
}

std::string OutputExtensions() {
  return ".wav";
}

int FloatWavFormat() {
  return kWavContainer | kWavFloat;
}

} // namespace orvel::host
