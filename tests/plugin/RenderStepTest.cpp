/*
 * Tests drive an instance's audio callback through RenderHarness records and check the output
 * samples and the latencies the host is told. Each test builds an OrvelInstance, which is
 * initialised unless constructed with false, and renders blocks. It compares the outputs with
 * expected samples, with a reference SignalPath, or with another instance. Parameter changes reach
 * the effect through OnHostParamUpdate between renders, and the tests read ReportedLatencies after
 * rendering.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

#include "dsp/SignalPath.h"
#include "plugin/ParameterMapping.h"
#include "plugin/RenderHarness.h"

namespace {

// Fixed-seed uniform noise in [-0.5, 0.5): one seed always gives the same samples, so every run of
// a test sees the same input.
std::vector<float> Noise(int frames, unsigned seed) {
  std::mt19937 random(seed);
  std::uniform_real_distribution<float> amplitude(-0.5f, 0.5f);
  std::vector<float> samples(static_cast<std::size_t>(frames));
  for (float& s : samples)
    s = amplitude(random);
  return samples;
}

// One callback call gets three records: one with no instance-data pointer, one whose private data
// names no effect, and a valid one last. Outputs are prefilled with 7.0, so a skipped record keeps
// that value. The valid record is still rendered after the two skipped ones, and a single latency
// report of 16 follows.
TEST(RenderStep, TheCallbackSkipsRecordsThatNameNoInstance) {
  OrvelInstance instance;
  RenderHarness valid(instance, 2, 32), noBlock(instance, 2, 32), noAddress(instance, 2, 32);
  noBlock.info.mInstanceData = nullptr;
  noAddress.privateData.mEffect = nullptr;
  for (RenderHarness* h : {&valid, &noBlock, &noAddress}) {
    h->frameCount = 32;
    for (auto& channel : h->outputs)
      std::fill(channel.begin(), channel.end(), 7.0f);
  }
  AAXRenderInfo* records[] = {&noBlock.info, &noAddress.info, &valid.info};
  iplug::AAX_RenderAudio(records, records + 3);
  EXPECT_EQ(noBlock.outputs[0][5], 7.0f);
  EXPECT_EQ(noAddress.outputs[0][5], 7.0f);
  EXPECT_NE(valid.outputs[0][5], 7.0f);
  EXPECT_EQ(instance.ReportedLatencies(), std::vector<int32_t>{16});
}

// Blocks that meet no host parameters (before the first initialise, after an uninitialise) are
// silent and report nothing; the next initialise renders again. Before the first initialise only
// the first output, which every component has, is known to be there.
TEST(RenderStep, BlocksWithoutHostParametersAreSilent) {
  OrvelInstance instance(false);
  RenderHarness harness(instance, 2, 64);
  for (auto& channel : harness.inputs)
    std::fill(channel.begin(), channel.end(), 0.25f);
  // Prefills every output with 7.0, renders one 64-frame block, and returns whether the first
  // `channels` outputs are all zero. A channel it leaves unchecked keeps 7.0 if the block never
  // wrote it.
  const auto silentBlock = [&](std::size_t channels = 2) {
    for (auto& channel : harness.outputs)
      std::fill(channel.begin(), channel.end(), 7.0f);
    harness.Render(64);
    for (std::size_t c = 0; c < channels; ++c)
      if (std::any_of(harness.outputs[c].begin(), harness.outputs[c].end(),
                      [](float s) { return s != 0.0f; }))
        return false;
    return true;
  };
  EXPECT_TRUE(silentBlock(1)) << "before initialise";
  // Only the first output is silenced before initialise; the second is left as the host filled it.
  EXPECT_EQ(harness.outputs[1][0], 7.0f) << "before initialise";
  instance.Initialize();
  EXPECT_FALSE(silentBlock());
  instance.effect->Uninitialize();
  EXPECT_TRUE(silentBlock()) << "after uninitialise";
  // The single report of 16 comes from the first initialised block; the silent blocks after
  // uninitialise add none.
  EXPECT_EQ(instance.ReportedLatencies(), std::vector<int32_t>{16});
  instance.Initialize();
  EXPECT_FALSE(silentBlock());
}

// The first render establishes the 16-frame latency. Master bypass is then switched on through the
// empty parameter id. The 1.0 at frame 0 of channel 0 must appear at frame 16, and the -0.5 at
// frame 3 of channel 1 at frame 19; every other sample is zero.
TEST(RenderStep, MasterBypassCopiesTheInputDelayedByTheCurrentLatency) {
  OrvelInstance instance;
  RenderHarness harness(instance, 2, 64);
  harness.Render(64);
  ASSERT_EQ(instance.plug->GetLatency(), 16);

  instance.effect->OnHostParamUpdate("", 1.0, AAX_eUpdateSource_Parameter);
  harness.inputs[0][0] = 1.0f;
  harness.inputs[1][3] = -0.5f;
  harness.Render(64);
  for (int n = 0; n < 64; ++n) {
    EXPECT_EQ(harness.outputs[0][n], n == 16 ? 1.0f : 0.0f) << n;
    EXPECT_EQ(harness.outputs[1][n], n == 19 ? -0.5f : 0.0f) << n;
  }
  EXPECT_EQ(instance.ReportedLatencies(), std::vector<int32_t>{16}) << "not re-reported while bypassed";
}

// The host's lists of a mono component hold one channel each; a block before the first initialise
// must not look for a second one (ASan catches the read past the list).
TEST(RenderStep, AMonoBlockBeforeTheFirstInitialiseStaysWithinTheHostsLists) {
  OrvelInstance mono(false);
  RenderHarness block(mono, 1, 64);
  std::fill(block.outputs[0].begin(), block.outputs[0].end(), 7.0f);
  block.Render(64);
  EXPECT_TRUE(
      std::all_of(block.outputs[0].begin(), block.outputs[0].end(), [](float s) { return s == 0.0f; }));
}

// The mono instance is set to one-in, one-out stems before its initialise. Both instances get the
// same noise on the first input, while the stereo's second input stays zero. The mono output must
// then equal the stereo's first output sample for sample.
TEST(RenderStep, MonoGivesTheFirstChannelOfStereoWithASilentSecondInput) {
  OrvelInstance stereo, mono(false);
  mono.host.Controller().SetStemFormats(1, 1);
  mono.Initialize();
  RenderHarness stereoBlock(stereo, 2, 300), monoBlock(mono, 1, 300);
  const std::vector<float> noise = Noise(300, 3);
  std::copy(noise.begin(), noise.end(), stereoBlock.inputs[0].begin());
  std::copy(noise.begin(), noise.end(), monoBlock.inputs[0].begin());
  stereoBlock.Render(300);
  monoBlock.Render(300);
  EXPECT_EQ(monoBlock.outputs[0], stereoBlock.outputs[0]);
}

// The framework grows its buffers for a block longer than every earlier one and resets the
// stream before it; a shorter block changes nothing. A plain signal path shows what that gives.
TEST(RenderStep, OnlyABlockLongerThanEveryEarlierOneResetsTheStream) {
  OrvelInstance instance;
  SignalPath reference;
  // The reference starts from every parameter value the instance holds, so both paths process with
  // the same settings.
  for (int i = 0; i < kParamCount; ++i)
    ApplyParameterValue(reference, i, instance.plug->GetParam(i)->Value());
  RenderHarness harness(instance, 2, 1024);
  std::vector<double> in[2], out[2];

  unsigned seed = 10;
  // Of these sizes only the first 1024 exceeds every earlier block, so only there does the
  // reference reset its stream; the second 1024 merely equals the maximum. Seeds advance per
  // channel and per block, giving each block fresh noise.
  for (const auto& [frames, resets] : {std::pair{512, false}, std::pair{1024, true}, std::pair{512, false},
                                       std::pair{1024, false}, std::pair{700, false}}) {
    for (int c = 0; c < 2; ++c) {
      const std::vector<float> noise = Noise(frames, seed++);
      std::copy(noise.begin(), noise.end(), harness.inputs[static_cast<std::size_t>(c)].begin());
      in[c].assign(noise.begin(), noise.end());
      out[c].assign(static_cast<std::size_t>(frames), 0.0);
    }
    const double* inputs[2] = {in[0].data(), in[1].data()};
    double* outputs[2] = {out[0].data(), out[1].data()};
    if (resets)
      reference.ResetStream();
    // The reference runs in double at 44100 Hz; its output is compared after rounding to float.
    reference.ProcessBlock(inputs, outputs, frames, 44100.0);

    harness.Render(frames);
    for (int c = 0; c < 2; ++c)
      for (int n = 0; n < frames; ++n)
        ASSERT_EQ(harness.outputs[static_cast<std::size_t>(c)][static_cast<std::size_t>(n)],
                  static_cast<float>(out[c][static_cast<std::size_t>(n)]))
            << frames << "-frame block, channel " << c << ", frame " << n;
  }
  // The block size stays at the largest one seen, not the last one (700).
  EXPECT_EQ(instance.plug->GetBlockSize(), 1024);
}

TEST(RenderStep, LatencyIsToldToTheHostAsItChanges) {
  OrvelInstance instance;
  RenderHarness harness(instance, 2, 16);
  harness.Render(16);
  // Setting "11" to 1.0 raises the latency to 80, and "10" at 0.0 drops it to 0. Each change is
  // reported once, on the next block, even a 0-frame one. The second render at 80 adds no report.
  instance.effect->OnHostParamUpdate("11", 1.0, AAX_eUpdateSource_Parameter);
  harness.Render(16);
  harness.Render(16);
  instance.effect->OnHostParamUpdate("10", 0.0, AAX_eUpdateSource_Parameter);
  harness.Render(0);
  EXPECT_EQ(instance.ReportedLatencies(), (std::vector<int32_t>{16, 80, 0}));
  EXPECT_EQ(instance.plug->GetLatency(), 0);
}

} // namespace
