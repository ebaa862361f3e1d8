#pragma once

#include <cstdint>
#include <functional>

#include "tools/orvel-host/AudioBuffer.h"
#include "tools/orvel-host/AudioThread.h"
#include "tools/orvel-host/host-side/InstanceServices.h"
#include "tools/orvel-host/RenderContext.h"

namespace orvel::host {

struct RenderOutcome {
  AudioBuffer output;      // as many frames as the input
  int32_t latency = 0;     // what the module reported after the first block
};

// Renders the whole input through the context in blocks of blockSize frames on the audio thread,
// while the main thread runs progress (frames done so far) about every 50 ms.
// With alignToLatency the output lines up with the input as a host's delay compensation does:
// the first `latency` frames are dropped and as many frames of tail are rendered from silence.
// Throws HostError when the input's channels do not match the context or blockSize < 1.
RenderOutcome RenderOffline(RenderContext& context, const HostController& controller, AudioThread& audioThread,
                            const AudioBuffer& input, int32_t blockSize, bool alignToLatency,
                            const std::function<void(int64_t)>& progress = {});

} // namespace orvel::host
