#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "platform/aax/AAX_IACFEffectParameters.h"
#include "tools/orvel-host/Console.h"
#include "tools/orvel-host/Parameters.h"

namespace orvel::host {

// The plug-in's saved state, kept by the host as the bytes of its first chunk, and the files
// that hold those bytes and nothing else. Main thread.

// What a state file may hold at most.
constexpr size_t kLargestStateFile = size_t{1} << 20;
// The plug-in's saved state: the editor's width, height and draw scale, then one little-endian
// float64 per parameter in order.
constexpr size_t kStateHeadBytes = 12;

// The instance's first chunk exactly as the plug-in writes it; nothing when it has none or its
// chunk calls fail, or the chunk would be larger than a state file.
std::optional<std::vector<unsigned char>> SavedChunk(const AAX_IACFEffectParameters& effect);

// Hands the bytes, whatever their length, to the plug-in as its first chunk; the plug-in's reader
// decides what a short or long chunk means. Then new coefficients, as after a parameter update.
// Throws HostError when the instance has no chunk or refuses it.
void RestoreSavedChunk(AAX_IACFEffectParameters& effect, const std::vector<unsigned char>& bytes);

// Throws HostError naming the file and why: missing, a folder, unreadable, larger than
// kLargestStateFile, or an audio file by its first bytes.
std::vector<unsigned char> ReadStateFile(const std::string& path);
// Written through an OutputFile: complete or not at all.
void WriteStateFile(const std::string& path, const std::vector<unsigned char>& bytes);

// Reads the state file and restores it. A file of another length than the plug-in's saved state
// is handed over all the same, as the plug-in reads such a chunk, with a warning naming what it
// leaves as it was. Returns the file's length. Throws HostError as ReadStateFile does.
size_t RestoreStateFile(AAX_IACFEffectParameters& effect, const std::vector<HostParameter>& parameters,
                        const std::string& path, const Console& console);

} // namespace orvel::host
