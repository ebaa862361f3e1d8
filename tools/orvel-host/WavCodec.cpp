#include "tools/orvel-host/WavCodec.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>
#include <vector>

#include "tools/orvel-host/HostError.h"

namespace orvel::host {

namespace {

constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatFloat = 3;
constexpr uint16_t kFormatExtensible = 0xFFFE;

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

uint16_t Read16(const unsigned char* p) {
  return static_cast<uint16_t>(p[0] | p[1] << 8);
}

bool SameId(const unsigned char* p, const char* id) {
  return std::memcmp(p, id, 4) == 0;
}

Format ParseFormat(const std::vector<unsigned char>& chunk, const std::string& name) {
  const auto fail = [&](const std::string& reason) {
    return HostError("cannot read " + name + ": " + reason);
  };
  if (chunk.size() < 16)
    throw fail("the format chunk is too short");
  Format format{Read16(&chunk[0]), Read16(&chunk[2]), Read32(&chunk[4]), Read16(&chunk[12]),
                Read16(&chunk[14])};
  // The extensible chunk names the plain format in the first two bytes of its sub-format.
  if (format.tag == kFormatExtensible) {
    if (chunk.size() < 40)
      throw fail("the extensible format chunk is too short");
    format.tag = Read16(&chunk[24]);
  }
  if (format.channels < 1 || format.sampleRate < 1)
    throw fail("no channels or no sample rate");
  const bool pcm = format.tag == kFormatPcm &&
                   (format.bits == 8 || format.bits == 16 || format.bits == 24 || format.bits == 32);
  const bool floats = format.tag == kFormatFloat && (format.bits == 32 || format.bits == 64);
  if (!pcm && !floats)
    throw fail("unsupported sample format " + std::to_string(format.tag) + " with " +
               std::to_string(format.bits) + " bits");
  if (format.blockAlign != format.channels * format.bits / 8)
    throw fail("the frame size does not match the channels and bits");
  return format;
}

float Sample(const unsigned char* p, const Format& format) {
  if (format.tag == kFormatFloat) {
    if (format.bits == 32) {
      float value;
      const uint32_t bits = Read32(p);
      std::memcpy(&value, &bits, sizeof value);
      return value;
    }
    double value;
    const uint64_t bits = uint64_t{Read32(p)} | uint64_t{Read32(p + 4)} << 32;
    std::memcpy(&value, &bits, sizeof value);
    return static_cast<float>(value);
  }
  switch (format.bits) {
  case 8:
    return static_cast<float>(int{p[0]} - 128) / 128.0f;
  case 16:
    return static_cast<float>(static_cast<int16_t>(Read16(p))) / 32768.0f;
  case 24: {
    const int32_t value =
        static_cast<int32_t>(uint32_t{p[0]} << 8 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 24);
    return static_cast<float>(value / 256) / 8388608.0f;
  }
  default:
    return static_cast<float>(static_cast<double>(static_cast<int32_t>(Read32(p))) / 2147483648.0);
  }
}

void Put16(std::vector<unsigned char>& bytes, uint32_t value) {
  bytes.push_back(static_cast<unsigned char>(value & 0xFF));
  bytes.push_back(static_cast<unsigned char>(value >> 8 & 0xFF));
}

void Put32(std::vector<unsigned char>& bytes, uint32_t value) {
  Put16(bytes, value & 0xFFFF);
  Put16(bytes, value >> 16);
}

void PutId(std::vector<unsigned char>& bytes, const char* id) {
  bytes.insert(bytes.end(), id, id + 4);
}

} // namespace

AudioBuffer DecodeWav(const std::vector<unsigned char>& file, const std::string& name) {
  const auto fail = [&](const std::string& reason) {
    return HostError("cannot read " + name + ": " + reason);
  };
  if (file.size() < 12 || !SameId(&file[0], "RIFF") || !SameId(&file[8], "WAVE"))
    throw fail("not a RIFF/WAVE file");

  std::optional<Format> format;
  size_t at = 12;
  while (file.size() - at >= 8) {
    const unsigned char* header = &file[at];
    const size_t available = file.size() - at - 8;
    const size_t size = std::min<size_t>(Read32(header + 4), available);
    const unsigned char* body = header + 8;
    if (SameId(header, "fmt ")) {
      format = ParseFormat({body, body + size}, name);
    } else if (SameId(header, "data")) {
      if (!format)
        throw fail("the data chunk comes before the format chunk");
      const size_t frames = size / static_cast<size_t>(format->blockAlign);
      const size_t bytesPerSample = static_cast<size_t>(format->bits / 8);
      AudioBuffer audio;
      audio.sampleRate = format->sampleRate;
      audio.channels.assign(static_cast<size_t>(format->channels), std::vector<float>(frames));
      for (size_t f = 0; f < frames; ++f)
        for (size_t c = 0; c < audio.channels.size(); ++c)
          audio.channels[c][f] =
              Sample(body + f * static_cast<size_t>(format->blockAlign) + c * bytesPerSample, *format);
      return audio;
    }
    // Chunks are padded to an even length.
    at += 8 + size + (size & 1);
    if (at > file.size())
      break;
  }
  throw fail(format ? "no data chunk" : "no format chunk");
}

std::vector<unsigned char> EncodeFloatWav(const AudioBuffer& audio, const std::string& name) {
  const auto fail = [&](const std::string& reason) {
    return HostError("cannot write " + name + ": " + reason);
  };
  const double rate = std::round(audio.sampleRate);
  if (audio.Channels() < 1 || !(rate >= 1.0 && rate <= std::numeric_limits<int32_t>::max()))
    throw fail("no channels or an unsupported sample rate");
  const uint64_t frameBytes = 4 * static_cast<uint64_t>(audio.Channels());
  const uint64_t dataBytes = frameBytes * static_cast<uint64_t>(audio.Frames());
  // RIFF sizes are 32 bits, and the header takes 50 bytes of them.
  if (dataBytes > std::numeric_limits<uint32_t>::max() - 50 ||
      frameBytes > std::numeric_limits<uint16_t>::max())
    throw fail("too much audio for a WAV file");

  std::vector<unsigned char> bytes;
  bytes.reserve(58 + static_cast<size_t>(dataBytes));
  PutId(bytes, "RIFF");
  Put32(bytes, static_cast<uint32_t>(50 + dataBytes));
  PutId(bytes, "WAVE");
  PutId(bytes, "fmt ");
  Put32(bytes, 18);
  Put16(bytes, kFormatFloat);
  Put16(bytes, static_cast<uint32_t>(audio.Channels()));
  Put32(bytes, static_cast<uint32_t>(rate));
  Put32(bytes, static_cast<uint32_t>(rate * static_cast<double>(frameBytes)));
  Put16(bytes, static_cast<uint32_t>(frameBytes));
  Put16(bytes, 32);
  Put16(bytes, 0);
  // Files of any format but integer PCM carry their frame count.
  PutId(bytes, "fact");
  Put32(bytes, 4);
  Put32(bytes, static_cast<uint32_t>(audio.Frames()));
  PutId(bytes, "data");
  Put32(bytes, static_cast<uint32_t>(dataBytes));
  for (int64_t f = 0; f < audio.Frames(); ++f)
    for (const std::vector<float>& channel : audio.channels) {
      uint32_t bits;
      std::memcpy(&bits, &channel[static_cast<size_t>(f)], sizeof bits);
      Put32(bytes, bits);
    }
  return bytes;
}

} // namespace orvel::host
