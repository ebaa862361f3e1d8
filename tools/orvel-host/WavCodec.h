#pragma once

#include <string>
#include <vector>

#include "tools/orvel-host/AudioBuffer.h"

namespace orvel::host {

// A small RIFF/WAVE codec of our own, for builds that have no libsndfile. It reads integer PCM of
// 8, 16, 24 and 32 bits (scaled to -1..1 as libsndfile scales them) and 32- and 64-bit floats, in
// plain or extensible format chunks; it writes 32-bit float files.

// Decodes a whole file. A data chunk that runs past the end of the file gives the whole frames
// that are there. Throws HostError "cannot read <name>: <reason>".
AudioBuffer DecodeWav(const std::vector<unsigned char>& file, const std::string& name);

// Encodes a 32-bit float file at the buffer's sample rate, rounded to whole hertz. Throws
// HostError "cannot write <name>: <reason>" when the buffer has no channels, its rate is below
// 1 Hz or above what the format holds, or it is too long for the format.
std::vector<unsigned char> EncodeFloatWav(const AudioBuffer& audio, const std::string& name);

} // namespace orvel::host
