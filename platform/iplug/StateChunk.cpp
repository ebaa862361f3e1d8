/*
 * Stores values as little-endian bytes in a vector capped at mMaxSize and reads them back by
 * position. Each Get returns the position after the value, or -1 with the value zeroed when too
 * few bytes remain.
 */
#include "platform/iplug/StateChunk.h"

#include <algorithm>
#include <bit>
#include <new>

namespace iplug {

namespace {

uint64_t DecodeLittleEndian(const unsigned char* bytes, std::size_t size) {
  uint64_t bits = 0;
  // Bytes are folded from last to first, so bytes[0] lands in the lowest 8 bits: {0x01, 0x02}
  // decodes to 0x0201.
  for (std::size_t i = size; i-- > 0;)
    bits = (bits << 8) | bytes[i];
  return bits;
}

} // namespace

bool StateChunk::PutBytes(const void* data, std::size_t size) {
  // Checks the space left under the cap before adding sizes, so the sum cannot pass it.
  if (size > static_cast<std::size_t>(mMaxSize) - mBytes.size())
    return false;
  const std::size_t needed = mBytes.size() + size;
  if (needed > mBytes.capacity()) {
    try {
      // reserve changes nothing when it throws, so a failed append leaves the chunk whole.
      mBytes.reserve(std::min(std::max(needed, 2 * mBytes.capacity()), static_cast<std::size_t>(mMaxSize)));
    } catch (const std::bad_alloc&) {
      return false;
    }
  }
  const auto* bytes = static_cast<const unsigned char*>(data);
  mBytes.insert(mBytes.end(), bytes, bytes + size);
  return true;
}

bool StateChunk::Append(uint64_t bits, std::size_t size) {
  unsigned char bytes[sizeof bits];
  for (std::size_t i = 0; i < size; ++i)
    bytes[i] = static_cast<unsigned char>(bits >> (8 * i));
  return PutBytes(bytes, size);
}

bool StateChunk::Put(int32_t value) {
  return Append(static_cast<uint32_t>(value), sizeof value);
}
bool StateChunk::Put(float value) {
  return Append(std::bit_cast<uint32_t>(value), sizeof value);
}
bool StateChunk::Put(double value) {
  return Append(std::bit_cast<uint64_t>(value), sizeof value);
}

bool StateChunk::Read(uint64_t* bits, int32_t pos, std::size_t size) const {
  // size is compared first so that mBytes.size() - size cannot wrap; with 10 bytes, an 8-byte read
  // fits at position 2 but not at 3.
  if (pos < 0 || size > mBytes.size() || static_cast<std::size_t>(pos) > mBytes.size() - size)
    return false;
  *bits = DecodeLittleEndian(mBytes.data() + pos, size);
  return true;
}

int32_t StateChunk::Get(int32_t* value, int32_t pos) const {
  uint64_t bits = 0;
  const bool ok = Read(&bits, pos, sizeof *value);
  *value = ok ? static_cast<int32_t>(static_cast<uint32_t>(bits)) : 0;
  return ok ? pos + static_cast<int32_t>(sizeof *value) : -1;
}

int32_t StateChunk::Get(float* value, int32_t pos) const {
  uint64_t bits = 0;
  const bool ok = Read(&bits, pos, sizeof *value);
  *value = ok ? std::bit_cast<float>(static_cast<uint32_t>(bits)) : 0.0f;
  return ok ? pos + static_cast<int32_t>(sizeof *value) : -1;
}

int32_t StateChunk::Get(double* value, int32_t pos) const {
  uint64_t bits = 0;
  const bool ok = Read(&bits, pos, sizeof *value);
  *value = ok ? std::bit_cast<double>(bits) : 0.0;
  return ok ? pos + static_cast<int32_t>(sizeof *value) : -1;
}

double LoadLittleEndianDouble(const unsigned char* bytes) {
  return std::bit_cast<double>(DecodeLittleEndian(bytes, sizeof(double)));
}

} // namespace iplug
