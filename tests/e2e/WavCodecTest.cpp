// Our own WAV codec, which carries the host's audio files where there is no libsndfile.
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#if !defined(_WIN32)
#include <sndfile.h>
#endif

#include "tools/orvel-host/AudioBuffer.h"
#include "tools/orvel-host/AudioFile.h"
#include "tools/orvel-host/HostError.h"
#include "tools/orvel-host/OutputFile.h"
#include "tools/orvel-host/WavCodec.h"

namespace orvel::host {
namespace {

using Bytes = std::vector<unsigned char>;

// Appends the low width bytes of value, least significant first; for example Put(b, 0x1234, 2)
// appends 0x34 then 0x12.
void Put(Bytes& bytes, uint32_t value, int width) {
  for (int i = 0; i < width; ++i)
    bytes.push_back(static_cast<unsigned char>(value >> (8 * i) & 0xFF));
}

// Reads width bytes starting at at as a little-endian number. at() throws std::out_of_range rather
// than reading past the end.
uint64_t Get(const Bytes& bytes, size_t at, int width) {
  uint64_t value = 0;
  for (int i = 0; i < width; ++i)
    value |= uint64_t{bytes.at(at + static_cast<size_t>(i))} << (8 * i);
  return value;
}

std::string IdAt(const Bytes& bytes, size_t at) {
  return {bytes.begin() + static_cast<std::ptrdiff_t>(at),
          bytes.begin() + static_cast<std::ptrdiff_t>(at + 4)};
}

// Writes the four-character id, the size as given, the body, and a pad byte after an odd body. The
// pad is not counted, and declaredSize may differ from the body to fake a wrong header.
void PutChunk(Bytes& bytes, const char* id, const Bytes& body, uint32_t declaredSize) {
  bytes.insert(bytes.end(), id, id + 4);
  Put(bytes, declaredSize, 4);
  bytes.insert(bytes.end(), body.begin(), body.end());
  if (body.size() % 2 == 1)
    bytes.push_back(0);
}

// Describes the file WavFile builds; the defaults give mono 16-bit integer PCM at 48 kHz.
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
  // RF64: the data chunk's size is in a ds64 chunk, and a chunk follows the data unless it is cut
  // short.
  bool rf64 = false;
};

Bytes FormatChunk(const Layout& l) {
  Bytes fmt;
  // The frame size is channels × bits / 8 by integer division: 6 for stereo 24-bit, 1 for 12-bit
  // mono. The byte rate below is rate × blockAlign.
  const uint16_t blockAlign = static_cast<uint16_t>(l.channels * l.bits / 8);
  Put(fmt, l.extensible ? 0xFFFE : l.tag, 2);
  Put(fmt, l.channels, 2);
  Put(fmt, l.rate, 4);
  Put(fmt, l.rate * blockAlign, 4);
  Put(fmt, blockAlign, 2);
  Put(fmt, l.bits, 2);
  // The extensible form puts 0xFFFE in the tag field, followed by a 22-byte extension: valid bits,
  // a channel mask of 0, then the real tag followed by the fixed guidTail.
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
  // The declared data size adds missingDataBytes to the bytes really written, which makes the file
  // look truncated.
  const uint32_t dataSize = static_cast<uint32_t>(data.size()) + l.missingDataBytes;
  if (l.rf64) {
    // RIFF size (unread), data size, frames (unread), no table: 64-bit sizes in 32-bit halves.
    Bytes ds64;
    for (const uint32_t half : {0u, 0u, dataSize, 0u, 0u, 0u, 0u})
      Put(ds64, half, 4);
    PutChunk(body, "ds64", ds64, 28);
  }
  if (l.extraChunks)
    PutChunk(body, "LIST", odd, 3);
  const Bytes fmt = FormatChunk(l);
  PutChunk(body, "fmt ", fmt, static_cast<uint32_t>(fmt.size()));
  if (l.extraChunks)
    PutChunk(body, "junk", odd, 3);
  // An RF64 data chunk declares 0xFFFFFFFF, so its size must come from ds64. The trailing LIST is
  // left out of truncated RF64 files, so the data runs to the end.
  PutChunk(body, "data", data, l.rf64 ? 0xFFFFFFFF : dataSize);
  if (l.rf64 && l.missingDataBytes == 0)
    PutChunk(body, "LIST", {'a', 'b', 'c', 'd'}, 4);
  Bytes file{'R', 'I', 'F', 'F'};
  if (l.rf64)
    std::memcpy(file.data(), "RF64", 4);
  // A plain file's RIFF size counts everything after the size field: 'WAVE' and all chunks with
  // their padding.
  Put(file, l.rf64 ? 0xFFFFFFFF : static_cast<uint32_t>(body.size()), 4);
  file.insert(file.end(), body.begin(), body.end());
  return file;
}

Bytes Float64(std::initializer_list<double> values) {
  Bytes bytes;
  for (const double v : values) {
    // Each double's bit pattern goes out low half first, then high half, giving its little-endian
    // byte order.
    const auto bits = std::bit_cast<uint64_t>(v);
    Put(bytes, static_cast<uint32_t>(bits), 4);
    Put(bytes, static_cast<uint32_t>(bits >> 32), 4);
  }
  return bytes;
}

// A file in the temporary folder, named after the running test (parameterised names hold a '/').
std::string TempPath(const std::string& name) {
  std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
  // Slashes are replaced so the name stays a single file, and the prefix and test name keep
  // different tests' files apart.
  std::replace(test.begin(), test.end(), '/', '-');
  return (std::filesystem::temp_directory_path() / ("orvel-wav-" + test + "-" + name)).string();
}

std::string Stored(const Bytes& bytes, const std::string& name = "in.wav") {
  const std::string path = TempPath(name);
  // The stream is a temporary, closed at the end of this statement, so the bytes are on disk
  // before the path is returned.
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
  // The default of 3 frames forces many short reads. Sample c of frame f sits at f × channels + c,
  // and reading stops once ReadFrames returns 0 or less.
  for (int64_t got; (got = stream->ReadFrames(block.data(), blockFrames)) > 0;)
    for (int64_t f = 0; f < got; ++f)
      for (size_t c = 0; c < audio.channels.size(); ++c)
        audio.channels[c].push_back(block[static_cast<size_t>(f) * audio.channels.size() + c]);
  return audio;
}

// Writes the audio at the encoding, in blocks of the given number of frames; returns the container.
int WriteWav(const std::string& path, const AudioBuffer& audio, int encoding, int64_t blockFrames = 3,
             int64_t rf64Past = 0) {
  const std::unique_ptr<WavStream> stream =
      WavStream::Create(path, encoding, audio.Channels(), static_cast<int>(audio.sampleRate), rf64Past);
  std::vector<float> block;
  // Each block interleaves up to blockFrames frames. The last block may be shorter, so the frame
  // count passed is the block's samples divided by the channel count.
  for (int64_t start = 0; start < audio.Frames(); start += blockFrames) {
    block.clear();
    for (int64_t f = start; f < std::min(audio.Frames(), start + blockFrames); ++f)
      for (const auto& channel : audio.channels)
        block.push_back(channel[static_cast<size_t>(f)]);
    stream->WriteFrames(block.data(), static_cast<int64_t>(block.size()) / audio.Channels());
  }
  stream->Finish();
  // Container is read after Finish, once every frame has been written.
  return stream->Container();
}

struct DecodeCase {
  const char* name;
  Layout layout;
  Bytes data;
  std::vector<float> expected;
};

class WavDecoding : public ::testing::TestWithParam<DecodeCase> {};

// Every case is mono, and the sample rate must come back as the layout declared it.
TEST_P(WavDecoding, ScalesEverySampleFormatToPlusMinusOne) {
  const DecodeCase& c = GetParam();
  const AudioBuffer audio = ReadWav(Stored(WavFile(c.layout, c.data)));
  EXPECT_EQ(audio.sampleRate, c.layout.rate);
  ASSERT_EQ(audio.Channels(), 1);
  EXPECT_EQ(audio.channels[0], c.expected);
}

// Worked values: 8-bit is unsigned around 128, so 0xC0 = 192 gives 64/128 = 0.5. In 24-bit
// little-endian, 0x400000 is 0.5 and 0x800000 is -1. 16-bit 0x4000 is 0.5. Truncated 24-bit data
// of 4 bytes yields one whole 3-byte frame and drops the last byte.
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
                   {0.5f}},
        DecodeCase{"Rf64DataAsLongAsItsDs64Says", {.rf64 = true}, {0x00, 0x40, 0x00, 0xC0}, {0.5f, -0.5f}},
        DecodeCase{"Rf64FloatsBetweenOtherChunks",
                   {.tag = 3, .bits = 64, .extraChunks = true, .rf64 = true},
                   Float64({-0.125}),
                   {-0.125f}},
        DecodeCase{"TruncatedRf64GivesTheWholeFrames",
                   {.bits = 24, .missingDataBytes = 1000, .rf64 = true},
                   {0, 0, 0xC0, 0},
                   {-0.5f}}),
    [](const ::testing::TestParamInfo<DecodeCase>& param) { return std::string(param.param.name); });

