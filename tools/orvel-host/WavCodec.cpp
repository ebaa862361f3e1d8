/*
 * Reads and writes RIFF/WAVE and RF64 files byte by byte in little-endian order. OpenForReading
 * walks the chunks, parsing fmt and ds64 on the way, and hands the file to a WavStream positioned
 * at the first sample of the data chunk; ReadFrames decodes blocks from there. Create writes a
 * placeholder header, WriteFrames appends encoded blocks, and Finish (or the destructor) rewrites
 * the header in place with the final sizes. When the data outgrew rf64Past, Finish turns the JUNK
 * chunk into ds64. mBlock is the scratch for one block of raw bytes in either direction.
 */
#include "tools/orvel-host/WavCodec.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <limits>
#include <optional>

#include "tools/orvel-host/FilePath.h"
#include "tools/orvel-host/HostError.h"

namespace orvel::host {

namespace {

// These are the fmt chunk's tags: integer PCM, IEEE float, and the extensible form, whose real tag
// sits in its sub-format.
constexpr uint16_t kTagPcm = 1;
constexpr uint16_t kTagFloat = 3;
constexpr uint16_t kTagExtensible = 0xFFFE;
// The header as this codec writes it: RIFF, JUNK (ds64 in an RF64 file), format (and, for floats,
// fact) and data headers.
constexpr uint32_t kDs64Bytes = 28;
// 44 is a plain header: 12 bytes of RIFF, 24 of fmt with a 16-byte body, and an 8-byte data
// header. Adding the 8-byte JUNK/ds64 header and its 28-byte body makes 80.
constexpr uint32_t kPcmHeaderBytes = 44 + 8 + kDs64Bytes;
// 58 adds the fmt body's 2-byte extension size (18 instead of 16) and a 12-byte fact chunk to the
// plain 44, so the float header is 94 bytes in all.
constexpr uint32_t kFloatHeaderBytes = 58 + 8 + kDs64Bytes;
// RF64's 32-bit sizes that its ds64 chunk gives in 64 bits.
constexpr uint32_t kSizeInDs64 = 0xFFFFFFFF;

// Holds the fields of a fmt chunk that the codec uses; tag is the plain tag even when the chunk
// was extensible.
struct Format {
  uint16_t tag;
  int channels;
  uint32_t sampleRate;
  int blockAlign;
  int bits;
};

uint32_t Read32(const unsigned char* p) {
  return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}

uint64_t Read64(const unsigned char* p) {
  return uint64_t{Read32(p)} | uint64_t{Read32(p + 4)} << 32;
}

uint16_t Read16(const unsigned char* p) {
  return static_cast<uint16_t>(p[0] | p[1] << 8);
}

// The writers take a 32-bit value and keep only the bytes they store, so Write16 of 0x12345 stores
// 0x45 then 0x23.
void Write16(unsigned char* p, uint32_t value) {
  p[0] = static_cast<unsigned char>(value & 0xFF);
  p[1] = static_cast<unsigned char>(value >> 8 & 0xFF);
}

void Write32(unsigned char* p, uint32_t value) {
  Write16(p, value & 0xFFFF);
  Write16(p + 2, value >> 16);
}

void Write64(unsigned char* p, uint64_t value) {
  Write32(p, static_cast<uint32_t>(value));
  Write32(p + 4, static_cast<uint32_t>(value >> 32));
}

bool SameId(const unsigned char* p, const char* id) {
  return std::memcmp(p, id, 4) == 0;
}

bool IsFloatEncoding(WavEncoding encoding) {
  return encoding == kWavFloat || encoding == kWavDouble;
}

// Gives the bits per sample; kWavPcm32 and kWavFloat both fall to the default of 32.
int BitsOf(WavEncoding encoding) {
  switch (encoding) {
  case kWavPcmU8:
    return 8;
  case kWavPcm16:
    return 16;
  case kWavPcm24:
    return 24;
  case kWavDouble:
    return 64;
  default:
    return 32;
  }
}

// Takes tag, channels, rate, block align and bits from the first 16 bytes, skipping the byte rate
// at offset 8. It throws unless they form a format DecodeSample handles, with frames of exactly
// channels×bits/8 bytes; for example, stereo 24-bit needs a block align of 6.
Format ParseFormat(const std::vector<unsigned char>& chunk, const std::string& path) {
  const auto fail = [&](const std::string& reason) {
    return HostError("cannot read " + path + ": " + reason);
  };
  if (chunk.size() < 16)
    throw fail("the format chunk is too short");
  Format format{Read16(&chunk[0]), Read16(&chunk[2]), Read32(&chunk[4]), Read16(&chunk[12]),
                Read16(&chunk[14])};
  // The extensible chunk names the plain format in the first two bytes of its sub-format.
  if (format.tag == kTagExtensible) {
    if (chunk.size() < 40)
      throw fail("the extensible format chunk is too short");
    // The sub-format starts at byte 24; its first two bytes hold the plain tag, which must then be
    // 1 or 3 to pass the checks below.
    format.tag = Read16(&chunk[24]);
  }
  // The upper bound keeps the later cast of the rate to int non-negative.
  if (format.channels < 1 || format.sampleRate < 1 || format.sampleRate > std::numeric_limits<int32_t>::max())
    throw fail("no channels or no sample rate");
  const bool pcm = format.tag == kTagPcm &&
                   (format.bits == 8 || format.bits == 16 || format.bits == 24 || format.bits == 32);
  const bool floats = format.tag == kTagFloat && (format.bits == 32 || format.bits == 64);
  if (!pcm && !floats)
    throw fail("unsupported sample format " + std::to_string(format.tag) + " with " +
               std::to_string(format.bits) + " bits");
  // This check also makes blockAlign at least 1, which matters because the frame count in
  // OpenForReading divides by it.
  if (format.blockAlign != format.channels * format.bits / 8)
    throw fail("the frame size does not match the channels and bits");
  return format;
}

WavEncoding EncodingOf(const Format& format) {
  if (format.tag == kTagFloat)
    return format.bits == 32 ? kWavFloat : kWavDouble;
  switch (format.bits) {
  case 8:
    return kWavPcmU8;
  case 16:
    return kWavPcm16;
  case 24:
    return kWavPcm24;
  default:
    return kWavPcm32;
  }
}

float DecodeSample(const unsigned char* p, WavEncoding encoding) {
  switch (encoding) {
  case kWavFloat: {
    float value;
    const uint32_t bits = Read32(p);
    std::memcpy(&value, &bits, sizeof value);
    return value;
  }
  case kWavDouble: {
    double value;
    const uint64_t bits = Read64(p);
    std::memcpy(&value, &bits, sizeof value);
    return static_cast<float>(value);
  }
  case kWavPcmU8:
    return static_cast<float>(int{p[0]} - 128) / 128.0f;
  case kWavPcm16:
    return static_cast<float>(static_cast<int16_t>(Read16(p))) / 32768.0f;
  case kWavPcm24: {
    // The three bytes go into the top of a 32-bit word, so the sign lands in bit 31, and dividing
    // by 256 sign-extends: bytes FF FF FF give -256/256 = -1, hence -1/8388608.
    const int32_t value =
        static_cast<int32_t>(uint32_t{p[0]} << 8 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 24);
    return static_cast<float>(value / 256) / 8388608.0f;
  }
  default:
    // The division is done in double, which holds every int32 exactly, so the result is rounded to
    // float only once.
    return static_cast<float>(static_cast<double>(static_cast<int32_t>(Read32(p))) / 2147483648.0);
  }
}

// Full scale times the sample, rounded, clipped to the integer's range; NaN gives silence.
int64_t Quantised(float sample, int bits) {
  // For 16 bits, full is 32768: 1.0 scales to 32768 and clamps to 32767, -1.0 gives -32768, and
  // 0.5 gives 16384. Out-of-range values and infinities clip the same way.
  const double full = std::ldexp(1.0, bits - 1);
  const double scaled = static_cast<double>(sample) * full;
  if (std::isnan(scaled))
    return 0;
  return static_cast<int64_t>(std::clamp(std::nearbyint(scaled), -full, full - 1.0));
}

// Integers are written from the two's-complement bits of the quantised value: -1 cast to uint32 is
// 0xFFFFFFFF, and each writer keeps the low bytes it needs.
void EncodeSample(float sample, WavEncoding encoding, unsigned char* p) {
  switch (encoding) {
  case kWavFloat: {
    uint32_t bits;
    std::memcpy(&bits, &sample, sizeof bits);
    Write32(p, bits);
    return;
  }
  case kWavDouble: {
    const double value = sample;
    uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    Write64(p, bits);
    return;
  }
  case kWavPcm16:
    Write16(p, static_cast<uint32_t>(Quantised(sample, 16)));
    return;
  case kWavPcm24: {
    const auto value = static_cast<uint32_t>(Quantised(sample, 24));
    p[0] = static_cast<unsigned char>(value & 0xFF);
    p[1] = static_cast<unsigned char>(value >> 8 & 0xFF);
    p[2] = static_cast<unsigned char>(value >> 16 & 0xFF);
    return;
  }
  default:
    Write32(p, static_cast<uint32_t>(Quantised(sample, 32)));
    return;
  }
}

} // namespace

// Takes an int so that format codes from outside the enum can be checked; 8-bit unsigned PCM is
// read but refused here.
bool IsWritableWavEncoding(int encoding) {
  return encoding == kWavPcm16 || encoding == kWavPcm24 || encoding == kWavPcm32 || encoding == kWavFloat ||
         encoding == kWavDouble;
}

WavStream::WavStream(const std::string& path, int channels, int sampleRate, WavEncoding encoding)
    : mPath(path), mChannels(channels), mSampleRate(sampleRate), mEncoding(encoding) {}

// Finish returns at once when the file is already closed, so an explicit Finish followed by
// destruction writes the header only once.
WavStream::~WavStream() {
  try {
    Finish();
  } catch (const HostError&) {
    // Closing quietly: the caller who wanted to know called Finish() itself.
  }
}

int WavStream::BytesPerSample() const {
  return BitsOf(mEncoding) / 8;
}

// Float files carry the fmt extension and a fact chunk, so their header is 94 bytes against 80.
uint32_t WavStream::HeaderBytes() const {
  return IsFloatEncoding(mEncoding) ? kFloatHeaderBytes : kPcmHeaderBytes;
}

// For a 16-bit file the header is 80 bytes, so the RIFF size already counts 72 header bytes, which
// leaves 4294967295 - 72 - 1 = 4294967222 sample bytes.
int64_t WavStream::WavCapacity() const {
  // The RIFF size counts the header after it and the data chunk's pad byte.
  return int64_t{std::numeric_limits<uint32_t>::max()} - (HeaderBytes() - 8) - 1;
}

std::unique_ptr<WavStream> WavStream::OpenForReading(const std::string& path) {
  const auto fail = [&](const std::string& reason) {
    return HostError("cannot read " + path + ": " + reason);
  };
  std::fstream file(SystemPath(path), std::ios::in | std::ios::binary);
  if (!file)
    throw fail("cannot open the file");
  // Every chunk size is bounded by the file size, so sizes in the file never send a read past its
  // end.
  file.seekg(0, std::ios::end);
  const auto fileSize = static_cast<int64_t>(file.tellg());
  file.seekg(0);
  unsigned char riff[12] = {};
  if (fileSize < 12 || !file.read(reinterpret_cast<char*>(riff), 12) ||
      !(SameId(riff, "RIFF") || SameId(riff, "RF64")) || !SameId(riff + 8, "WAVE"))
    throw fail("not a RIFF/WAVE file");
  const bool rf64 = SameId(riff, "RF64");

  std::optional<Format> format;
  std::optional<int64_t> ds64DataBytes;
  int64_t at = 12;
  // The loop stops when fewer than 8 bytes remain for a chunk header; chunks after data are never
  // read, since reaching the data chunk returns.
  while (fileSize - at >= 8) {
    unsigned char header[8];
    file.seekg(at);
    if (!file.read(reinterpret_cast<char*>(header), 8))
      throw fail("the read failed");
    const int64_t body = at + 8;
    // In RF64, a data size of all ones means the true size is in ds64, which must therefore come
    // earlier; a data chunk with a real 32-bit size is taken as it stands.
    const bool rf64Data = rf64 && SameId(header, "data") && Read32(header + 4) == kSizeInDs64;
    if (rf64Data && !ds64DataBytes)
      throw fail("the RF64 file has no ds64 chunk before its data");
    // Clipping to what remains lets a cut-short file be read: a data chunk claiming 1000 bytes
    // with 600 left counts 600.
    const int64_t size = std::min<int64_t>(rf64Data ? *ds64DataBytes : Read32(header + 4), fileSize - body);
    if (rf64 && SameId(header, "ds64")) {
      unsigned char sizes[16];
      // ds64 holds the RIFF size and then the data size at bytes 8 to 15; the 24-byte minimum also
      // covers the sample count, which is not read.
      if (size < 24 || !file.read(reinterpret_cast<char*>(sizes), 16))
        throw fail("the ds64 chunk is too short");
      // The size is capped at the int64 maximum, so the signed arithmetic on sizes cannot turn
      // negative.
      ds64DataBytes =
          static_cast<int64_t>(std::min<uint64_t>(Read64(sizes + 8), std::numeric_limits<int64_t>::max()));
    } else if (SameId(header, "fmt ")) {
      // Only the first 64 bytes are read, since ParseFormat needs 40 at most; the walk then skips
      // the rest of the chunk by its declared size.
      std::vector<unsigned char> chunk(static_cast<size_t>(std::min<int64_t>(size, 64)));
      if (!file.read(reinterpret_cast<char*>(chunk.data()), static_cast<std::streamsize>(chunk.size())))
        throw fail("the read failed");
      format = ParseFormat(chunk, path);
    } else if (SameId(header, "data")) {
      if (!format)
        throw fail("the data chunk comes before the format chunk");
      auto stream = std::unique_ptr<WavStream>(
          new WavStream(path, format->channels, static_cast<int>(format->sampleRate), EncodingOf(*format)));
      // The file is left just past the data header, which is where ReadFrames starts.
      stream->mFile = std::move(file);
      stream->mContainer = rf64 ? kRf64Container : kWavContainer;
      // Only whole frames count: with a block align of 6, 601 bytes give 100 frames and the last
      // byte is never read.
      stream->mFrames = size / format->blockAlign;
      stream->mFramesLeft = stream->mFrames;
      return stream;
    }
    // Chunks are padded to an even length.
    at = body + size + (size & 1);
  }
  // Reached when the chunks run out before a data chunk; the message names the format chunk when
  // neither was found.
  throw fail(format ? "no data chunk" : "no format chunk");
}

std::unique_ptr<WavStream> WavStream::Create(const std::string& path, int encoding, int channels,
                                             int sampleRate, int64_t rf64Past) {
  const auto fail = [&](const std::string& reason) {
    return HostError("cannot write " + path + ": " + reason);
  };
  if (!IsWritableWavEncoding(encoding))
    throw fail("WAV files are written as 16-, 24- or 32-bit integers or 32- or 64-bit floats");
  const int frameBytes = channels * BitsOf(static_cast<WavEncoding>(encoding)) / 8;
  // This rejects a channel count below 1, frames too wide for the 16-bit block align, and byte
  // rates above 32 bits. For example, 2 channels of 32-bit float at 48000 Hz give 8 × 48000 =
  // 384000 bytes a second.
  if (channels < 1 || frameBytes > std::numeric_limits<uint16_t>::max() || sampleRate < 1 ||
      static_cast<int64_t>(sampleRate) * frameBytes > std::numeric_limits<uint32_t>::max())
    throw fail("a WAV file cannot hold " + std::to_string(channels) + " channels at " +
               std::to_string(sampleRate) + " Hz");
  auto stream = std::unique_ptr<WavStream>(
      new WavStream(path, channels, sampleRate, static_cast<WavEncoding>(encoding)));
  // Any existing file is truncated; Finish later rewrites the header in place.
  stream->mFile.open(SystemPath(path), std::ios::in | std::ios::out | std::ios::binary | std::ios::trunc);
  if (!stream->mFile)
    throw fail("cannot create the file");
  stream->mWriting = true;
  // Capping rf64Past at WavCapacity makes the file switch to RF64 before its 32-bit sizes could
  // overflow; a value of 0 or below turns RF64 off.
  stream->mRf64Past = rf64Past > 0 ? std::min(rf64Past, stream->WavCapacity()) : 0;
  // Writes a placeholder with zero sizes and a JUNK chunk, so a file that is never finished still
  // parses as an empty WAV.
  stream->WriteHeader(0, false);
  if (!stream->mFile)
    throw fail("the write failed");
  return stream;
}

// Builds the header in a buffer sized for the larger float layout and writes its first
// HeaderBytes() at offset 0, so the header's length never changes and the samples after it stay in
// place. The RIFF size counts everything after its own 8 bytes, including the pad byte: 16-bit
// data of 1001 bytes gives 72 + 1001 + 1 = 1074.
void WavStream::WriteHeader(int64_t dataBytes, bool rf64) {
  const bool floats = IsFloatEncoding(mEncoding);
  const uint32_t headerBytes = HeaderBytes();
  const auto frameBytes = static_cast<uint32_t>(mChannels * BytesPerSample());
  const int64_t riffBytes = headerBytes - 8 + dataBytes + (dataBytes & 1);
  unsigned char header[kFloatHeaderBytes] = {};
  unsigned char* p = header;
  const auto id = [&](const char* text) {
    std::memcpy(p, text, 4);
    p += 4;
  };
  const auto u64 = [&](uint64_t value) {
    Write64(p, value);
    p += 8;
  };
  const auto u32 = [&](uint32_t value) {
    Write32(p, value);
    p += 4;
  };
  const auto u16 = [&](uint32_t value) {
    Write16(p, value);
    p += 2;
  };
  // In RF64 the 32-bit RIFF and data sizes are all ones and the real values go into ds64, which
  // takes JUNK's place with the same 28 bytes, so nothing after it moves.
  id(rf64 ? "RF64" : "RIFF");
  u32(rf64 ? kSizeInDs64 : static_cast<uint32_t>(riffBytes));
  id("WAVE");
  id(rf64 ? "ds64" : "JUNK");
  u32(kDs64Bytes);
  if (rf64) {
    u64(static_cast<uint64_t>(riffBytes));
    u64(static_cast<uint64_t>(dataBytes));
    u64(static_cast<uint64_t>(mFrames));
    u32(0); // no table of other chunks' sizes
  } else {
    // The JUNK body stays zero from the array's initialiser.
    p += kDs64Bytes;
  }
  id("fmt ");
  u32(floats ? 18 : 16);
  u16(floats ? kTagFloat : kTagPcm);
  u16(static_cast<uint32_t>(mChannels));
  u32(static_cast<uint32_t>(mSampleRate));
  // The byte rate is the rate times the frame bytes, which Create kept within 32 bits.
  u32(static_cast<uint32_t>(mSampleRate) * frameBytes);
  u16(frameBytes);
  u16(static_cast<uint32_t>(BitsOf(mEncoding)));
  if (floats) {
    // Float formats extend the fmt body to 18 bytes with an extension size of 0.
    u16(0);
    // Files of any format but integer PCM carry their frame count; one too large for 32 bits
    // has it in ds64.
    id("fact");
    u32(4);
    u32(static_cast<uint32_t>(std::min<int64_t>(mFrames, kSizeInDs64)));
  }
  id("data");
  u32(rf64 ? kSizeInDs64 : static_cast<uint32_t>(dataBytes));
  mFile.seekp(0);
  // Create calls this first, so the stream is left at the header's end and the samples WriteFrames
  // adds follow it.
  mFile.write(reinterpret_cast<const char*>(header), headerBytes);
}

// Decodes from the file's current position, with mFramesLeft bounding the count so that reads stop
// at the data chunk's end even when other chunks follow; a stream being written reads nothing.
int64_t WavStream::ReadFrames(float* interleaved, int64_t frames) {
  if (mWriting || frames <= 0)
    return 0;
  const int64_t count = std::min(frames, mFramesLeft);
  const size_t sampleBytes = static_cast<size_t>(BytesPerSample());
  const size_t samples = static_cast<size_t>(count) * static_cast<size_t>(mChannels);
  mBlock.resize(samples * sampleBytes);
  // A short read throws instead of returning fewer frames, because mFramesLeft was already clipped
  // to the file's size at open.
  if (!mFile.read(reinterpret_cast<char*>(mBlock.data()), static_cast<std::streamsize>(mBlock.size())))
    throw HostError("cannot read " + mPath + ": the read failed");
  for (size_t i = 0; i < samples; ++i)
    interleaved[i] = DecodeSample(&mBlock[i * sampleBytes], mEncoding);
  mFramesLeft -= count;
  return count;
}

void WavStream::WriteFrames(const float* interleaved, int64_t frames) {
  if (!mWriting)
    throw HostError("cannot write " + mPath + ": the file is closed");
  if (frames <= 0)
    return;
  const size_t sampleBytes = static_cast<size_t>(BytesPerSample());
  // Without RF64 the total may not pass WavCapacity. With a capacity of 4294967222 and stereo
  // 16-bit, that allows 1073741805 frames in all, and the subtraction leaves what is still free.
  if (mRf64Past == 0 && frames > WavCapacity() / (mChannels * BytesPerSample()) - mFrames)
    throw HostError("cannot write " + mPath + ": too much audio for a WAV file");
  const size_t samples = static_cast<size_t>(frames) * static_cast<size_t>(mChannels);
  mBlock.resize(samples * sampleBytes);
  for (size_t i = 0; i < samples; ++i)
    EncodeSample(interleaved[i], mEncoding, &mBlock[i * sampleBytes]);
  if (!mFile.write(reinterpret_cast<const char*>(mBlock.data()), static_cast<std::streamsize>(mBlock.size())))
    throw HostError("cannot write " + mPath + ": the write failed");
  mFrames += frames;
}

// Only a written file needs work here. Clearing mWriting first makes later WriteFrames calls
// throw. The header is rewritten after the pad byte, so the sizes match what is on disk.
void WavStream::Finish() {
  if (!mFile.is_open())
    return;
  if (mWriting) {
    mWriting = false;
    // The byte count is odd only for 24-bit audio with an odd number of channels and frames: 3
    // mono frames make 9 bytes.
    const int64_t dataBytes = mFrames * mChannels * BytesPerSample();
    // A pad byte keeps the data chunk of even length.
    if (dataBytes & 1) {
      mFile.seekp(0, std::ios::end);
      mFile.put('\0');
    }
    // The file becomes RF64 only when the data exceeds rf64Past; with rf64Past 0 it stays WAV, and
    // WriteFrames has kept it within capacity.
    const bool rf64 = mRf64Past > 0 && dataBytes > mRf64Past;
    WriteHeader(dataBytes, rf64);
    if (rf64)
      mContainer = kRf64Container;
    mFile.flush();
    // Failures of the writes, the header or the flush are captured before close; close sets
    // failbit itself if closing fails, so both are checked.
    const bool written = static_cast<bool>(mFile);
    mFile.close();
    if (!written || mFile.fail())
      throw HostError("cannot finish " + mPath + ": the write failed");
    return;
  }
  mFile.close();
}

} // namespace orvel::host
