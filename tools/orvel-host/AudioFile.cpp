#include "tools/orvel-host/AudioFile.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <iterator>

#include "tools/orvel-host/AudioFileBackend.h"
#include "tools/orvel-host/HostError.h"

namespace orvel::host {

namespace {

constexpr Encoding kEncodings[] = {
    {"pcm16", 0x0002, "16-bit integer"}, {"pcm24", 0x0003, "24-bit integer"},
    {"pcm32", 0x0004, "32-bit integer"}, {"float", 0x0006, "32-bit float"},
    {"double", 0x0007, "64-bit float"},  {"", 0x0005, "unsigned 8-bit integer"},
};

} // namespace

int EncodingOption(const std::string& option) {
  const auto named =
      std::find_if(std::begin(kEncodings), std::end(kEncodings), [&](const Encoding& candidate) {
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
  std::string extension = std::filesystem::path(path).extension().string();
  if (!extension.empty())
    extension.erase(0, 1);
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return extension;
}

int64_t AudioFileReader::Read(float* const* channels, int64_t frames) {
  int64_t done = 0;
  while (done < frames) {
    const int64_t wanted = std::min(kTransferFrames, frames - done);
    const int64_t got = ReadInterleaved(*mFile, mInterleaved.data(), wanted, mPath);
    for (int c = 0; c < mChannels; ++c)
      for (int64_t f = 0; f < got; ++f)
        channels[c][done + f] = mInterleaved[static_cast<size_t>(f * mChannels + c)];
    done += got;
    if (got < wanted)
      break;
  }
  return done;
}

void AudioFileWriter::Write(const float* const* channels, int64_t frames) {
  for (int64_t start = 0; start < frames; start += kTransferFrames) {
    const int64_t count = std::min(kTransferFrames, frames - start);
    for (int c = 0; c < mChannels; ++c)
      for (int64_t f = 0; f < count; ++f)
        mInterleaved[static_cast<size_t>(f * mChannels + c)] = channels[c][start + f];
    WriteInterleaved(*mFile, mInterleaved.data(), count, mPath);
  }
}

} // namespace orvel::host
