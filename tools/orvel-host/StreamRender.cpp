/*
 * Renders a stream from a FrameSource into a FrameSink in fixed chunks on an audio thread.
 * RenderStream reads each chunk into ChunkRenderer's preallocated inputs and runs it block by
 * block through the RenderContext inside audioThread.Run. It then emits the chunk's output from
 * the calling thread, holding back the first latency frames when aligning. After the source ends,
 * it renders latency frames of silence so the aligned output keeps the input's length. Progress
 * counts only source frames, kept in an atomic that the progress callback reads.
 */
#include "tools/orvel-host/StreamRender.h"

#include <algorithm>
#include <atomic>
#include <string>
#include <vector>

#include "tools/orvel-host/HostError.h"

namespace orvel::host {

namespace {

// Frames handed to the audio thread at a time, rounded up to whole blocks.
constexpr int64_t kChunkFrames = 16384;

// One chunk's input and output channels, rendered block by block. Every buffer is allocated
// before the render starts.
class ChunkRenderer {
public:
  ChunkRenderer(RenderContext& context, int32_t blockSize)
      : mContext(context), mBlockSize(blockSize),
        mChunkFrames(blockSize * ((kChunkFrames + blockSize - 1) / blockSize)),
        mInput(static_cast<size_t>(context.InputChannels()),
               std::vector<float>(static_cast<size_t>(mChunkFrames))),
        mOutput(static_cast<size_t>(context.OutputChannels()),
                std::vector<float>(static_cast<size_t>(mChunkFrames))) {
    for (auto& channel : mInput)
      mInputs.push_back(channel.data());
    for (auto& channel : mOutput)
      mOutputs.push_back(channel.data());
    // The block pointer arrays start as copies so they hold one entry per channel. Render and Emit
    // then overwrite those entries with offsets into the channels.
    mBlockInputs = mInputs;
    mBlockOutputs = mOutputs;
  }

  int64_t ChunkFrames() const { return mChunkFrames; }
  float* const* Inputs() { return mInputs.data(); }
  // Zeros only the first frames of each input channel, for the silent tail.
  void Silence(int64_t frames) {
    for (auto& channel : mInput)
      std::fill_n(channel.begin(), frames, 0.0f);
  }

  // Audio thread: the chunk's first frames frames; afterBlock(frames) runs after each block.
  template <class AfterBlock> void Render(int64_t frames, AfterBlock afterBlock) {
    for (int64_t start = 0; start < frames; start += mBlockSize) {
      // The last block may be short: a chunk of 2500 frames at block size 1000 renders as 1000,
      // 1000 and 500.
      const auto count = static_cast<int32_t>(std::min<int64_t>(mBlockSize, frames - start));
      for (size_t c = 0; c < mInputs.size(); ++c)
        mBlockInputs[c] = mInputs[c] + start;
      for (size_t c = 0; c < mOutputs.size(); ++c)
        mBlockOutputs[c] = mOutputs[c] + start;
      mContext.Render(mBlockInputs.data(), mBlockOutputs.data(), count);
      afterBlock(count);
    }
  }

  // Main thread: the output frames from..to of the chunk.
  void Emit(FrameSink& sink, int64_t from, int64_t to) {
    if (to <= from)
      return;
    for (size_t c = 0; c < mOutputs.size(); ++c)
      mBlockOutputs[c] = mOutputs[c] + from;
    // Emit reuses mBlockOutputs, so it must not run while Render is running. The const copy is
    // allocated on every call.
    std::vector<const float*> channels(mBlockOutputs.begin(), mBlockOutputs.end());
    sink.Write(channels.data(), to - from);
  }

private:
  RenderContext& mContext;
  const int32_t mBlockSize;
  const int64_t mChunkFrames;
  std::vector<std::vector<float>> mInput;
  std::vector<std::vector<float>> mOutput;
  std::vector<float*> mInputs;
  std::vector<float*> mOutputs;
  std::vector<float*> mBlockInputs;
  std::vector<float*> mBlockOutputs;
};

} // namespace

StreamOutcome RenderStream(RenderContext& context, const HostController& controller, AudioThread& audioThread,
                           FrameSource& source, FrameSink& sink, int32_t blockSize, bool alignToLatency,
                           const std::function<void(int64_t)>& progress) {
  if (blockSize < 1)
    throw HostError("the block size must be at least 1 frame, not " + std::to_string(blockSize));
  ChunkRenderer renderer(context, blockSize);
  StreamOutcome outcome;
  // This value stands until the first block has run. The latency is then read again on the audio
  // thread after that block, so a latency the module sets while processing counts.
  outcome.latency = controller.Latency();
  bool firstBlock = true;
  std::atomic<int64_t> framesDone{0};
  const auto showProgress = [&] {
    if (progress)
      progress(framesDone.load(std::memory_order_relaxed));
  };
  int64_t held = -1; // frames still to hold back, once the latency is known

  const auto renderChunk = [&](int64_t frames, bool counted) {
    audioThread.Run(
        [&] {
          renderer.Render(frames, [&](int32_t count) {
            if (firstBlock) {
              outcome.latency = controller.Latency();
              firstBlock = false;
            }
            if (counted)
              framesDone.fetch_add(count, std::memory_order_relaxed);
          });
        },
        showProgress);
    if (outcome.latency < 0)
      throw HostError("the module reported a negative latency, " + std::to_string(outcome.latency));
    // held is set once, after the first chunk, from the latency taken at its first block. Without
    // alignment nothing is skipped.
    if (held < 0)
      held = alignToLatency ? outcome.latency : 0;
    // With latency 1000, a first chunk of 16384 emits frames 1000 to 16384. With latency 20000,
    // that chunk emits nothing and 3616 frames of the next chunk are held back.
    const int64_t skipped = std::min(held, frames);
    held -= skipped;
    renderer.Emit(sink, skipped, frames);
    outcome.frames += frames - skipped;
  };

  for (;;) {
    const int64_t frames = source.Read(renderer.Inputs(), renderer.ChunkFrames());
    // A read of zero or fewer frames ends the source.
    if (frames <= 0)
      break;
    renderChunk(frames, true);
    showProgress();
  }
  // The tail runs only when at least one block was rendered; with no input, held stays -1 and
  // nothing is emitted. With 48000 input frames and latency 1000, 49000 frames render, 1000 are
  // skipped and 48000 are reported.
  if (alignToLatency && !firstBlock)
    for (int64_t tail = outcome.latency; tail > 0;) {
      const int64_t frames = std::min(tail, renderer.ChunkFrames());
      renderer.Silence(frames);
      renderChunk(frames, false);
      tail -= frames;
    }
  // A last progress call reports the final count after the silent tail, which added no frames to
  // it.
  showProgress();
  return outcome;
}

} // namespace orvel::host