// Frame one is 0x4000 and 0xC000, frame two 0x2000 and 0xE000, so the left channel gets 0.5 and
// 0.25 and the right gets -0.5 and -0.25.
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
  // The samples include NaN, negative zero, the smallest denormal, infinity and a value near the
  // float maximum.
  audio.channels = {{0.0f, -0.0f, 1.5f, tiny},
                    {nan, -std::numeric_limits<float>::infinity(), 3e38f, -1e-20f},
                    {1, 2, 3, 4}};
  const std::string path = TempPath("out.wav");
  WriteWav(path, audio, kWavFloat);
  const Bytes file = BytesOf(path);
  const AudioBuffer back = ReadWav(path, 4096);
  EXPECT_EQ(back.sampleRate, 44100.0);
  ASSERT_EQ(back.Channels(), 3);
  // Samples are compared as bit patterns because NaN never equals itself and -0.0f compares equal
  // to 0.0f.
  for (size_t c = 0; c < 3; ++c)
    for (size_t n = 0; n < 4; ++n)
      EXPECT_EQ(std::bit_cast<uint32_t>(back.channels[c][n]), std::bit_cast<uint32_t>(audio.channels[c][n]))
          << "channel " << c << " frame " << n;
  // Room for a ds64 chunk, a float format chunk, the frame count in a fact chunk, then the data.
  ASSERT_EQ(file.size(), 94u + 3 * 4 * 4);
  // Traced layout: the 12-byte RIFF header, then a 28-byte JUNK chunk at 12 ending at 48. The
  // format chunk's tag at 56 is 3 and its bits at 70 are 32. fact at 74 holds the count at 82,
  // then the data header ends at 94.
  EXPECT_EQ(IdAt(file, 12), "JUNK");
  EXPECT_EQ(Get(file, 16, 4), 28u);
  EXPECT_EQ(Get(file, 56, 2), 3u);
  EXPECT_EQ(Get(file, 70, 2), 32u);
  EXPECT_EQ(IdAt(file, 74), "fact");
  EXPECT_EQ(Get(file, 82, 4), 4u) << "frames";
}

