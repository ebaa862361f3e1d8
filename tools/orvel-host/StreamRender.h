#pragma once

#include <cstdint>
#include <functional>

#include "tools/orvel-host/AudioThread.h"
#include "tools/orvel-host/RenderContext.h"
#include "tools/orvel-host/host-side/InstanceServices.h"

namespace orvel::host {

// Where the frames of a render come from and go to: planar 32-bit channels, on the main thread.
class FrameSource {
public:
  virtual ~FrameSource() = default;
  // Fills channels with up to frames frames; returns how many, 0 at the end.
  virtual int64_t Read(float* const* channels, int64_t frames) = 0;
};

class FrameSink {
public:
  virtual ~FrameSink() = default;
  virtual void Write(const float* const* channels, int64_t frames) = 0;
};

struct StreamOutcome {
  int64_t frames = 0;  // written to the sink: as many as the source gave
  int32_t latency = 0; // what the module reported after the first block
};

// Renders everything the source gives through the context in blocks of blockSize frames on the
// audio thread, a chunk of whole blocks at a time, so memory stays the same whatever the length;
// the main thread reads and writes the chunks and runs progress (frames done) a few times a
// second. With alignToLatency the output lines up with the input as a host's delay compensation
// does: the first `latency` frames are held back and as many frames of tail are rendered from
// silence, in blocks counted from the tail's start. Throws HostError when blockSize < 1 or the
// module reports a negative latency.
StreamOutcome RenderStream(RenderContext& context, const HostController& controller, AudioThread& audioThread,
                           FrameSource& source, FrameSink& sink, int32_t blockSize, bool alignToLatency,
                           const std::function<void(int64_t)>& progress = {});

} // namespace orvel::host
