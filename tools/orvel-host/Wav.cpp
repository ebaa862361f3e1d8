/*
 * Reads any audio file libsndfile opens into planar float channels, and writes planar buffers back
 * out as 32-bit float WAV. Both directions pass through one interleaved scratch buffer of
 * kChunkFrames frames, converting between libsndfile's interleaved frames and the buffer's one
 * vector per channel. SoundFile closes the handle on every way out of scope, including a thrown
 * HostError.
 */
#include "tools/orvel-host/Wav.h"

#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "tools/orvel-host/HostError.h"

namespace orvel::host {

namespace {

struct SoundFileCloser {
  void operator()(SNDFILE* file) const { sf_close(file); }
};
using SoundFile = std::unique_ptr<SNDFILE, SoundFileCloser>;

// Frames moved between the file and the planar buffer at a time.
constexpr sf_count_t kChunkFrames = 4096;

} // namespace

AudioBuffer ReadAudioFile(const std::string& path) {
  SF_INFO info{};
  const SoundFile file(sf_open(path.c_str(), SFM_READ, &info));
  if (!file)
    throw HostError("cannot read " + path + ": " + sf_strerror(nullptr));
  if (info.channels < 1 || info.samplerate < 1)
    throw HostError("cannot read " + path + ": no channels or no sample rate");

  AudioBuffer audio;
  audio.sampleRate = info.samplerate;
  audio.channels.assign(static_cast<size_t>(info.channels), {});
  // A stream may report no length, or a bogus one; the vectors grow as needed then.
  if (info.frames > 0 && info.frames < (sf_count_t{1} << 31))
    for (auto& channel : audio.channels)
      channel.reserve(static_cast<size_t>(info.frames));
  // Holds one chunk of every channel: with 2 channels it has 8192 floats, and sample f of channel
  // c sits at f*2+c.
  std::vector<float> interleaved(static_cast<size_t>(kChunkFrames * info.channels));
  for (;;) {
    const sf_count_t frames = sf_readf_float(file.get(), interleaved.data(), kChunkFrames);
    if (frames <= 0)
      break;
    for (sf_count_t f = 0; f < frames; ++f)
      for (int c = 0; c < info.channels; ++c)
        audio.channels[static_cast<size_t>(c)].push_back(interleaved[static_cast<size_t>(f * info.channels + c)]);
  }
  // A read count of 0 means either the end of the file or an error; sf_error tells the two apart,
  // so a read that failed part-way is not returned as shorter audio.
  if (sf_error(file.get()) != SF_ERR_NO_ERROR)
    throw HostError("cannot read " + path + ": " + sf_strerror(file.get()));
  return audio;
}

void WriteFloatWav(const std::string& path, const AudioBuffer& audio) {
  SF_INFO info{};
  // The rate is rounded to whole hertz, so 44100.4 becomes 44100; sf_format_check refuses a
  // combination libsndfile cannot write before any file is created.
  info.samplerate = static_cast<int>(std::lround(audio.sampleRate));
  info.channels = audio.Channels();
  info.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
  if (info.channels < 1 || !sf_format_check(&info))
    throw HostError("cannot write " + path + ": no channels or an unsupported sample rate");
  const SoundFile file(sf_open(path.c_str(), SFM_WRITE, &info));
  if (!file)
    throw HostError("cannot write " + path + ": " + sf_strerror(nullptr));

  const int64_t total = audio.Frames();
  std::vector<float> interleaved(static_cast<size_t>(kChunkFrames * info.channels));
  for (int64_t start = 0; start < total; start += kChunkFrames) {
    // The last chunk is short: 10000 frames go out as 4096, 4096 and 1808.
    const int64_t frames = std::min<int64_t>(kChunkFrames, total - start);
    for (int64_t f = 0; f < frames; ++f)
      for (int c = 0; c < info.channels; ++c)
        interleaved[static_cast<size_t>(f * info.channels + c)] =
            audio.channels[static_cast<size_t>(c)][static_cast<size_t>(start + f)];
    if (sf_writef_float(file.get(), interleaved.data(), frames) != frames)
      throw HostError("cannot write " + path + ": " + sf_strerror(file.get()));
  }
}

} // namespace orvel::host
