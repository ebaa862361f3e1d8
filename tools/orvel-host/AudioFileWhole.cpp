// Whole audio files, read and written through the streaming reader and writer.
#include <cmath>
#include <vector>

#include "tools/orvel-host/AudioFile.h"
#include "tools/orvel-host/HostError.h"

namespace orvel::host {

namespace {

constexpr int64_t kWholeFileBlockFrames = 4096;

} // namespace

AudioBuffer ReadAudioFile(const std::string& path) {
  AudioFileReader reader(path);
  AudioBuffer audio;
  audio.sampleRate = reader.SampleRate();
  audio.channels.assign(static_cast<size_t>(reader.Channels()), {});
  std::vector<float*> pointers(audio.channels.size());
  for (int64_t total = 0;;) {
    for (size_t c = 0; c < audio.channels.size(); ++c) {
      // Each pass grows every channel by one block and reads into its tail, so a file that states
      // no length still reads whole.
      audio.channels[c].resize(static_cast<size_t>(total + kWholeFileBlockFrames));
      pointers[c] = audio.channels[c].data() + total;
    }
    const int64_t read = reader.Read(pointers.data(), kWholeFileBlockFrames);
    total += read;
    // A short read marks the end. For example, 5000 frames read 4096, then 904 into an 8192-frame
    // buffer, which is cut back to 5000.
    if (read < kWholeFileBlockFrames) {
      for (auto& channel : audio.channels)
        channel.resize(static_cast<size_t>(total));
      return audio;
    }
  }
}

void WriteFloatWav(const std::string& path, const AudioBuffer& audio) {
  if (audio.Channels() < 1)
    throw HostError("cannot write " + path + ": no channels");
  OutputFile output(path);
  {
    AudioFileWriter writer(output, FloatWavFormat(), audio.Channels(),
                           static_cast<int>(std::lround(audio.sampleRate)));
    std::vector<const float*> pointers;
    for (const auto& channel : audio.channels)
      pointers.push_back(channel.data());
    writer.Write(pointers.data(), audio.Frames());
    writer.Close();
  }
  output.Commit();
}

} // namespace orvel::host