TEST(WavCodec, RefusedFilesSayWhy) {
  struct Case {
    const char* name;
    Bytes file;
    const char* says;
  };
  // Each broken file differs from a valid one in one place. Byte 8 turns WAVE into AAVE, data
  // precedes fmt, or data is missing. The frame size at 32 becomes 3, the format body has 4 bytes,
  // ds64 becomes JUNK, or the ds64 size at 16 becomes 8.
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
  Bytes rf64WithoutDs64 = WavFile({.rf64 = true}, {0, 0});
  std::memcpy(&rf64WithoutDs64[12], "JUNK", 4);
  Bytes shortDs64 = WavFile({.rf64 = true}, {0, 0});
  shortDs64[16] = 8;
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
      {"RF64 without ds64", rf64WithoutDs64, "the RF64 file has no ds64 chunk before its data"},
      {"short ds64", shortDs64, "the ds64 chunk is too short"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = Stored(c.file, "bad.wav");
    // ADD_FAILURE marks the case failed when opening does not throw; only HostError is caught.
    try {
      WavStream::OpenForReading(path);
      ADD_FAILURE() << "decoded";
    } catch (const HostError& error) {
      const std::string text = error.what();
      // rfind from position 0 returns 0 only when the message starts with "cannot read <path>: ".
      EXPECT_EQ(text.rfind("cannot read " + path + ": ", 0), 0u) << text;
      EXPECT_NE(text.find(c.says), std::string::npos) << text;
    }
  }
}

TEST(WavCodec, RefusesWhatTheFormatCannotHold) {
  const std::string path = TempPath("out.wav");
  // Create must refuse zero channels, a zero rate, 8-bit unsigned PCM, an encoding that is none of
  // the named ones, and a folder that does not exist. Reading a missing file must throw too.
  EXPECT_THROW(WavStream::Create(path, kWavFloat, 0, 48000), HostError);
  EXPECT_THROW(WavStream::Create(path, kWavFloat, 2, 0), HostError);
  EXPECT_THROW(WavStream::Create(path, kWavPcmU8, 2, 48000), HostError) << "8-bit files are read only";
  EXPECT_THROW(WavStream::Create(path, 0x0042, 2, 48000), HostError);
  EXPECT_THROW(WavStream::Create(TempPath("no-such-folder/out.wav"), kWavFloat, 2, 48000), HostError);
  EXPECT_THROW(WavStream::OpenForReading(TempPath("missing.wav")), HostError);
}

