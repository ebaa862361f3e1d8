// Our own WAV codec, which carries the host's audio files where there is no libsndfile.
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tools/orvel-host/AudioBuffer.h"
#include "tools/orvel-host/HostError.h"
#include "tools/orvel-host/WavCodec.h"

namespace orvel::host {
namespace {

using Bytes = std::vector<unsigned char>;

void Put(Bytes& bytes, uint32_t value, int width) {
  for (int i = 0; i < width; ++i)
    bytes.push_back(static_cast<unsigned char>(value >> (8 * i) & 0xFF));
}

void PutChunk(Bytes& bytes, const char* id, const Bytes& body, uint32_t declaredSize) {
  bytes.insert(bytes.end(), id, id + 4);
  Put(bytes, declaredSize, 4);
  bytes.insert(bytes.end(), body.begin(), body.end());
  if (body.size() % 2 == 1)
    bytes.push_back(0);
}

struct Layout {
  uint16_t tag = 1;
  uint16_t channels = 1;
  uint32_t rate = 48000;
  uint16_t bits = 16;
  bool extensible = false;
  // A chunk the reader must step over, of odd length, before and after the format chunk.
  bool extraChunks = false;
  // The data chunk claims this many bytes more than it holds.
  uint32_t missingDataBytes = 0;
};

Bytes FormatChunk(const Layout& l) {
  Bytes fmt;
  const uint16_t blockAlign = static_cast<uint16_t>(l.channels * l.bits / 8);
  Put(fmt, l.extensible ? 0xFFFE : l.tag, 2);
  Put(fmt, l.channels, 2);
  Put(fmt, l.rate, 4);
  Put(fmt, l.rate * blockAlign, 4);
  Put(fmt, blockAlign, 2);
  Put(fmt, l.bits, 2);
  if (l.extensible) {
    Put(fmt, 22, 2);
    Put(fmt, l.bits, 2);
    Put(fmt, 0, 4);
    Put(fmt, l.tag, 2);
    const unsigned char guidTail[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                        0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
    fmt.insert(fmt.end(), guidTail, guidTail + 14);
  }
  return fmt;
}

Bytes WavFile(const Layout& l, const Bytes& data) {
  Bytes body{'W', 'A', 'V', 'E'};
  const Bytes odd{'x', 'y', 'z'};
  if (l.extraChunks)
    PutChunk(body, "LIST", odd, 3);
  const Bytes fmt = FormatChunk(l);
  PutChunk(body, "fmt ", fmt, static_cast<uint32_t>(fmt.size()));
  if (l.extraChunks)
    PutChunk(body, "junk", odd, 3);
  PutChunk(body, "data", data, static_cast<uint32_t>(data.size()) + l.missingDataBytes);
  Bytes file{'R', 'I', 'F', 'F'};
  Put(file, static_cast<uint32_t>(body.size()), 4);
  file.insert(file.end(), body.begin(), body.end());
  return file;
}

Bytes Float64(std::initializer_list<double> values) {
  Bytes bytes;
  for (const double v : values) {
    const auto bits = std::bit_cast<uint64_t>(v);
    Put(bytes, static_cast<uint32_t>(bits), 4);
    Put(bytes, static_cast<uint32_t>(bits >> 32), 4);
  }
  return bytes;
}

// A file in the temporary folder, named after the running test (parameterised names hold a '/').
std::string TempPath(const std::string& name) {
  std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
  std::replace(test.begin(), test.end(), '/', '-');
  return (std::filesystem::temp_directory_path() / ("orvel-wav-" + test + "-" + name)).string();
}

std::string Stored(const Bytes& bytes, const std::string& name = "in.wav") {
  const std::string path = TempPath(name);
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return path;
}

Bytes BytesOf(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// Reads the whole file, in blocks of the given number of frames.
AudioBuffer ReadWav(const std::string& path, int64_t blockFrames = 3) {
  const std::unique_ptr<WavStream> stream = WavStream::OpenForReading(path);
  AudioBuffer audio;
  audio.sampleRate = stream->SampleRate();
  audio.channels.assign(static_cast<size_t>(stream->Channels()), {});
  std::vector<float> block(static_cast<size_t>(blockFrames * stream->Channels()));
  for (int64_t got; (got = stream->ReadFrames(block.data(), blockFrames)) > 0;)
    for (int64_t f = 0; f < got; ++f)
      for (size_t c = 0; c < audio.channels.size(); ++c)
        audio.channels[c].push_back(block[static_cast<size_t>(f) * audio.channels.size() + c]);
  return audio;
}

// Writes the audio at the encoding, in blocks of the given number of frames.
void WriteWav(const std::string& path, const AudioBuffer& audio, int encoding, int64_t blockFrames = 3) {
  const std::unique_ptr<WavStream> stream =
      WavStream::Create(path, encoding, audio.Channels(), static_cast<int>(audio.sampleRate));
  std::vector<float> block;
  for (int64_t start = 0; start < audio.Frames(); start += blockFrames) {
    block.clear();
    for (int64_t f = start; f < std::min(audio.Frames(), start + blockFrames); ++f)
      for (const auto& channel : audio.channels)
        block.push_back(channel[static_cast<size_t>(f)]);
    stream->WriteFrames(block.data(), static_cast<int64_t>(block.size()) / audio.Channels());
  }
  stream->Finish();
}

struct DecodeCase {
  const char* name;
  Layout layout;
  Bytes data;
  std::vector<float> expected;
};

class WavDecoding : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(WavDecoding, ScalesEverySampleFormatToPlusMinusOne) {
  const DecodeCase& c = GetParam();
  const AudioBuffer audio = ReadWav(Stored(WavFile(c.layout, c.data)));
  EXPECT_EQ(audio.sampleRate, c.layout.rate);
  ASSERT_EQ(audio.Channels(), 1);
  EXPECT_EQ(audio.channels[0], c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Formats, WavDecoding,
    ::testing::Values(
        DecodeCase{"Pcm8", {.bits = 8}, {0x80, 0xC0, 0x00, 0xFF}, {0.0f, 0.5f, -1.0f, 127.0f / 128.0f}},
        DecodeCase{"Pcm24",
                   {.rate = 96000, .bits = 24},
                   {0, 0, 0, 0, 0, 0x40, 0, 0, 0x80, 0xFF, 0xFF, 0x7F},
                   {0.0f, 0.5f, -1.0f, 8388607.0f / 8388608.0f}},
        DecodeCase{"Pcm24Extensible",
                   {.bits = 24, .extensible = true},
                   {0, 0, 0xC0, 0xFF, 0xFF, 0x7F},
                   {-0.5f, 8388607.0f / 8388608.0f}},
        DecodeCase{"Pcm32", {.bits = 32}, {0, 0, 0, 0x40, 0, 0, 0, 0x80}, {0.5f, -1.0f}},
        DecodeCase{"Float64", {.tag = 3, .bits = 64}, Float64({0.25, -3.0}), {0.25f, -3.0f}},
        DecodeCase{"PcmBetweenOtherChunks", {.extraChunks = true}, {0x00, 0x40, 0x00, 0xC0}, {0.5f, -0.5f}},
        DecodeCase{"TruncatedDataGivesTheWholeFrames",
                   {.bits = 24, .missingDataBytes = 100},
                   {0, 0, 0x40, 0},
                   {0.5f}}),
    [](const ::testing::TestParamInfo<DecodeCase>& param) { return std::string(param.param.name); });

TEST(WavCodec, FramesAreSplitIntoChannels) {
  const AudioBuffer audio =
      ReadWav(Stored(WavFile({.channels = 2}, {0x00, 0x40, 0x00, 0xC0, 0x00, 0x20, 0x00, 0xE0})));
  ASSERT_EQ(audio.Channels(), 2);
  EXPECT_EQ(audio.channels[0], (std::vector<float>{0.5f, 0.25f}));
  EXPECT_EQ(audio.channels[1], (std::vector<float>{-0.5f, -0.25f}));
}

TEST(WavCodec, FloatFilesRoundTripEveryBit) {
  AudioBuffer audio;
  audio.sampleRate = 44100.0;
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float tiny = std::numeric_limits<float>::denorm_min();
  audio.channels = {{0.0f, -0.0f, 1.5f, tiny},
                    {nan, -std::numeric_limits<float>::infinity(), 3e38f, -1e-20f},
                    {1, 2, 3, 4}};
  const std::string path = TempPath("out.wav");
  WriteWav(path, audio, kWavFloat);
  const Bytes file = BytesOf(path);
  const AudioBuffer back = ReadWav(path, 4096);
  EXPECT_EQ(back.sampleRate, 44100.0);
  ASSERT_EQ(back.Channels(), 3);
  for (size_t c = 0; c < 3; ++c)
    for (size_t n = 0; n < 4; ++n)
      EXPECT_EQ(std::bit_cast<uint32_t>(back.channels[c][n]), std::bit_cast<uint32_t>(audio.channels[c][n]))
          << "channel " << c << " frame " << n;
  // A float format chunk, the frame count in a fact chunk, then the data.
  EXPECT_EQ(file.size(), 58u + 3 * 4 * 4);
  EXPECT_EQ(file[20], 3);
  EXPECT_EQ(file[34], 32);
  EXPECT_EQ(std::string(file.begin() + 38, file.begin() + 42), "fact");
  EXPECT_EQ(file[46], 4) << "frames";
}

TEST(WavCodec, RefusedFilesSayWhy) {
  struct Case {
    const char* name;
    Bytes file;
    const char* says;
  };
  Bytes notWave = WavFile({}, {0, 0});
  notWave[8] = 'A';
  Bytes dataFirst{'R', 'I', 'F', 'F', 12, 0, 0, 0, 'W', 'A', 'V', 'E'};
  PutChunk(dataFirst, "data", {0, 0}, 2);
  Bytes formatOnly{'R', 'I', 'F', 'F', 28, 0, 0, 0, 'W', 'A', 'V', 'E'};
  PutChunk(formatOnly, "fmt ", FormatChunk({}), 16);
  Bytes badBlock = WavFile({}, {0, 0});
  badBlock[32] = 3;
  Bytes shortFormat{'R', 'I', 'F', 'F', 20, 0, 0, 0, 'W', 'A', 'V', 'E'};
  PutChunk(shortFormat, "fmt ", {1, 0, 1, 0}, 4);
  const Case cases[] = {
      {"empty", {}, "not a RIFF/WAVE file"},
      {"text", {'n', 'o', 't', ' ', 'a', 'u', 'd', 'i', 'o', '!', '!', '!'}, "not a RIFF/WAVE file"},
      {"not WAVE", notWave, "not a RIFF/WAVE file"},
      {"data first", dataFirst, "before the format chunk"},
      {"no data", formatOnly, "no data chunk"},
      {"ADPCM", WavFile({.tag = 2, .bits = 4}, {0}), "unsupported sample format 2 with 4 bits"},
      {"12-bit PCM", WavFile({.bits = 12}, {0}), "unsupported sample format 1 with 12 bits"},
      {"16-bit float", WavFile({.tag = 3, .bits = 16}, {0, 0}), "unsupported sample format 3 with 16 bits"},
      {"no channels", WavFile({.channels = 0}, {}), "no channels"},
      {"no rate", WavFile({.rate = 0}, {0, 0}), "no sample rate"},
      {"frame size", badBlock, "frame size"},
      {"short format", shortFormat, "format chunk is too short"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = Stored(c.file, "bad.wav");
    try {
      WavStream::OpenForReading(path);
      ADD_FAILURE() << "decoded";
    } catch (const HostError& error) {
      const std::string text = error.what();
      EXPECT_EQ(text.rfind("cannot read " + path + ": ", 0), 0u) << text;
      EXPECT_NE(text.find(c.says), std::string::npos) << text;
    }
  }
}

TEST(WavCodec, RefusesWhatTheFormatCannotHold) {
  const std::string path = TempPath("out.wav");
  EXPECT_THROW(WavStream::Create(path, kWavFloat, 0, 48000), HostError);
  EXPECT_THROW(WavStream::Create(path, kWavFloat, 2, 0), HostError);
  EXPECT_THROW(WavStream::Create(path, kWavPcmU8, 2, 48000), HostError) << "8-bit files are read only";
  EXPECT_THROW(WavStream::Create(path, 0x0042, 2, 48000), HostError);
  EXPECT_THROW(WavStream::Create(TempPath("no-such-folder/out.wav"), kWavFloat, 2, 48000), HostError);
  EXPECT_THROW(WavStream::OpenForReading(TempPath("missing.wav")), HostError);
}

struct EncodingCase {
  const char* name;
  int encoding;
  float resolution;
};

class WavEncodings : public ::testing::TestWithParam<EncodingCase> {};

// Blocks of every size, and a frame count that leaves the 24-bit data chunk of odd length.
TEST_P(WavEncodings, RoundTripWithinTheirResolutionAndClipAtFullScale) {
  const EncodingCase& c = GetParam();
  AudioBuffer audio;
  audio.sampleRate = 96000.0;
  audio.channels.assign(1, {});
  for (int n = 0; n < 1001; ++n)
    audio.channels[0].push_back(std::sin(0.01f * static_cast<float>(n)) * 0.9f);
  audio.channels[0][10] = 1.5f;
  audio.channels[0][11] = -1.5f;
  const std::string path = TempPath("round.wav");
  WriteWav(path, audio, c.encoding, 7);
  EXPECT_EQ(BytesOf(path).size() % 2, 0u) << "chunks keep an even length";

  const std::unique_ptr<WavStream> stream = WavStream::OpenForReading(path);
  EXPECT_EQ(stream->Encoding(), c.encoding);
  EXPECT_EQ(stream->Frames(), 1001);
  EXPECT_EQ(stream->SampleRate(), 96000);
  const AudioBuffer back = ReadWav(path, 64);
  ASSERT_EQ(back.Frames(), 1001);
  const bool integer = c.resolution > 0.f;
  for (size_t n = 0; n < 1001; ++n) {
    float expected = audio.channels[0][n];
    if (integer)
      expected = std::clamp(expected, -1.0f, 1.0f - c.resolution);
    EXPECT_NEAR(back.channels[0][n], expected, c.resolution) << n;
  }
}

INSTANTIATE_TEST_SUITE_P(Encodings, WavEncodings,
                         ::testing::Values(EncodingCase{"Pcm16", kWavPcm16, 1.0f / 32768.0f},
                                           EncodingCase{"Pcm24", kWavPcm24, 1.0f / 8388608.0f},
                                           EncodingCase{"Pcm32", kWavPcm32, 2.5e-7f},
                                           EncodingCase{"Float", kWavFloat, 0.0f},
                                           EncodingCase{"Double", kWavDouble, 0.0f}),
                         [](const ::testing::TestParamInfo<EncodingCase>& param) {
                           return std::string(param.param.name);
                         });

} // namespace
} // namespace orvel::host
