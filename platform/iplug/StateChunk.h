#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

namespace iplug {

// The framework's growable byte buffer for saved state. Values are stored little-endian whatever
// the machine's order. Appends either write the whole value or nothing; reads are by position,
// and a failed read gives 0 and position -1, from which every later read fails too.
class StateChunk {
public:
  // Positions are int32, so a chunk never holds more than maxSize bytes; an append beyond it
  // fails as one that finds memory exhausted.
  explicit StateChunk(int32_t maxSize = std::numeric_limits<int32_t>::max())
      : mMaxSize(maxSize > 0 ? maxSize : 0) {}

  // Each gives false, leaving the chunk as it was, when the buffer cannot grow.
  bool Put(int32_t value);
  bool Put(float value);
  bool Put(double value);
  bool PutBytes(const void* data, std::size_t size);

  // Each reads at position pos and gives the position after the value, or -1 with *value = 0.
  int32_t Get(int32_t* value, int32_t pos) const;
  int32_t Get(float* value, int32_t pos) const;
  int32_t Get(double* value, int32_t pos) const;

  int32_t Size() const { return static_cast<int32_t>(mBytes.size()); }
  const unsigned char* GetData() const { return mBytes.data(); }

private:
  bool Append(uint64_t bits, std::size_t size);
  // The size bytes at pos as an unsigned little-endian number, or false when they are not all there.
  bool Read(uint64_t* bits, int32_t pos, std::size_t size) const;

  int32_t mMaxSize;
  std::vector<unsigned char> mBytes;
};

// A float64 stored little-endian at bytes, which need not be aligned.
double LoadLittleEndianDouble(const unsigned char* bytes);

} // namespace iplug
