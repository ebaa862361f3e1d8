#pragma once

#include <cstdint>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace orvel::host {

// A small RIFF/WAVE codec of our own, for builds that have no libsndfile. It reads integer PCM of
// 8, 16, 24 and 32 bits (scaled to -1..1 as libsndfile scales them) and 32- and 64-bit floats, in
// plain or extensible format chunks, from WAV and RF64 files; it writes 16-, 24- and 32-bit integer
// PCM (clipped to full scale) and 32- and 64-bit floats. Files are read and written a block of
// frames at a time. A written file keeps a JUNK chunk the size of RF64's ds64 chunk before its
// format, so that one grown too large for a WAV header becomes RF64 in place (EBU Tech 3306).

// Format codes are container | encoding, with the values libsndfile gives the same formats, so
// that a code means the same file in every build.
constexpr int kWavContainer = 0x010000;
constexpr int kRf64Container = 0x220000;
constexpr int kContainerMask = 0x0FFF0000;
constexpr int kEncodingMask = 0x0000FFFF;
enum WavEncoding : int {
  kWavPcm16 = 0x0002,
  kWavPcm24 = 0x0003,
  kWavPcm32 = 0x0004,
  kWavPcmU8 = 0x0005,
  kWavFloat = 0x0006,
  kWavDouble = 0x0007,
};

// Whether the codec writes the encoding (8-bit files it reads only).
bool IsWritableWavEncoding(int encoding);

// An open WAV file, read or written as interleaved 32-bit floats.
class WavStream {
public:
  // Finds the format and the data of the file. Throws HostError "cannot read <path>: <reason>"
  // when it cannot be opened or is no WAV file the codec reads.
  static std::unique_ptr<WavStream> OpenForReading(const std::string& path);
  // Creates the file with a header that Finish() completes: as RF64 when it holds more than
  // rf64Past bytes of samples or more than a WAV header counts; with rf64Past 0 it stays WAV and
  // refuses samples past what the header counts. Throws HostError "cannot write <path>: <reason>"
  // for an encoding it does not write, no channels, a sample rate below 1 Hz, or a file it cannot
  // create.
  static std::unique_ptr<WavStream> Create(const std::string& path, int encoding, int channels,
                                           int sampleRate, int64_t rf64Past = 0);
  // A written file that was not finished is finished here, quietly.
  ~WavStream();
  WavStream(const WavStream&) = delete;
  WavStream& operator=(const WavStream&) = delete;

  int Channels() const { return mChannels; }
  int SampleRate() const { return mSampleRate; }
  WavEncoding Encoding() const { return mEncoding; }
  // kWavContainer or kRf64Container: as read, or as finished (before that, kWavContainer).
  int Container() const { return mContainer; }
  // Read: the whole frames of the data chunk that the file holds (a chunk cut short counts what
  // is there). Written: the frames so far.
  int64_t Frames() const { return mFrames; }

  // Reads up to frames frames; returns how many, 0 at the end. Throws HostError when the file
  // cannot be read further.
  int64_t ReadFrames(float* interleaved, int64_t frames);
  // Throws HostError when the frames cannot be written or the file would outgrow the format.
  void WriteFrames(const float* interleaved, int64_t frames);
  // Writes the sizes into the header and closes the file; throws HostError when that fails.
  void Finish();

private:
  WavStream(const std::string& path, int channels, int sampleRate, WavEncoding encoding);
  int BytesPerSample() const;
  uint32_t HeaderBytes() const;
  // The most sample bytes a WAV header counts.
  int64_t WavCapacity() const;
  void WriteHeader(int64_t dataBytes, bool rf64);

  std::string mPath;
  std::fstream mFile;
  int mChannels;
  int mSampleRate;
  WavEncoding mEncoding;
  int mContainer = kWavContainer;
  int64_t mFrames = 0;
  int64_t mRf64Past = 0;   // written: the sample bytes past which the file is RF64; 0: never
  int64_t mFramesLeft = 0; // still to read
  bool mWriting = false;
  std::vector<unsigned char> mBlock;
};

} // namespace orvel::host
