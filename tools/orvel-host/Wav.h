#pragma once

#include <string>

#include "tools/orvel-host/AudioBuffer.h"

namespace orvel::host {

// Reads an audio file as 32-bit floats (integer formats scaled to -1..1): any file libsndfile
// reads, or, where there is none (Windows), the WAV files of WavCodec.h.
// Throws HostError naming the file and the reason.
AudioBuffer ReadAudioFile(const std::string& path);

// Writes a 32-bit float WAV file at the buffer's sample rate. Throws HostError on failure.
void WriteFloatWav(const std::string& path, const AudioBuffer& audio);

} // namespace orvel::host
