// Compares two renders of the same input, sample by sample, and says how many samples differ and
// by how much: orvel-render-compare A.wav B.wav [--max-ulp N]. Exits 0 when the renders have the
// same shape and no sample lies more than N (default 1) floats apart, 1 otherwise, 2 on bad input.
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "tools/orvel-host/WavCodec.h"
#include "tools/render-compare/RenderComparison.h"

namespace {

orvel::host::AudioBuffer ReadWav(const std::string& path) {
  const std::unique_ptr<orvel::host::WavStream> stream = orvel::host::WavStream::OpenForReading(path);
  orvel::host::AudioBuffer audio;
  audio.sampleRate = stream->SampleRate();
  audio.channels.assign(static_cast<size_t>(stream->Channels()), {});
  std::vector<float> interleaved(static_cast<size_t>(stream->Frames()) * audio.channels.size());
  const auto frames = static_cast<size_t>(stream->ReadFrames(interleaved.data(), stream->Frames()));
  for (size_t c = 0; c < audio.channels.size(); ++c)
    for (size_t f = 0; f < frames; ++f)
      audio.channels[c].push_back(interleaved[f * audio.channels.size() + c]);
  return audio;
}

} // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  long long maxUlp = 1;
  if (arguments.size() == 4 && arguments[2] == "--max-ulp") {
    maxUlp = std::stoll(arguments[3]);
  } else if (arguments.size() != 2) {
    std::cerr << "usage: orvel-render-compare A.wav B.wav [--max-ulp N]\n";
    return 2;
  }
  try {
    const auto a = ReadWav(arguments[0]);
    const auto b = ReadWav(arguments[1]);
    const orvel::compare::RenderComparison result = orvel::compare::CompareRenders(a, b);
    if (!result.sameShape) {
      std::cout << "the renders differ in shape: " << a.Channels() << " x " << a.Frames() << " at "
                << a.sampleRate << " Hz against " << b.Channels() << " x " << b.Frames() << " at "
                << b.sampleRate << " Hz\n";
      return 1;
    }
    std::cout << "samples " << result.samples << ", differing " << result.differing << ", largest distance "
              << result.largestDistance << " ulp\n";
    return result.largestDistance <= maxUlp ? 0 : 1;
  } catch (const std::exception& error) {
    std::cerr << "orvel-render-compare: " << error.what() << "\n";
    return 2;
  }
}