// resolution is one step of an integer encoding and the comparison's tolerance; 0 marks the float
// encodings, which must come back exact.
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
  // 1001 frames of a sine at 0.9 amplitude. In 24-bit that is 3003 bytes of data, an odd count, so
  // the data chunk needs a pad byte.
  for (int n = 0; n < 1001; ++n)
    audio.channels[0].push_back(std::sin(0.01f * static_cast<float>(n)) * 0.9f);
  // Two samples past full scale exercise clipping.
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
  // Integer encodings clip into [-1, 1 - resolution], so 1.5 in 16-bit comes back as 32767/32768.
  // Float encodings keep ±1.5 exactly.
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

// Samples that every encoding holds exactly, so that what is read back equals what was written.
AudioBuffer Steps(int channels, int64_t frames) {
  AudioBuffer audio;
  audio.sampleRate = 48000.0;
  audio.channels.assign(static_cast<size_t>(channels), {});
  // Each value is ((n × (c + 3)) mod 255 - 127) / 128, a whole number from -127 to 127 over 128; n
  // = 1, c = 0 gives -124/128 = -0.96875. Such values fall on a step of every integer encoding.
  for (int64_t n = 0; n < frames; ++n)
    for (int c = 0; c < channels; ++c)
      audio.channels[static_cast<size_t>(c)].push_back(static_cast<float>((n * (c + 3)) % 255 - 127) /
                                                       128.0f);
  return audio;
}

#if !defined(_WIN32)
// The file as libsndfile reads it, with the format it names.
AudioBuffer ReadBySndfile(const std::string& path, int& format) {
  SF_INFO info{};
  SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
  if (!file) {
    ADD_FAILURE() << "libsndfile: " << sf_strerror(nullptr);
    return {};
  }
  // The format is passed back so the caller can compare it with the codec's container and
  // encoding.
  format = info.format;
  std::vector<float> interleaved(static_cast<size_t>(info.frames * info.channels));
  EXPECT_EQ(sf_readf_float(file, interleaved.data(), info.frames), info.frames);
  sf_close(file);
  AudioBuffer audio;
  audio.sampleRate = info.samplerate;
  audio.channels.assign(static_cast<size_t>(info.channels), {});
  // libsndfile returns interleaved samples, and sample n goes to channel n mod channels.
  for (size_t n = 0; n < interleaved.size(); ++n)
    audio.channels[n % audio.channels.size()].push_back(interleaved[n]);
  return audio;
}
#endif

