/*
 * Runs a whole input buffer through a render context offline. BlockRenderer slices the buffer into
 * blocks, copying input into preallocated scratch channels and pointing outputs straight into the
 * target. RenderOffline drives it on the audio thread, publishes progress through an atomic
 * counter that the main thread's callback reads, and takes the module's latency after the first
 * block. With alignment it renders a silent tail and shifts the output back by that latency.
 */
#include "tools/orvel-host/OfflineRender.h"

#include <algorithm>
#include <atomic>
#include <string>
#include <vector>

#include "tools/orvel-host/HostError.h"

namespace orvel::host {

namespace {

// Renders the frames of source (silence where it is null) into target, block by block.
// Every buffer it uses is allocated before it starts.
class BlockRenderer {
public:
  // Only inputs need scratch, since input is copied; the context writes outputs directly into the
  // target at the block's offset.
  BlockRenderer(RenderContext& context, int32_t blockSize)
      : mContext(context),
        mBlockSize(blockSize),
        mScratch(static_cast<size_t>(context.InputChannels()), std::vector<float>(static_cast<size_t>(blockSize))),
        mInputs(mScratch.size()),
        mOutputs(static_cast<size_t>(context.OutputChannels())) {
    // These pointers stay valid because mScratch is never resized after construction.
    for (size_t c = 0; c < mScratch.size(); ++c)
      mInputs[c] = mScratch[c].data();
  }

  // Audio thread. after(framesDone) runs after each block.
  template <class AfterBlock>
  void Render(const AudioBuffer* source, AudioBuffer& target, AfterBlock after) {
    const int64_t total = target.Frames();
    for (int64_t start = 0; start < total; start += mBlockSize) {
      // The last block may be short: with 1000 frames and a block size of 256, the blocks are 256,
      // 256, 256 and 232 frames.
      const auto frames = static_cast<int32_t>(std::min<int64_t>(mBlockSize, total - start));
      for (size_t c = 0; c < mScratch.size(); ++c) {
        // A null source means silence, which is how the latency tail is rendered.
        if (source)
          std::copy_n(source->channels[c].begin() + start, frames, mScratch[c].begin());
        else
          std::fill_n(mScratch[c].begin(), frames, 0.0f);
      }
      // Output pointers are re-aimed every block at the target frames from start.
      for (size_t c = 0; c < mOutputs.size(); ++c)
        mOutputs[c] = target.channels[c].data() + start;
      mContext.Render(mInputs.data(), mOutputs.data(), frames);
      after(start + frames);
    }
  }

private:
  RenderContext& mContext;
  const int32_t mBlockSize;
  std::vector<std::vector<float>> mScratch;
  std::vector<float*> mInputs;
  std::vector<float*> mOutputs;
};

// Zero-filled channels; the output starts at exactly the input's length, so its frame count sets
// how many frames Render produces.
AudioBuffer Silence(double sampleRate, int channels, int64_t frames) {
  AudioBuffer audio;
  audio.sampleRate = sampleRate;
  audio.channels.assign(static_cast<size_t>(channels), std::vector<float>(static_cast<size_t>(frames), 0.0f));
  return audio;
}

} // namespace

RenderOutcome RenderOffline(RenderContext& context, const HostController& controller, AudioThread& audioThread,
                            const AudioBuffer& input, int32_t blockSize, bool alignToLatency,
                            const std::function<void(int64_t)>& progress) {
  if (blockSize < 1)
    throw HostError("the block size must be at least 1 frame, not " + std::to_string(blockSize));
  if (input.Channels() != context.InputChannels())
    throw HostError("the input has " + std::to_string(input.Channels()) + " channels, the component takes " +
                    std::to_string(context.InputChannels()));

  RenderOutcome outcome;
  outcome.output = Silence(input.sampleRate, context.OutputChannels(), input.Frames());
  // This first reading survives only when the input has no frames; otherwise the callback after
  // the first block replaces it.
  outcome.latency = controller.Latency();
  BlockRenderer renderer(context, blockSize);
  std::atomic<int64_t> framesDone{0};
  const auto showProgress = [&] {
    if (progress)
      progress(framesDone.load(std::memory_order_relaxed));
  };

  audioThread.Run(
      [&] {
        renderer.Render(&input, outcome.output, [&](int64_t done) {
          // True only after the first block: the second block already ends at blockSize + 1 frames
          // or later.
          if (done <= blockSize)
            outcome.latency = controller.Latency();
          // Relaxed ordering suffices because the counter only feeds the progress display.
          framesDone.store(done, std::memory_order_relaxed);
        });
      },
      showProgress);
  // Checked after the render, because the value that counts is the one reported after the first
  // block.
  if (outcome.latency < 0)
    throw HostError("the module reported a negative latency, " + std::to_string(outcome.latency));

  if (alignToLatency && outcome.latency > 0) {
    // The tail continues the same renderer and context state. With latency 64 and 1000 input
    // frames, 64 tail frames are appended and the first 64 dropped, leaving 1000 frames aligned
    // with the input.
    AudioBuffer tail = Silence(input.sampleRate, context.OutputChannels(), outcome.latency);
    audioThread.Run([&] { renderer.Render(nullptr, tail, [](int64_t) {}); });
    for (size_t c = 0; c < tail.channels.size(); ++c) {
      std::vector<float>& channel = outcome.output.channels[c];
      channel.insert(channel.end(), tail.channels[c].begin(), tail.channels[c].end());
      channel.erase(channel.begin(), channel.begin() + outcome.latency);
    }
  }
  // A last progress call reports the final count once the audio thread is done.
  showProgress();
  return outcome;
}

} // namespace orvel::host
