// The streamed render, chunk by chunk, against the whole buffer rendered at once.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/e2e/ModuleFixture.h"

namespace orvel::host {
namespace {

using testing::LoadedInstance;
using testing::Noise;
using testing::RenderOutcome;

// One render case: channel count, input length in frames, block size, and whether Oversampling is
// switched on.
struct StreamCase {
  int channels;
  int64_t frames;
  int32_t block;
  bool oversampling;
};

// Builds a unique name per case; for example {2, 40000, 37, true} gives
// "Stereo40000FramesBlock37Oversampled". Any channel count other than 1 is named Stereo.
std::string CaseName(const ::testing::TestParamInfo<StreamCase>& info) {
  const StreamCase& c = info.param;
  return (c.channels == 1 ? "Mono" : "Stereo") + std::to_string(c.frames) + "FramesBlock" +
         std::to_string(c.block) + (c.oversampling ? "Oversampled" : "");
}

class StreamedRender : public ::testing::TestWithParam<StreamCase> {};

TEST_P(StreamedRender, EqualsTheWholeBufferRenderAlignedAndRaw) {
  const StreamCase& c = GetParam();
  const AudioBuffer input = Noise(c.channels, c.frames);
  // Both the aligned and the raw output are checked. Each uses two fresh instances given the same
  // settings, so no state carries over from one render to another.
  for (const bool aligned : {true, false}) {
    SCOPED_TRACE(aligned ? "aligned" : "raw");
    LoadedInstance streamed(c.channels);
    LoadedInstance whole(c.channels);
    if (c.oversampling) {
      streamed.Set("Oversampling", "on");
      whole.Set("Oversampling", "on");
    }
    const testing::WholeRender expected = testing::WholeBufferRender(whole, input, c.block);
    const RenderOutcome outcome = streamed.Render(input, c.block, aligned);
    // The latency is 80 frames with oversampling and 16 without, and both render paths must report
    // the same value.
    EXPECT_EQ(outcome.latency, c.oversampling ? 80 : 16);
    EXPECT_EQ(outcome.latency, expected.latency);
    // The streamed output has exactly the input's length, including inputs of 1 and 15 frames,
    // which are shorter than the latency.
    ASSERT_EQ(outcome.output.Frames(), c.frames);
    EXPECT_EQ(outcome.output.channels, (aligned ? expected.aligned : expected.raw).channels);
  }
}

// Blocks that divide the chunk and ones that do not, blocks longer than a chunk, and files
// shorter than the latency.
INSTANTIATE_TEST_SUITE_P(Cases, StreamedRender,
                         ::testing::Values(StreamCase{2, 40000, 512, false}, StreamCase{2, 40000, 37, true},
                                           StreamCase{1, 40000, 1, false}, StreamCase{2, 40000, 20000, false},
                                           StreamCase{2, 50000, 16384, true},
                                           StreamCase{1, 3000, 3000, false}, StreamCase{2, 15, 512, true},
                                           StreamCase{1, 1, 1, false}, StreamCase{2, 16, 7, false}),
                         CaseName);

// An empty source runs no block but must still report progress, ending at 0.
TEST(StreamedRenderEdges, AnEmptySourceRendersNothing) {
  LoadedInstance loaded(2);
  std::vector<int64_t> progress;
  testing::BufferSink sink(2, 48000.0);
  const AudioBuffer empty = testing::Silence(2, 0);
  testing::BufferSource source(empty);
  AudioThread audioThread;
  const StreamOutcome outcome =
      RenderStream(loaded.Context(), loaded.GetInstance().Controller(), audioThread, source, sink, 512, true,
                   [&](int64_t done) { progress.push_back(done); });
  EXPECT_EQ(outcome.frames, 0);
  EXPECT_EQ(sink.audio.Frames(), 0);
  // An empty list of latency reports means the plug-in never processed a block.
  EXPECT_TRUE(loaded.GetInstance().Controller().LatencyReports().empty()) << "no block ran";
  EXPECT_EQ(progress.back(), 0);
}

// Progress never goes backwards and ends at the input's 70000 frames, without the latency tail. A
// block size of 0 is refused with HostError.
TEST(StreamedRenderEdges, ProgressCountsTheInputOnceAndEndsAtItsLength) {
  LoadedInstance loaded(1);
  const AudioBuffer input = Noise(1, 70000);
  std::vector<int64_t> progress;
  testing::BufferSink sink(1, 48000.0);
  testing::BufferSource source(input);
  AudioThread audioThread;
  RenderStream(loaded.Context(), loaded.GetInstance().Controller(), audioThread, source, sink, 100, true,
               [&](int64_t done) { progress.push_back(done); });
  ASSERT_FALSE(progress.empty());
  EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
  EXPECT_EQ(progress.back(), 70000) << "the tail is not counted";
  EXPECT_THROW(
      RenderStream(loaded.Context(), loaded.GetInstance().Controller(), audioThread, source, sink, 0, true),
      HostError);
}

} // namespace
} // namespace orvel::host