// The switch to RF64 at a small limit in place of the 4 GiB a WAV header counts, in blocks that
// cross it: up to the limit a plain WAV, past it RF64 with the sizes in its ds64 chunk, and every
// sample read back by the codec and, where there is one, by libsndfile.
TEST(WavCodec, AFileThatOutgrowsTheLimitBecomesRf64InPlace) {
  struct Case {
    const char* name;
    int encoding;
    int channels;
    int64_t frames;
    int container;
  };
  // The limit is given in frames and turned into bytes per case. Exactly kLimitFrames stays a
  // plain WAV, and one frame more makes RF64.
  constexpr int64_t kLimitFrames = 1000;
  const Case cases[] = {
      {"float at the limit", kWavFloat, 2, kLimitFrames, kWavContainer},
      {"float a frame past it", kWavFloat, 2, kLimitFrames + 1, kRf64Container},
      {"16-bit far past it", kWavPcm16, 2, 3 * kLimitFrames, kRf64Container},
      {"24-bit mono past it, of odd length", kWavPcm24, 1, kLimitFrames + 1, kRf64Container},
      {"double past it", kWavDouble, 1, 2 * kLimitFrames, kRf64Container},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const AudioBuffer audio = Steps(c.channels, c.frames);
    // Bytes per frame: channels × 8 for double, 2 for 16-bit, 3 for 24-bit, and 4 otherwise, which
    // here is float.
    const int frameBytes = c.channels * (c.encoding == kWavDouble  ? 8
                                         : c.encoding == kWavPcm16 ? 2
                                         : c.encoding == kWavPcm24 ? 3
                                                                   : 4);
    const std::string path = TempPath("big.wav");
    // Blocks of 333 frames cross the limit inside a block: 3 × 333 = 999, so the 1000th frame
    // arrives in the fourth block.
    EXPECT_EQ(WriteWav(path, audio, c.encoding, 333, kLimitFrames * frameBytes), c.container);

    const Bytes file = BytesOf(path);
    const uint64_t dataBytes = static_cast<uint64_t>(c.frames * frameBytes);
    ASSERT_EQ(file.size() % 2, 0u);
    // Nothing follows the data, so it starts at the file size less the data and its pad. For
    // 24-bit mono at 1001 frames that is the size minus 3004. The 8 bytes before it are the data
    // header.
    const size_t dataAt = file.size() - dataBytes - (dataBytes & 1);
    EXPECT_EQ(IdAt(file, dataAt - 8), "data");
    if (c.container == kWavContainer) {
      EXPECT_EQ(IdAt(file, 0), "RIFF");
      EXPECT_EQ(Get(file, 4, 4), file.size() - 8);
      // A plain WAV keeps a JUNK chunk at 12, where an RF64 file has its ds64.
      EXPECT_EQ(IdAt(file, 12), "JUNK");
      EXPECT_EQ(Get(file, dataAt - 4, 4), dataBytes);
    } else {
      EXPECT_EQ(IdAt(file, 0), "RF64");
      EXPECT_EQ(Get(file, 4, 4), 0xFFFFFFFFu);
      EXPECT_EQ(IdAt(file, 12), "ds64");
      // In RF64 the 32-bit sizes are 0xFFFFFFFF, and the ds64 body holds the RIFF size, data size
      // and frame count as 64-bit numbers at 20, 28 and 36.
      EXPECT_EQ(Get(file, 20, 8), file.size() - 8) << "RIFF size";
      EXPECT_EQ(Get(file, 28, 8), dataBytes) << "data size";
      EXPECT_EQ(Get(file, 36, 8), static_cast<uint64_t>(c.frames)) << "frames";
      EXPECT_EQ(Get(file, dataAt - 4, 4), 0xFFFFFFFFu);
    }

    const std::unique_ptr<WavStream> stream = WavStream::OpenForReading(path);
    EXPECT_EQ(stream->Container(), c.container);
    EXPECT_EQ(stream->Encoding(), c.encoding);
    EXPECT_EQ(stream->Frames(), c.frames);
    EXPECT_EQ(ReadWav(path, 512).channels, audio.channels);
#if !defined(_WIN32)
    int format = 0;
    EXPECT_EQ(ReadBySndfile(path, format).channels, audio.channels);
    // libsndfile's format must equal the codec's container OR encoding, which ties these constants
    // to libsndfile's format values.
    EXPECT_EQ(format, c.container | c.encoding);
#endif
  }
}

// The host's WAV outputs: both builds switch to RF64 past the same limit, and say so.
TEST(WavOutput, PastTheLimitTheOutputIsRf64InEveryBuild) {
  // The byte limit is 5000 frames × 2 channels × 2 bytes, so 5000 frames stay WAV and 5001 become
  // RF64.
  constexpr int64_t kLimitFrames = 5000;
  for (const int64_t frames : {kLimitFrames, kLimitFrames + 1}) {
    SCOPED_TRACE(frames);
    const std::string path = TempPath("output.wav");
    const AudioBuffer audio = Steps(2, frames);
    int written = 0;
    {
      OutputFile output(path);
      {
        AudioFileWriter writer(output, kWavContainer | kWavPcm16, 2, 48000, kLimitFrames * 2 * 2);
        const float* channels[] = {audio.channels[0].data(), audio.channels[1].data()};
        writer.Write(channels, frames);
        writer.Close();
        written = writer.Format();
      }
      output.Commit();
    }
    const int container = frames > kLimitFrames ? kRf64Container : kWavContainer;
    EXPECT_EQ(written, container | kWavPcm16);
    const AudioFileReader reader(path);
    EXPECT_EQ(reader.Format(), container | kWavPcm16);
    EXPECT_EQ(reader.Frames(), frames);
    EXPECT_EQ(FormatName(reader.Format()),
              std::string(frames > kLimitFrames ? "RF64 (RIFF 64)" : "WAV (Microsoft)") + ", 16-bit integer");
    // The whole file read back through ReadAudioFile must equal the Steps input exactly.
    EXPECT_EQ(ReadAudioFile(path).channels, audio.channels);
  }
}

} // namespace
} // namespace orvel::host
