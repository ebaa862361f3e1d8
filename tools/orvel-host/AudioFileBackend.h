#pragma once

#include <cstdint>
#include <string>

#include "tools/orvel-host/AudioFile.h"

// What the library behind the audio files (libsndfile, or our WAV codec) gives AudioFile.cpp's
// readers and writers.
namespace orvel::host {

// Frames moved between a file and the planar channels at a time.
inline constexpr int64_t kTransferFrames = 4096;

// Reads up to `frames` interleaved frames, fewer only at the end; throws HostError naming `path`.
int64_t ReadInterleaved(AudioFileStream& file, float* interleaved, int64_t frames, const std::string& path);
// Throws HostError naming `path` when the frames cannot be written.
void WriteInterleaved(AudioFileStream& file, const float* interleaved, int64_t frames,
                      const std::string& path);

// A sample encoding by the code libsndfile gives it, which our WAV codec uses too.
struct Encoding {
  const char* option; // what --format calls it; empty for one it cannot write
  int code;
  const char* description;
};

// The code of the encoding --format names; throws UsageError for a name it does not know.
int EncodingOption(const std::string& option);
// Null when there is no such encoding.
const Encoding* EncodingCoded(int code);

// The file name's extension in lower case without its dot; empty without one.
std::string LoweredExtension(const std::string& path);

} // namespace orvel::host
