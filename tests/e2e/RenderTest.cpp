// Audio through the built module's render callback, on the host's audio thread.
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/e2e/ModuleFixture.h"

namespace orvel::host {
namespace {

using testing::AllFinite;
using testing::Impulse;
using testing::LoadedInstance;
using testing::Noise;
using testing::PeakMiss;
using testing::RenderOutcome;

// Frame at which the test impulse sits, well inside the 2048-frame buffers and past the 80-frame
// oversampling latency.
constexpr int64_t kImpulseAt = 300;
// The offset the disengaged path subtracts from each sample. The expected output is computed in
// double and then rounded to float, to match exactly.
constexpr double kDenormalOffset = 1e-15;

class ModuleRender : public ::testing::TestWithParam<int> {
protected:
  int Channels() const { return GetParam(); }
  // Each test gets a fresh instance with the parameterised channel count, 1 or 2.
  LoadedInstance loaded{GetParam()};
};

// Gives the instantiated tests readable suffixes instead of the raw parameter values.
std::string ChannelName(const ::testing::TestParamInfo<int>& channels) {
  return channels.param == 1 ? "Mono" : "Stereo";
}

INSTANTIATE_TEST_SUITE_P(MonoAndStereo, ModuleRender, ::testing::Values(1, 2), ChannelName);

TEST_P(ModuleRender, DelaysANeutralImpulseByTheReportedLatency) {
  const AudioBuffer output = loaded.RenderRaw(Impulse(Channels(), 2048, kImpulseAt));
  ASSERT_EQ(output.Channels(), Channels());
  EXPECT_TRUE(AllFinite(output));
  // The instance reports its latency exactly once, as 16 frames. The peak on each channel must
  // then land within PeakMiss 1 of frame 300 + 16.
  EXPECT_EQ(loaded.GetInstance().Controller().LatencyReports(), std::vector<int32_t>{16});
  for (const auto& channel : output.channels)
    EXPECT_LE(PeakMiss(channel, kImpulseAt + 16), 1);
}

TEST_P(ModuleRender, AlignsTheOutputToTheInputByTheLatency) {
  // RenderAligned takes the reported latency out, so the output keeps the input's 2048 frames and
  // the peak returns to frame 300.
  const RenderOutcome outcome = loaded.RenderAligned(Impulse(Channels(), 2048, kImpulseAt));
  EXPECT_EQ(outcome.latency, 16);
  ASSERT_EQ(outcome.output.Frames(), 2048);
  for (const auto& channel : outcome.output.channels)
    EXPECT_LE(PeakMiss(channel, kImpulseAt), 1);
}

TEST_P(ModuleRender, OversamplingReportsEightyAndDelaysByIt) {
  loaded.Set("Oversampling", "1");
  const AudioBuffer output = loaded.RenderRaw(Impulse(Channels(), 2048, kImpulseAt));
  // Oversampling raises the reported latency to 80 frames, and the impulse moves by the same
  // amount.
  EXPECT_EQ(loaded.GetInstance().Controller().Latency(), 80);
  for (const auto& channel : output.channels)
    EXPECT_LE(PeakMiss(channel, kImpulseAt + 80), 1);
}

TEST_P(ModuleRender, DisengagedPassesTheInputLessTheOffsetAndReportsNoLatency) {
  const AudioBuffer input = Noise(Channels(), 1500);
  // The first render runs engaged and reports 16. Setting Bypass to "0" disengages the processing,
  // which then reports 0.
  loaded.RenderRaw(input);
  loaded.Set("Bypass", "0");
  // Blocks of 256. Every frame must equal the input minus the offset exactly, with no delay,
  // because the reported latency is now 0.
  const AudioBuffer output = loaded.RenderRaw(input, 256);
  EXPECT_EQ(loaded.GetInstance().Controller().LatencyReports(), (std::vector<int32_t>{16, 0}));
  for (size_t c = 0; c < input.channels.size(); ++c)
    for (size_t n = 0; n < input.channels[0].size(); ++n)
      ASSERT_EQ(output.channels[c][n],
                static_cast<float>(static_cast<double>(input.channels[c][n]) - kDenormalOffset))
          << "channel " << c << " frame " << n;
}

TEST_P(ModuleRender, MasterBypassPassesTheInputDelayedByTheCurrentLatency) {
  // A first render fixes the latency at 16 before the master bypass is engaged.
  loaded.RenderRaw(Noise(Channels(), 1024));
  ASSERT_EQ(loaded.GetInstance().Controller().Latency(), 16);
  loaded.Set("Master Bypass", "on");
  const AudioBuffer input = Noise(Channels(), 1200);
  const AudioBuffer output = loaded.RenderRaw(input, 100);
  // Frames before 16 are skipped because they hold the delay line's earlier content. From there
  // the output is the input delayed by 16 frames, unchanged.
  for (size_t c = 0; c < input.channels.size(); ++c)
    for (size_t n = 16; n < input.channels[0].size(); ++n)
      ASSERT_EQ(output.channels[c][n], input.channels[c][n - 16]) << "channel " << c << " frame " << n;
  // The master bypass reports no new latency, so the list still holds only the first 16.
  EXPECT_EQ(loaded.GetInstance().Controller().LatencyReports(), std::vector<int32_t>{16});
}

TEST_P(ModuleRender, GivesTheSameOutputForEveryBlockSize) {
  for (const auto& [name, text] : std::vector<std::pair<std::string, std::string>>{
           {"Low Boost", "6"}, {"High Boost", "5"}, {"High Atten", "3"}, {"Oversampling", "1"}})
    loaded.Set(name, text);
  const AudioBuffer input = Noise(Channels(), 3000);
  // The reference is rendered in one 3000-frame block, with oversampling and three gain settings
  // on.
  const AudioBuffer reference = loaded.RenderRaw(input, 3000);
  for (const int32_t block : {1, 37, 512}) {
    SCOPED_TRACE("block " + std::to_string(block));
    // Each block size gets a fresh instance with the same settings, because filter state left by
    // an earlier render would change the output. The results must match exactly, not merely
    // closely.
    LoadedInstance fresh(Channels());
    for (const auto& [name, text] : std::vector<std::pair<std::string, std::string>>{
             {"Low Boost", "6"}, {"High Boost", "5"}, {"High Atten", "3"}, {"Oversampling", "1"}})
      fresh.Set(name, text);
    EXPECT_EQ(fresh.RenderRaw(input, block).channels, reference.channels);
  }
}

TEST_P(ModuleRender, ShapesTheSoundWithACharacteristicSetting) {
  const AudioBuffer input = Noise(Channels(), 4800, 0.25f);
  // The neutral reference comes from a separate instance at default settings, aligned so it lines
  // up with the shaped output frame by frame.
  const AudioBuffer neutral = LoadedInstance(Channels()).RenderAligned(input).output;
  for (const auto& [name, text] : std::vector<std::pair<std::string, std::string>>{{"Low Boost", "5"},
                                                                                   {"Low Atten", "3"},
                                                                                   {"High Boost", "4"},
                                                                                   {"High Atten", "2"},
                                                                                   {"Output", "-2"},
                                                                                   {"High Freqency", "4"}})
    loaded.Set(name, text);
  const AudioBuffer shaped = loaded.RenderAligned(input).output;
  EXPECT_TRUE(AllFinite(shaped));
  double difference = 0.0;
  double energy = 0.0;
  // Only channel 0 is compared, which also covers the mono case.
  for (size_t n = 0; n < input.channels[0].size(); ++n) {
    difference += std::fabs(shaped.channels[0][n] - neutral.channels[0][n]);
    energy += std::fabs(neutral.channels[0][n]);
  }
  // The summed absolute difference must exceed 5% of the neutral output's summed magnitude, so a
  // setting that changed nothing audible fails.
  EXPECT_GT(difference, 0.05 * energy);
}

} // namespace
} // namespace orvel::host
