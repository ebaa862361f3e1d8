#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "tools/orvel-host/AudioBuffer.h"
#include "tools/orvel-host/OutputFile.h"

// The open file of the library that reads and writes it: libsndfile's, or, where there is no
// libsndfile (Windows), our own WAV codec's.
#if defined(_WIN32)
namespace orvel::host {
class WavStream;
}
using AudioFileStream = orvel::host::WavStream;
#else
struct sf_private_tag;
using AudioFileStream = sf_private_tag;
#endif

namespace orvel::host {

// Audio files, read and written a few thousand frames at a time, so that a file of any length
// takes the same memory. Samples travel as 32-bit floats in planar channels; integer files read
// scaled to -1..1 and write clipped to it. Main thread. Without libsndfile only WAV files are read
// and written.

struct SoundFileCloser {
  void operator()(AudioFileStream* file) const;
};
using SoundFile = std::unique_ptr<AudioFileStream, SoundFileCloser>;

class AudioFileReader {
public:
  // Throws HostError naming the file and why it cannot be read: missing, a folder, unreadable,
  // not audio that libsndfile reads, no channels or no sample rate.
  explicit AudioFileReader(const std::string& path);

  const std::string& Path() const { return mPath; }
  int Channels() const { return mChannels; }
  int SampleRate() const { return mSampleRate; }
  // The length the file states; -1 when it states none.
  int64_t Frames() const { return mFrames; }
  // libsndfile's format code (container | encoding).
  int Format() const { return mFormat; }

  // Reads up to frames frames into channels[0 .. Channels()-1]; returns how many it read, 0 at
  // the end. Throws HostError when the file cannot be read further.
  int64_t Read(float* const* channels, int64_t frames);

private:
  std::string mPath;
  SoundFile mFile;
  int mChannels = 0;
  int mSampleRate = 0;
  int64_t mFrames = -1;
  int mFormat = 0;
  std::vector<float> mInterleaved;
};

// What was written: the largest magnitude, and how many samples an integer encoding limited to
// full scale.
struct WrittenLevels {
  float peak = 0.0f;
  int64_t limited = 0;
};

class AudioFileWriter {
public:
  // The most sample bytes that a WAV header counts, with room for the chunks before them.
  static constexpr int64_t kLargestWavData = 0xFFFFFFFFLL - 4096;

  // Writes output's temporary file in format (container | encoding); a WAV file that would hold
  // more than wavDataLimit bytes of samples, what its header can count, becomes RF64. Throws
  // HostError, naming the output, when it cannot.
  AudioFileWriter(const OutputFile& output, int format, int channels, int sampleRate,
                  int64_t wavDataLimit = kLargestWavData);
  // Writes path itself, for files that are not the tool's outputs (test fixtures).
  AudioFileWriter(const std::string& path, int format, int channels, int sampleRate);

  // What is written: RF64 once a WAV file grew too large.
  int Format() const { return mFormat; }
  // Throws HostError when the frames cannot be written.
  void Write(const float* const* channels, int64_t frames);
  // Finishes the file and checks that its header counts every frame written; throws HostError
  // when either fails. The destructor closes quietly.
  void Close();
  const WrittenLevels& Levels() const { return mLevels; }

private:
  AudioFileWriter(const std::string& path, const std::string& shown, int format, int channels, int sampleRate,
                  int64_t wavDataLimit);
  // Before frames more frames: a WAV file they would outgrow is copied into RF64.
  void MakeRoom(int64_t frames);

  std::string mPath;  // the file written
  std::string mShown; // the output's name in messages
  SoundFile mFile;
  int mChannels = 0;
  int mFormat = 0;
  int64_t mFrames = 0;
  int64_t mWavDataLimit = 0;              // 0: never RF64
  std::unique_ptr<OutputFile> mLargeFile; // the RF64 copy that replaces the file when finished
  WrittenLevels mLevels;
  std::vector<float> mInterleaved;
};

// The format an output file is written in: the container that its name's extension asks for
// (".wav", ".aif" or ".aiff", ".flac", ...: see OutputExtensions), else the input's; the encoding that
// `encoding` names
// ("pcm16", "pcm24", "pcm32", "float", "double"), else the input's when it is float or double,
// else 32-bit float where the container holds floats, else the input's. Throws UsageError for an
// unknown encoding or one the container cannot hold.
int OutputFormat(const std::string& outputPath, int inputFormat, const std::string& encoding, int channels,
                 int sampleRate);

// The extensions an output may have, as ".wav, .w64, ...": what the audio library here writes.
std::string OutputExtensions();

// Whether the encoding holds only values within full scale (the integer ones).
bool LimitsToFullScale(int format);

// "WAV, 24-bit integer" and the like.
std::string FormatName(int format);

// The format of WriteFloatWav's files.
int FloatWavFormat();

// Whole files, for the demo's signal and for tests.
AudioBuffer ReadAudioFile(const std::string& path);
// Written through an OutputFile: complete or not at all.
void WriteFloatWav(const std::string& path, const AudioBuffer& audio);

} // namespace orvel::host
