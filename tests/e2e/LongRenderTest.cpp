// A long file through the built binary: the render streams, so its memory does not grow with the
// file's length, and its output equals the render of the whole file held in memory, latency-aligned
// and raw.
#include <sndfile.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "TestPaths.h"
#include "tests/e2e/ChildProcess.h"
#include "tests/e2e/ModuleFixture.h"
#include "tools/orvel-host/AudioFile.h"

namespace orvel::host {
namespace {

constexpr int kSampleRate = 48000;
// Both many times the render's chunk of 16384 frames; the short file is the long one's beginning.
// Under the sanitizers, whose speed and memory are their own, 2 and 6 seconds.
constexpr int64_t kShortFrames = int64_t{kSampleRate} * (testing::kSanitized ? 2 : 10);
constexpr int64_t kLongFrames = int64_t{kSampleRate} * (testing::kSanitized ? 6 : 100);
// How much more the long render may hold at its peak than the short one. Holding either file whole
// would add at least the 90 seconds' difference as 16-bit stereo (17 MB), as floats 35 MB.
constexpr long kGrowthBoundKilobytes = 8 * 1024;

const std::vector<std::pair<std::string, std::string>> kSettings = {
    {"Low Boost", "5"}, {"High Boost", "4"}, {"Output", "-2"}};

// 16-bit stereo noise with a slow swell, written a second at a time.
void WriteInput(const std::string& path, int64_t frames) {
  AudioFileWriter writer(path, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 2, kSampleRate);
  std::vector<float> left(kSampleRate);
  std::vector<float> right(kSampleRate);
  uint32_t state = 99;
  for (int64_t start = 0; start < frames; start += kSampleRate) {
    for (size_t n = 0; n < left.size(); ++n) {
      const float swell = 0.2f + 0.2f * static_cast<float>((start / kSampleRate) % 7) / 7.0f;
      state = state * 1664525u + 1013904223u;
      left[n] = swell * (static_cast<float>(state >> 8) / 8388608.0f - 1.0f);
      state = state * 1664525u + 1013904223u;
      right[n] = swell * (static_cast<float>(state >> 8) / 8388608.0f - 1.0f);
    }
    const float* channels[] = {left.data(), right.data()};
    writer.Write(channels, kSampleRate);
  }
  writer.Close();
}

// The first frames of a file, read through the streaming reader.
AudioBuffer ReadBeginning(const std::string& path, int64_t frames) {
  AudioFileReader reader(path);
  AudioBuffer beginning{static_cast<double>(reader.SampleRate()),
                        std::vector<std::vector<float>>(static_cast<size_t>(reader.Channels()),
                                                        std::vector<float>(static_cast<size_t>(frames)))};
  std::vector<float*> channels;
  for (std::vector<float>& channel : beginning.channels)
    channels.push_back(channel.data());
  for (int64_t done = 0; done < frames;) {
    const int64_t read = reader.Read(channels.data(), frames - done);
    if (read == 0)
      break;
    for (float*& channel : channels)
      channel += read;
    done += read;
  }
  return beginning;
}

class LongRender : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    // A folder of this run alone: test programs of other builds may run at the same time.
    folder =
        std::filesystem::temp_directory_path() /
        ("orvel-long-render-" + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
    std::filesystem::create_directories(folder);
    WriteInput(PathOf("short.wav"), kShortFrames);
    WriteInput(PathOf("long.wav"), kLongFrames);
  }
  static void TearDownTestSuite() { std::filesystem::remove_all(folder); }
  static std::string PathOf(const std::string& name) { return (folder / name).string(); }

  static testing::ChildRun Render(const std::string& input, const std::string& output, bool raw) {
    std::vector<std::string> arguments = {ORVEL_HOST_PATH, "render",   PathOf(input),
                                          PathOf(output),  "--module", ORVEL_MODULE_PATH};
    for (const auto& [name, text] : kSettings)
      arguments.insert(arguments.end(), {"--set", name + "=" + text});
    if (raw)
      arguments.push_back("--raw");
    return testing::RunChild(arguments);
  }

  static inline std::filesystem::path folder;
};

TEST_F(LongRender, EqualsTheWholeFileRenderAlignedAndRaw) {
  const testing::ChildRun aligned = Render("short.wav", "aligned.wav", false);
  ASSERT_EQ(aligned.code, 0) << aligned.err;
  const testing::ChildRun raw = Render("short.wav", "raw.wav", true);
  ASSERT_EQ(raw.code, 0) << raw.err;

  const AudioBuffer input = ReadAudioFile(PathOf("short.wav"));
  ASSERT_EQ(input.Frames(), kShortFrames);
  testing::LoadedInstance loaded(2);
  for (const auto& [name, text] : kSettings)
    loaded.Set(name, text);
  const testing::WholeRender whole = testing::WholeBufferRender(loaded, input, 512);
  ASSERT_EQ(whole.latency, 16);
  EXPECT_TRUE(ReadAudioFile(PathOf("raw.wav")).channels == whole.raw.channels) << "raw";
  EXPECT_TRUE(ReadAudioFile(PathOf("aligned.wav")).channels == whole.aligned.channels) << "aligned";
}

// Ten times the length, the same peak: the file passes through a chunk at a time. The long render's
// output begins as the short one's does, so that the chunks join up there as well.
TEST_F(LongRender, HoldsNoMoreForALongerFile) {
  for (const bool raw : {true, false}) {
    SCOPED_TRACE(raw ? "raw" : "aligned");
    const testing::ChildRun shortRun = Render("short.wav", "short-out.wav", raw);
    ASSERT_EQ(shortRun.code, 0) << shortRun.err;
    const testing::ChildRun longRun = Render("long.wav", "long-out.wav", raw);
    ASSERT_EQ(longRun.code, 0) << longRun.err;
    if (!testing::kSanitized) {
      EXPECT_LT(longRun.peakKilobytes - shortRun.peakKilobytes, kGrowthBoundKilobytes)
          << "short " << shortRun.peakKilobytes << " kB, long " << longRun.peakKilobytes << " kB";
    }

    EXPECT_EQ(AudioFileReader(PathOf("long-out.wav")).Frames(), kLongFrames);
    // The aligned short render ends with the plug-in's latency of flushed tail, which the long one
    // fills with what follows.
    const int64_t shared = kShortFrames - 16;
    AudioBuffer expected = ReadAudioFile(PathOf("short-out.wav"));
    for (std::vector<float>& channel : expected.channels)
      channel.resize(static_cast<size_t>(shared));
    EXPECT_TRUE(ReadBeginning(PathOf("long-out.wav"), shared).channels == expected.channels);
    std::filesystem::remove(PathOf("long-out.wav"));
  }
}

} // namespace
} // namespace orvel::host
