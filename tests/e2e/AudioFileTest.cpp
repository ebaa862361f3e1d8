// The host's audio files, through libsndfile.
#include <sndfile.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/TestFolder.h"
#include "tools/orvel-host/AudioFile.h"
#include "tools/orvel-host/HostError.h"
#include "tools/orvel-host/OutputFile.h"

namespace orvel::host {
namespace {

// Fixture giving each test its own fresh folder, so file names such as "round.wav" can repeat
// across tests without clashing.
class HostAudioFile : public ::testing::Test {
protected:
  void SetUp() override { folder = support::MakeTestFolder("orvel-audio-"); }
  // Removes the folder with everything written into it, including files a failed test left behind.
  void TearDown() override { std::filesystem::remove_all(folder); }
  // Joins a bare file name onto the test's folder and returns it as the string form the host's
  // file functions take.
  std::string PathOf(const char* name) const { return (folder / name).string(); }

  std::filesystem::path folder;
};

// Builds a 44.1 kHz buffer where sample n of channel c is n*(c+1)*1.2345e-5 - 0.3. For example,
// frame 1000 of channel 1 is 2000*1.2345e-5 - 0.3 = -0.27531. Even 15000 frames stay inside ±1, so
// integer encodings never clip it.
AudioBuffer Ramp(int channels, int64_t frames) {
  AudioBuffer audio;
  audio.sampleRate = 44100.0;
  audio.channels.assign(static_cast<size_t>(channels), {});
  for (int64_t n = 0; n < frames; ++n)
    for (int c = 0; c < channels; ++c)
      audio.channels[static_cast<size_t>(c)].push_back(static_cast<float>(n * (c + 1)) * 1.2345e-5f - 0.3f);
  return audio;
}

// Writes a whole buffer in one call through AudioFileWriter. The writer takes an array of
// per-channel pointers and a frame count, so the pointers are gathered first.
void WriteFile(const std::string& path, int format, const AudioBuffer& audio) {
  AudioFileWriter writer(path, format, audio.Channels(), static_cast<int>(audio.sampleRate));
  std::vector<const float*> channels;
  for (const auto& channel : audio.channels)
    channels.push_back(channel.data());
  writer.Write(channels.data(), audio.Frames());
  // Close is called explicitly before the writer goes out of scope.
  writer.Close();
}

TEST_F(HostAudioFile, FloatFilesRoundTripEverySampleExactly) {
  for (const int channels : {1, 2, 3}) {
    SCOPED_TRACE(channels);
    // More frames than one transfer, with values a 16-bit file could not hold.
    AudioBuffer audio = Ramp(channels, 5000);
    // 3.5 lies outside ±1 and -1e-15 lies far below a 16-bit step, so only a float file can bring
    // these two samples back unchanged.
    audio.channels[0][17] = 3.5f;
    audio.channels[0][18] = -1e-15f;
    WriteFloatWav(PathOf("round.wav"), audio);

    const AudioBuffer back = ReadAudioFile(PathOf("round.wav"));
    EXPECT_EQ(back.sampleRate, 44100.0);
    // Whole-vector equality, so every sample of every channel must match bit for bit.
    EXPECT_EQ(back.channels, audio.channels);
  }
  // No chunk that holds the time of writing: the same audio always gives the same bytes.
  std::ifstream file(PathOf("round.wav"), std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  // A "PEAK" chunk would record the time of writing and make identical audio give different bytes,
  // so the file must contain none.
  EXPECT_EQ(bytes.find("PEAK"), std::string::npos);
}

// Every container and encoding that the host reads comes back within its resolution.
TEST_F(HostAudioFile, ReadsEveryCommonContainerAndEncoding) {
  struct Case {
    const char* name;
    int format;
    float tolerance;
  };
  // The tolerance is one step of each integer resolution; for example, 16-bit allows 1/32768. The
  // double and float cases allow zero error, since the ramp's float values survive them exactly.
  const Case cases[] = {
      {"a.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1.0f / 32768.0f},
      {"b.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_24, 1.0f / 8388608.0f},
      {"c.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_32, 1e-7f},
      {"d.wav", SF_FORMAT_WAV | SF_FORMAT_DOUBLE, 0.0f},
      {"e.aiff", SF_FORMAT_AIFF | SF_FORMAT_PCM_16, 1.0f / 32768.0f},
      {"f.aiff", SF_FORMAT_AIFF | SF_FORMAT_FLOAT, 0.0f},
      {"g.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 1.0f / 32768.0f},
      {"h.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_24, 1.0f / 8388608.0f},
  };
  const AudioBuffer audio = Ramp(2, 9000);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteFile(PathOf(c.name), c.format, audio);
    AudioFileReader reader(PathOf(c.name));
    // The reader reports the full format, container and encoding together, exactly as it was
    // written.
    EXPECT_EQ(reader.Format(), c.format);
    EXPECT_EQ(reader.Channels(), 2);
    EXPECT_EQ(reader.SampleRate(), 44100);
    EXPECT_EQ(reader.Frames(), 9000);
    const AudioBuffer back = ReadAudioFile(PathOf(c.name));
    ASSERT_EQ(back.Frames(), 9000);
    // Checks every seventh frame, which spreads the checks over all 9000 frames and both channels.
    for (size_t ch = 0; ch < 2; ++ch)
      for (size_t n = 0; n < 9000; n += 7)
        ASSERT_NEAR(back.channels[ch][n], audio.channels[ch][n], c.tolerance) << "frame " << n;
  }
}

TEST_F(HostAudioFile, ReadsInPiecesAsItWouldWhole) {
  const AudioBuffer audio = Ramp(2, 10007);
  WriteFloatWav(PathOf("pieces.wav"), audio);
  AudioFileReader reader(PathOf("pieces.wav"));
  // Five spare slots past the file's length; resize trims them off before the comparison.
  std::vector<float> left(10007 + 5);
  std::vector<float> right(left.size());
  int64_t done = 0;
  // The first four requests take 1+4095+4097+333 = 8526 frames. The last asks for 100000, but Read
  // returns only the 1481 frames that remain, so done must total exactly 10007.
  for (const int64_t piece : {1, 4095, 4097, 333, 100000}) {
    float* channels[] = {left.data() + done, right.data() + done};
    // Each piece lands right after the previous one, because the pointers advance by the frames
    // actually read.
    done += reader.Read(channels, piece);
  }
  EXPECT_EQ(done, 10007);
  left.resize(10007);
  right.resize(10007);
  EXPECT_EQ(left, audio.channels[0]);
  EXPECT_EQ(right, audio.channels[1]);
  float* channels[] = {left.data(), right.data()};
  // Once the file is exhausted, a further read returns zero frames.
  EXPECT_EQ(reader.Read(channels, 10), 0) << "at the end";
}

TEST_F(HostAudioFile, IntegerFilesReadScaledToPlusMinusOneAndWriteClipped) {
  SF_INFO info{};
  info.samplerate = 22050;
  info.channels = 1;
  info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
  // The 16-bit file is made directly with libsndfile, so the reading side is tested apart from the
  // host's writer.
  SNDFILE* file = sf_open(PathOf("pcm.wav").c_str(), SFM_WRITE, &info);
  ASSERT_NE(file, nullptr);
  const short samples[] = {0, 16384, -32768, 32767};
  ASSERT_EQ(sf_write_short(file, samples, 4), 4);
  sf_close(file);
  const AudioBuffer audio = ReadAudioFile(PathOf("pcm.wav"));
  EXPECT_EQ(audio.sampleRate, 22050.0);
  ASSERT_EQ(audio.Channels(), 1);
  // Reading divides by 32768: 16384 gives 0.5, -32768 gives exactly -1, and 32767 falls just short
  // of 1.
  EXPECT_EQ(audio.channels[0], (std::vector<float>{0.0f, 0.5f, -1.0f, 32767.0f / 32768.0f}));

  AudioBuffer loud;
  loud.sampleRate = 22050.0;
  loud.channels = {{1.5f, -3.0f, 0.25f}};
  WriteFile(PathOf("loud.wav"), SF_FORMAT_WAV | SF_FORMAT_PCM_16, loud);
  const AudioBuffer clipped = ReadAudioFile(PathOf("loud.wav"));
  // 1.5 clips to the largest 16-bit value, which reads back as 32767/32768, within 1e-4 of 1.
  EXPECT_NEAR(clipped.channels[0][0], 1.0f, 1e-4f);
  EXPECT_EQ(clipped.channels[0][1], -1.0f);
  // 0.25 is 8192/32768, exactly representable, so it comes back unchanged.
  EXPECT_EQ(clipped.channels[0][2], 0.25f);
}

TEST_F(HostAudioFile, AnEmptyFileStatesNoFrames) {
  AudioBuffer audio;
  audio.channels.assign(2, {});
  // A buffer with two channels and no frames still writes a file.
  WriteFloatWav(PathOf("empty.wav"), audio);
  EXPECT_EQ(AudioFileReader(PathOf("empty.wav")).Frames(), 0);
  // The channel count survives even when there are no samples.
  EXPECT_EQ(ReadAudioFile(PathOf("empty.wav")).Channels(), 2);
}

TEST_F(HostAudioFile, TheOutputFormatFollowsTheNameThenTheInput) {
  struct Case {
    const char* output;
    int input;
    const char* encoding;
    int expected;
  };
  // The extension picks the container, case ignored, and a non-empty encoding string overrides the
  // encoding. Otherwise a float or double input encoding carries over, while integer input becomes
  // float in containers that take it. FLAC keeps the integer depth. With no extension the input
  // format is kept, and codec containers fix their own encoding.
  const Case cases[] = {
      {"o.wav", SF_FORMAT_WAV | SF_FORMAT_FLOAT, "", SF_FORMAT_WAV | SF_FORMAT_FLOAT},
      {"o.wav", SF_FORMAT_WAV | SF_FORMAT_DOUBLE, "", SF_FORMAT_WAV | SF_FORMAT_DOUBLE},
      {"o.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, "", SF_FORMAT_WAV | SF_FORMAT_FLOAT},
      {"o.WAV", SF_FORMAT_AIFF | SF_FORMAT_PCM_24, "", SF_FORMAT_WAV | SF_FORMAT_FLOAT},
      {"o.aif", SF_FORMAT_WAV | SF_FORMAT_PCM_16, "pcm24", SF_FORMAT_AIFF | SF_FORMAT_PCM_24},
      {"o.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_24, "", SF_FORMAT_FLAC | SF_FORMAT_PCM_24},
      {"o.flac", SF_FORMAT_WAV | SF_FORMAT_PCM_16, "", SF_FORMAT_FLAC | SF_FORMAT_PCM_16},
      {"no-extension", SF_FORMAT_FLAC | SF_FORMAT_PCM_16, "", SF_FORMAT_FLAC | SF_FORMAT_PCM_16},
      {"o.w64", SF_FORMAT_WAV | SF_FORMAT_PCM_16, "", SF_FORMAT_W64 | SF_FORMAT_FLOAT},
      {"o.rf64", SF_FORMAT_WAV | SF_FORMAT_PCM_16, "pcm24", SF_FORMAT_RF64 | SF_FORMAT_PCM_24},
      {"o.caf", SF_FORMAT_WAV | SF_FORMAT_DOUBLE, "", SF_FORMAT_CAF | SF_FORMAT_DOUBLE},
      {"o.au", SF_FORMAT_WAV | SF_FORMAT_PCM_16, "pcm16", SF_FORMAT_AU | SF_FORMAT_PCM_16},
      {"o.ogg", SF_FORMAT_WAV | SF_FORMAT_FLOAT, "", SF_FORMAT_OGG | SF_FORMAT_VORBIS},
      {"o.opus", SF_FORMAT_WAV | SF_FORMAT_PCM_16, "", SF_FORMAT_OGG | SF_FORMAT_OPUS},
      {"o.mp3", SF_FORMAT_WAV | SF_FORMAT_PCM_16, "", SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.output) + " " + c.encoding);
    EXPECT_EQ(OutputFormat(c.output, c.input, c.encoding, 2, 48000), c.expected);
  }
  // Names libsndfile could take but that would give a misleading file: refused, the choices named.
  for (const char* name : {"o.xyz", "o.raw", "o.wavex", "o.mat5"}) {
    try {
      OutputFormat(name, SF_FORMAT_WAV | SF_FORMAT_FLOAT, "", 2, 48000);
      ADD_FAILURE() << name << " was taken";
    } catch (const UsageError& error) {
      EXPECT_NE(std::string(error.what()).find(".wav, .w64, .rf64, .aif, .aiff, .flac, .caf, .au"),
                std::string::npos)
          << error.what();
    }
  }
  EXPECT_THROW(OutputFormat("o.ogg", SF_FORMAT_WAV | SF_FORMAT_FLOAT, "pcm16", 2, 48000), UsageError)
      << "a codec's file has no --format";
  // FLAC stores only integers, so a float input with no encoding given cannot be carried into it.
  EXPECT_THROW(OutputFormat("o.flac", SF_FORMAT_WAV | SF_FORMAT_FLOAT, "", 2, 48000), UsageError)
      << "FLAC holds no floats";
  EXPECT_THROW(OutputFormat("o.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16, "float", 2, 48000), UsageError);
  EXPECT_THROW(OutputFormat("o.wav", SF_FORMAT_WAV | SF_FORMAT_FLOAT, "mp3", 2, 48000), UsageError);
  // FormatName turns a format code into a readable container and encoding description.
  EXPECT_EQ(FormatName(SF_FORMAT_WAV | SF_FORMAT_PCM_24), "WAV (Microsoft), 24-bit integer");
}

TEST_F(HostAudioFile, FailuresNameTheFileAndTheReason) {
  std::filesystem::create_directories(folder / "a-folder");
  const auto write = [&](const char* name, const std::string& bytes) {
    std::FILE* file = std::fopen(PathOf(name).c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
  };
  write("notes.wav", "not audio");
  write("corrupt.wav",
        std::string("RIFF\x24\x00\x00\x00WAVEfmt \x10\x00\x00\x00\xff\xff", 22) + std::string(30, 'x'));
  write("locked.wav", "");
  // Removing every permission makes opening fail for any user but the superuser.
  std::filesystem::permissions(PathOf("locked.wav"), std::filesystem::perms::none);
  struct Case {
    std::string path;
    const char* reason;
  };
  std::vector<Case> cases = {
      {PathOf("missing.wav"), "no such file"},
      {PathOf("a-folder"), "it is a folder"},
      {PathOf("notes.wav"), "not an audio file"},
      {PathOf("corrupt.wav"), "not an audio file"},
      {PathOf("notes.wav") + "/inner.wav", "no such file"},
  };
  // Permissions bind everyone but the superuser.
  if (geteuid() != 0)
    cases.push_back({PathOf("locked.wav"), "permission denied"});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    try {
      AudioFileReader reader(c.path);
      ADD_FAILURE() << "read succeeded";
    } catch (const HostError& error) {
      // rfind from position 0 checks that the message begins with "cannot read <path>: ". The
      // reason then has to appear later in it.
      EXPECT_EQ(std::string(error.what()).rfind("cannot read " + c.path + ": ", 0), 0u) << error.what();
      EXPECT_NE(std::string(error.what()).find(c.reason), std::string::npos) << error.what();
    }
  }
  AudioBuffer audio;
  audio.channels.assign(1, std::vector<float>(10, 0.0f));
  EXPECT_THROW(WriteFloatWav(PathOf("no-such-folder/out.wav"), audio), HostError);
  EXPECT_THROW(WriteFloatWav(PathOf("a-folder"), audio), HostError);
  // A default AudioBuffer has no channels, so there is nothing to write and the write must fail.
  EXPECT_THROW(WriteFloatWav(PathOf("none.wav"), AudioBuffer{}), HostError);
}

// The switch to RF64 at a small limit in place of the 4 GiB a WAV header counts: up to the limit
// the file stays a plain WAV, one frame more and it is RF64 with every sample, 16-bit ones too.
TEST_F(HostAudioFile, AWavThatOutgrowsItsHeaderBecomesRf64WithEverySample) {
  struct Case {
    int encoding;
    int64_t frames;
    int container;
  };
  // The byte limit passed to the writer is kLimitFrames frames times 2 channels times the sample
  // size. That is 40000 bytes for float and 20000 for 16-bit.
  constexpr int64_t kLimitFrames = 5000;
  const Case cases[] = {
      {SF_FORMAT_FLOAT, kLimitFrames, SF_FORMAT_WAV},
      {SF_FORMAT_FLOAT, kLimitFrames + 1, SF_FORMAT_RF64},
      {SF_FORMAT_PCM_16, kLimitFrames, SF_FORMAT_WAV},
      {SF_FORMAT_PCM_16, 3 * kLimitFrames, SF_FORMAT_RF64},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.encoding) + " " + std::to_string(c.frames));
    const AudioBuffer audio = Ramp(2, c.frames);
    const int sampleBytes = c.encoding == SF_FORMAT_FLOAT ? 4 : 2;
    int format = 0;
    {
      OutputFile output(PathOf("big.wav"));
      {
        AudioFileWriter writer(output, SF_FORMAT_WAV | c.encoding, 2, 44100, kLimitFrames * 2 * sampleBytes);
        // In pieces that cross the limit inside one of them.
        for (int64_t start = 0; start < c.frames; start += 1234) {
          const float* channels[] = {audio.channels[0].data() + start, audio.channels[1].data() + start};
          writer.Write(channels, std::min<int64_t>(1234, c.frames - start));
        }
        writer.Close();
        // Read after Close, so it reports the container the writer ended up producing.
        format = writer.Format();
      }
      // The scopes set the order: the writer is closed and destroyed before Commit, and the output
      // object is gone before the file is read back.
      output.Commit();
    }
    AudioFileReader reader(PathOf("big.wav"));
    EXPECT_EQ(reader.Format(), c.container | c.encoding);
    EXPECT_EQ(format, c.container | c.encoding);
    EXPECT_EQ(reader.Frames(), c.frames);
    const AudioBuffer back = ReadAudioFile(PathOf("big.wav"));
    if (c.encoding == SF_FORMAT_FLOAT)
      EXPECT_EQ(back.channels, audio.channels);
    else
      EXPECT_EQ(back.channels[1][static_cast<size_t>(c.frames - 1)],
                std::round(audio.channels[1][static_cast<size_t>(c.frames - 1)] * 32767.0f) / 32768.0f);
    // After each case the folder must hold only big.wav, with no second file beside it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), {}), 1) << "no copy left behind";
  }
}

} // namespace
} // namespace orvel::host
