// The host's audio files, through libsndfile or, on Windows, through our own codec.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tools/orvel-host/HostError.h"
#include "tools/orvel-host/Wav.h"

namespace orvel::host {
namespace {

// Each test gets its own folder under the system temporary directory, named after the test (for
// example "orvel-wav-AnEmptyFileReadsAsNoFrames"), so no test reads files another one wrote.
class HostWav : public ::testing::Test {
protected:
  void SetUp() override {
    folder = std::filesystem::temp_directory_path() /
             ("orvel-wav-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::create_directories(folder);
  }
  // remove_all deletes the folder and everything the test wrote in it, including the subfolder
  // FailuresNameTheFile makes.
  void TearDown() override { std::filesystem::remove_all(folder); }
  std::string PathOf(const char* name) const { return (folder / name).string(); }

  std::filesystem::path folder;
};

// Vector equality compares every float exactly, so any rounding through the file fails the test;
// the three channel counts also check the interleaving.
TEST_F(HostWav, FloatFilesRoundTripEverySampleExactly) {
  for (const int channels : {1, 2, 3}) {
    SCOPED_TRACE(channels);
    AudioBuffer audio;
    audio.sampleRate = 44100.0;
    audio.channels.assign(static_cast<size_t>(channels), {});
    // More frames than one transfer chunk, with values a 16-bit file could not hold.
    for (int n = 0; n < 5000; ++n)
      for (int c = 0; c < channels; ++c)
        audio.channels[static_cast<size_t>(c)].push_back(static_cast<float>(n * (c + 1)) * 1.2345e-4f - 0.3f);
    // The generated samples already reach n=4999, c=2: 4999·3·1.2345e-4 − 0.3 ≈ 1.55. Here 3.5
    // adds a larger value outside ±1 and -1e-15 a tiny one, and both must come back unchanged.
    audio.channels[0][17] = 3.5f;
    audio.channels[0][18] = -1e-15f;
    WriteFloatWav(PathOf("round.wav"), audio);

    const AudioBuffer back = ReadAudioFile(PathOf("round.wav"));
    EXPECT_EQ(back.sampleRate, 44100.0);
    EXPECT_EQ(back.channels, audio.channels);
  }
}

// The file is written byte by byte, so the reader is tested on a 16-bit PCM file that
// WriteFloatWav cannot make.
TEST_F(HostWav, IntegerFilesReadScaledToPlusMinusOne) {
  const unsigned char bytes[] = {
      'R',  'I',  'F',  'F',  44,   0,    0,    0,   'W', 'A', 'V', 'E', // 44 bytes of WAVE
      'f',  'm',  't',  ' ',  16,   0,    0,    0,                       // a format chunk of 16 bytes:
      1,    0,    1,    0,                                               // PCM, mono,
      0x22, 0x56, 0,    0,    0x44, 0xAC, 0,    0,                       // 22050 Hz, 44100 bytes a second,
      2,    0,    16,   0,                                               // 2-byte frames of 16 bits
      'd',  'a',  't',  'a',  8,    0,    0,    0,                       // a data chunk of 8 bytes:
      0x00, 0x00, 0x00, 0x40, 0x00, 0x80, 0xFF, 0x7F};                   // 0, 16384, -32768, 32767
  // The temporary stream is flushed and closed at the end of this statement, before the file is
  // read.
  std::ofstream(PathOf("pcm.wav"), std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes), sizeof bytes);

  const AudioBuffer audio = ReadAudioFile(PathOf("pcm.wav"));
  EXPECT_EQ(audio.sampleRate, 22050.0);
  ASSERT_EQ(audio.Channels(), 1);
  // Each sample is divided by 32768: 16384 gives 0.5, -32768 gives exactly -1.0, and 32767 stays
  // just under 1.
  EXPECT_EQ(audio.channels[0], (std::vector<float>{0.0f, 0.5f, -1.0f, 32767.0f / 32768.0f}));
}

// Two channels with zero frames must read back as two channels rather than as a failure or a mono
// file.
TEST_F(HostWav, AnEmptyFileReadsAsNoFrames) {
  AudioBuffer audio;
  audio.channels.assign(2, {});
  WriteFloatWav(PathOf("empty.wav"), audio);
  const AudioBuffer back = ReadAudioFile(PathOf("empty.wav"));
  EXPECT_EQ(back.Channels(), 2);
  EXPECT_EQ(back.Frames(), 0);
}

// Three unreadable paths (one missing, one plain text, one a folder) must each throw a HostError
// whose message holds the full path.
TEST_F(HostWav, FailuresNameTheFile) {
  std::filesystem::create_directories(folder / "a-folder");
  {
    std::FILE* text = std::fopen(PathOf("notes.wav").c_str(), "w");
    std::fputs("not audio", text);
    std::fclose(text);
  }
  for (const char* name : {"missing.wav", "notes.wav", "a-folder"}) {
    SCOPED_TRACE(name);
    try {
      ReadAudioFile(PathOf(name));
      ADD_FAILURE() << "read succeeded";
    } catch (const HostError& error) {
      EXPECT_NE(std::string(error.what()).find(PathOf(name)), std::string::npos) << error.what();
    }
  }
  AudioBuffer audio;
  audio.channels.assign(1, std::vector<float>(10, 0.0f));
  EXPECT_THROW(WriteFloatWav(PathOf("no-such-folder/out.wav"), audio), HostError);
  // A buffer with no channels cannot be written, so it throws as well.
  EXPECT_THROW(WriteFloatWav(PathOf("none.wav"), AudioBuffer{}), HostError);
}

} // namespace
} // namespace orvel::host
