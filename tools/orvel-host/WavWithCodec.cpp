// The audio files through our own WAV codec, where the system has no libsndfile.
#include <fstream>
#include <iterator>

#include "tools/orvel-host/HostError.h"
#include "tools/orvel-host/Wav.h"
#include "tools/orvel-host/WavCodec.h"

namespace orvel::host {

AudioBuffer ReadAudioFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file)
    throw HostError("cannot read " + path + ": cannot open the file");
  const std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(file),
                                         std::istreambuf_iterator<char>()};
  if (file.bad())
    throw HostError("cannot read " + path + ": the read failed");
  return DecodeWav(bytes, path);
}

void WriteFloatWav(const std::string& path, const AudioBuffer& audio) {
  // Encoded first, so that a refused buffer leaves no file behind.
  const std::vector<unsigned char> bytes = EncodeFloatWav(audio, path);
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  if (!file)
    throw HostError("cannot write " + path + ": cannot open the file");
  file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (!file.flush())
    throw HostError("cannot write " + path + ": the write failed");
}

} // namespace orvel::host
