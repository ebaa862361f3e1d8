// The reported latency against the measured one, the two bypasses, and a host that uninitialises
// while its audio thread renders. Through the built module.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "validation/Validation.h"

namespace orvel::validation {
namespace {

// Nine rates, including 31999 and 44101 just off the common ones. Each rate is crossed with every
// mode and both channel layouts below.
const float kRates[] = {22050.0f, 31999.0f, 44100.0f,  44101.0f, 48000.0f,
                        88200.0f, 96000.0f, 192000.0f, 384000.0f};

// Returns the index of the sample with the largest magnitude. max_element keeps the first of equal
// peaks, so an impulse spread over two equal frames reports the earlier frame.
int64_t PeakFrame(const std::vector<float>& channel) {
  return std::max_element(channel.begin(), channel.end(),
                          [](float a, float b) { return std::fabs(a) < std::fabs(b); }) -
         channel.begin();
}

// Every channel is silent except for a 0.5 impulse at frame at, which must be below frames.
Audio ImpulseAt(int channels, int frames, int at) {
  Audio input(static_cast<size_t>(channels), std::vector<float>(static_cast<size_t>(frames), 0.0f));
  for (auto& channel : input)
    channel[static_cast<size_t>(at)] = 0.5f;
  return input;
}

// One setting of the engage and oversampling parameters, with the latency the controller must
// report for it.
struct Mode {
  const char* name;
  bool oversampling;
  bool engaged;
  int latency;
};
// Latencies in frames: 16 when engaged, 80 when engaged with oversampling, and 0 when disengaged.
const Mode kModes[] = {
    {"engaged", false, true, 16}, {"oversampled", true, true, 80}, {"disengaged", false, false, 0}};

// The impulse's peak lies at the reported latency; above 48 kHz the equaliser's fixed-frequency
// filters (their corners a smaller part of the rate) add up to two frames of their own delay,
// which is phase, not latency.
TEST(Latency, TheImpulseDelayIsTheReportedLatencyAtEveryRate) {
  int cases = 0, exact = 0;
  int64_t worstExtra = 0;
  for (const float rate : kRates)
    for (const Mode& mode : kModes)
      for (const int channels : {1, 2}) {
        Rig rig(channels, rate);
        rig.Set(kOversampling, mode.oversampling ? 1.0 : 0.0);
        rig.Set(kEngage, mode.engaged ? 1.0 : 0.0);
        Audio out;
        // The impulse is at frame 100 in 1024 frames, rendered in blocks of 256. An oversampled
        // peak expected at 100 + 80 = 180 therefore falls inside the first block.
        rig.Render(ImpulseAt(channels, 1024, 100), out, 256);
        EXPECT_EQ(rig.GetInstance().Controller().Latency(), mode.latency) << mode.name << " at " << rate;
        for (const auto& channel : out) {
          // This is how far the peak lies past where it should land. For oversampled at 96 kHz, a
          // peak at 181 gives extra 1, which passes; the same peak at 48 kHz fails.
          const int64_t extra = PeakFrame(channel) - 100 - mode.latency;
          // Disengaged runs must be exact at every rate. Only engaged runs above 48 kHz get the
          // allowance of up to two frames.
          if (rate <= 48000.0f || !mode.engaged)
            EXPECT_EQ(extra, 0) << mode.name << " at " << rate;
          else
            EXPECT_TRUE(extra >= 0 && extra <= 2) << mode.name << " at " << rate << ": " << extra;
          worstExtra = std::max(worstExtra, extra);
          exact += extra == 0;
        }
        ++cases;
      }

  // A change is told to the host at the end of the block that brought it.
  Rig rig(2, 48000.0f, 64);
  std::vector<int32_t> seen;
  // Renders one block, then records the latency the controller reports after it.
  const auto block = [&] {
    rig.RenderOwn(64);
    seen.push_back(rig.GetInstance().Controller().Latency());
  };
  block();
  rig.Set(kOversampling, 1.0);
  block();
  rig.Set(kEngage, 0.0);
  block();
  // Two changes in one block bring the latency from 0 back to 16, and that block records the
  // single value 16.
  rig.Set(kEngage, 1.0);
  rig.Set(kOversampling, 0.0);
  block();
  EXPECT_EQ(seen, (std::vector<int32_t>{16, 80, 0, 16}));
  // The host's own log of reports matches the per-block values, so one report was made per block
  // in this sequence.
  EXPECT_EQ(rig.GetInstance().Controller().LatencyReports(), (std::vector<int32_t>{16, 80, 0, 16}));
  Summary("latency",
          "cases %d (9 rates x 3 modes x 2 layouts), channels with the peak exactly at the latency %d, "
          "largest filter "
          "delay beyond it %lld frames (above 48 kHz), changes reported at their block's end",
          cases, exact, static_cast<long long>(worstExtra));
}

TEST(Bypass, MasterBypassDelaysByTheLatencyAndDisengagedSubtractsTheOffset) {
  int cases = 0;
  for (const bool oversampling : {false, true})
    for (const int channels : {1, 2}) {
      Rig rig(channels, 48000.0f);
      rig.Set(kOversampling, oversampling ? 1.0 : 0.0);
      Audio out;
      // Renders once unbypassed to learn the latency the current oversampling setting gives before
      // master bypass is turned on.
      rig.Render(ImpulseAt(channels, 256, 0), out, 256);
      const int latency = rig.GetInstance().Controller().Latency();
      rig.Set(kMasterBypass, 1.0);
      Audio input(static_cast<size_t>(channels), std::vector<float>(4096));
      std::uniform_real_distribution<float> value(-1.0f, 1.0f);
      for (auto& channel : input)
        for (float& s : channel)
          s = value(Random());
      rig.Render(input, out, 512);
      // Only frames from latency onward are compared, each against the input latency frames
      // earlier. With latency 80, output frame 80 must equal input frame 0 exactly.
      for (int c = 0; c < channels; ++c)
        for (int n = latency; n < 4096; ++n)
          ASSERT_EQ(out[static_cast<size_t>(c)][static_cast<size_t>(n)],
                    input[static_cast<size_t>(c)][static_cast<size_t>(n - latency)])
              << "master bypass, latency " << latency << ", frame " << n;
      ++cases;

      // Master bypass off and engage off, so the disengaged path is checked on the same noise.
      rig.Set(kMasterBypass, 0.0);
      rig.Set(kEngage, 0.0);
      for (auto& channel : input)
        channel[7] = 1e-15f;
      rig.Render(input, out, 512);
      for (int c = 0; c < channels; ++c)
        for (int n = 0; n < 4096; ++n) {
          const float in = input[static_cast<size_t>(c)][static_cast<size_t>(n)];
          // The offset is subtracted in double and then rounded to float. For an input near 0.5 it
          // is far below half a float step, so the output must equal the input bit for bit.
          ASSERT_EQ(out[static_cast<size_t>(c)][static_cast<size_t>(n)],
                    static_cast<float>(double{in} - 1e-15))
              << "disengaged, frame " << n;
        }
      ++cases;
    }
  Summary(
      "bypass",
      "cases %d, master bypass equal to the input delayed by the latency, disengaged equal to input - 1e-15",
      cases);
}

// A host must not do this; the module must still not touch freed memory: every block either
// runs with a whole parameter set or is silent.
TEST(Misuse, UninitialiseWhileTheAudioThreadRendersSkipsBlocksCleanly) {
  // Two channels with 128-frame buffers, shared by the audio thread and filled once with 0.25. A
  // block that runs therefore has non-zero input, and an all-zero block counts as skipped.
  Rig rig(2, 48000.0f, 128);
  for (int c = 0; c < 2; ++c)
    std::fill(rig.In(c).begin(), rig.In(c).end(), 0.25f);
  std::atomic<bool> stop{false};
  int64_t blocks = 0, silent = 0, nonFinite = 0;
  // Renders block after block until stop is set. Its counters are read only after join, which
  // orders them for this thread.
  std::thread audio([&] {
    while (!stop.load(std::memory_order_acquire)) {
      rig.RenderOwn(128);
      // Copies both output buffers before scanning, because the next block reuses the rig's
      // buffers.
      Audio out{rig.Out(0), rig.Out(1)};
      Scan scan;
      scan.Add(out);
      nonFinite += scan.nonFinite;
      // A block whose finite peak is 0 counts as skipped; non-finite samples never raise the peak.
      silent += scan.peak == 0.0;
      ++blocks;
      std::this_thread::yield();
    }
  });
  const int rounds = Scaled(2000);
  for (int i = 0; i < rounds; ++i) {
    // Uninitialise and initialise happen on this thread while rendering continues. The yield
    // between them gives blocks a chance to land in the uninitialised gap.
    EXPECT_EQ(rig.Effect().Uninitialize(), AAX_SUCCESS);
    std::this_thread::yield();
    EXPECT_EQ(rig.Effect().Initialize(rig.GetInstance().Services().Unknown()), AAX_SUCCESS);
    // Master bypass flips every round, so parameter updates also race the renders.
    rig.Set(kMasterBypass, i % 2 == 0 ? 1.0 : 0.0);
    // Clears the host's call log each round so it does not grow over thousands of rounds.
    rig.GetInstance().Services().Log().Clear();
  }
  // This release store pairs with the audio thread's acquire load.
  stop.store(true, std::memory_order_release);
  audio.join();
  EXPECT_EQ(nonFinite, 0);
  Summary("misuse",
          "uninitialise-initialise rounds %d under %lld rendered blocks, %lld skipped as silence, non-finite "
          "%lld",
          rounds, static_cast<long long>(blocks), static_cast<long long>(silent),
          static_cast<long long>(nonFinite));
}

} // namespace
} // namespace orvel::validation
