// A long file through the built binary: memory stays bounded and the output equals the render of
// the whole file held in memory, latency-aligned and raw.
#include <sndfile.h>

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
// Ten minutes; under the sanitizers, whose speed and memory are their own, five seconds.
constexpr int64_t kFrames = int64_t{kSampleRate} * (testing::kSanitized ? 5 : 600);
constexpr long kMemoryBoundKilobytes = 64 * 1024;

// 16-bit stereo noise with a slow swell, written a second at a time.
void WriteLongInput(const std::string& path) {
  AudioFileWriter writer(path, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 2, kSampleRate);
  std::vector<float> left(kSampleRate);
  std::vector<float> right(kSampleRate);
  uint32_t state = 99;
  for (int64_t start = 0; start < kFrames; start += kSampleRate) {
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

class LongRender : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    // A folder of this run alone: test programs of other builds may run at the same time.
    folder =
        std::filesystem::temp_directory_path() /
        ("orvel-long-render-" + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
    std::filesystem::create_directories(folder);
    WriteLongInput((folder / "long.wav").string());
  }
  static void TearDownTestSuite() { std::filesystem::remove_all(folder); }
  static std::string PathOf(const char* name) { return (folder / name).string(); }

  static inline std::filesystem::path folder;
};

TEST_F(LongRender, StreamsInBoundedMemoryAndEqualsTheWholeFileRender) {
  const std::vector<std::string> settings = {"--set",        "Low Boost=5", "--set",
                                             "High Boost=4", "--set",       "Output=-2"};
  const auto render = [&](const char* output, bool raw) {
    std::vector<std::string> arguments = {ORVEL_HOST_PATH, "render",   PathOf("long.wav"),
                                          PathOf(output),  "--module", ORVEL_MODULE_PATH};
    arguments.insert(arguments.end(), settings.begin(), settings.end());
    if (raw)
      arguments.push_back("--raw");
    return testing::RunChild(arguments);
  };
  const testing::ChildRun aligned = render("aligned.wav", false);
  ASSERT_EQ(aligned.code, 0) << aligned.err;
  const testing::ChildRun raw = render("raw.wav", true);
  ASSERT_EQ(raw.code, 0) << raw.err;
  if (!testing::kSanitized) {
    EXPECT_LT(aligned.peakKilobytes, kMemoryBoundKilobytes);
    EXPECT_LT(raw.peakKilobytes, kMemoryBoundKilobytes);
  }

  const AudioBuffer input = ReadAudioFile(PathOf("long.wav"));
  ASSERT_EQ(input.Frames(), kFrames);
  testing::LoadedInstance loaded(2);
  for (const auto& [name, text] : std::vector<std::pair<std::string, std::string>>{
           {"Low Boost", "5"}, {"High Boost", "4"}, {"Output", "-2"}})
    loaded.Set(name, text);
  const testing::WholeRender whole = testing::WholeBufferRender(loaded, input, 512);
  ASSERT_EQ(whole.latency, 16);
  EXPECT_TRUE(ReadAudioFile(PathOf("raw.wav")).channels == whole.raw.channels) << "raw";
  EXPECT_TRUE(ReadAudioFile(PathOf("aligned.wav")).channels == whole.aligned.channels) << "aligned";
}

} // namespace
} // namespace orvel::host
