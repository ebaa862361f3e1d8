#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "platform/aax/HostChunkRecord.h"
#include "platform/iplug/EditorGeometry.h"
#include "plugin/OrvelInstance.h"

namespace state_test {

using Values = std::array<double, kParamCount>;

// A host's chunk record with room for `room` data bytes; every byte starts as `fill`.
class ChunkRecord {
public:
  explicit ChunkRecord(std::size_t room, unsigned char fill = 0)
      : mStorage(std::max(kHostChunkHeaderSize + room, sizeof(HostChunkRecord))) {
    new (mStorage.data()) HostChunkRecord{};
    std::memset(mStorage.data(), fill, mStorage.size());
  }
  // Holds the given data bytes under the plug-in's chunk identifier, with their count as size.
  explicit ChunkRecord(const std::vector<unsigned char>& data) : ChunkRecord(data.size()) {
    Get()->mChunkID = AAX_FourCC("ORV1");
    Get()->mSize = static_cast<int32_t>(data.size());
    if (!data.empty())
      std::memcpy(Data(), data.data(), data.size());
  }

  HostChunkRecord* Get() { return std::launder(reinterpret_cast<HostChunkRecord*>(mStorage.data())); }
  unsigned char* Data() { return mStorage.data() + kHostChunkHeaderSize; }
  const std::vector<unsigned char>& Bytes() const { return mStorage; }
  // The data bytes that the size field claims.
  std::vector<unsigned char> Written() { return {Data(), Data() + Get()->mSize}; }

private:
  std::vector<unsigned char> mStorage;
};

// An initialised instance whose host records value requests without granting them, so that the
// values a restore sets are not sent back through their normalised form.
struct QuietHostInstance : OrvelInstance {
  QuietHostInstance() { host.Automation().GrantRequestsTo(nullptr); }
};

inline void AppendLittleEndian(std::vector<unsigned char>& bytes, uint64_t bits, int count) {
  for (int i = 0; i < count; ++i)
    bytes.push_back(static_cast<unsigned char>(bits >> (8 * i)));
}

// The saved state's bytes, encoded here independently of the code under test.
inline std::vector<unsigned char> StateBytes(const iplug::EditorGeometry& geometry, const Values& values) {
  std::vector<unsigned char> bytes;
  AppendLittleEndian(bytes, static_cast<uint32_t>(geometry.width), 4);
  AppendLittleEndian(bytes, static_cast<uint32_t>(geometry.height), 4);
  AppendLittleEndian(bytes, std::bit_cast<uint32_t>(geometry.scale), 4);
  for (double value : values)
    AppendLittleEndian(bytes, std::bit_cast<uint64_t>(value), 8);
  return bytes;
}

inline std::string Hex(const std::vector<unsigned char>& bytes) {
  std::string text;
  for (unsigned char byte : bytes) {
    char digits[4];
    std::snprintf(digits, sizeof digits, "%02x", byte);
    text += (text.empty() ? "" : " ") + std::string(digits);
  }
  return text;
}

inline Values ParameterValues(const Orvel& plug) {
  Values values{};
  for (int i = 0; i < kParamCount; ++i)
    values[static_cast<std::size_t>(i)] = plug.GetParam(i)->Value();
  return values;
}

// Stores the values without dispatching them, so the signal path still holds the old settings.
inline void StoreQuietly(Orvel& plug, const Values& values) {
  for (int i = 0; i < kParamCount; ++i)
    plug.GetParam(i)->Set(values[static_cast<std::size_t>(i)]);
}

// The signal path must hold what the parameters' current values give when each is delivered in
// index order, as on a fresh instance.
inline void ExpectSettingsFollowParameters(const Orvel& plug) {
  OrvelInstance reference(false);
  StoreQuietly(*reference.plug, ParameterValues(plug));
  for (int i = 0; i < kParamCount; ++i)
    reference.plug->OnParamChange(i);
  const SignalPathSettings want = reference.plug->GetSignalPath().Settings();
  const SignalPathSettings got = plug.GetSignalPath().Settings();
  EXPECT_EQ(got.latencyWhenEngaged, want.latencyWhenEngaged);
  EXPECT_EQ(got.lowBoost, want.lowBoost);
  EXPECT_EQ(got.lowAtten, want.lowAtten);
  EXPECT_EQ(got.highBoostDb, want.highBoostDb);
  EXPECT_EQ(got.highAttenDb, want.highAttenDb);
  EXPECT_EQ(got.bellFrequency, want.bellFrequency);
  EXPECT_EQ(got.shelfFrequency, want.shelfFrequency);
  EXPECT_EQ(got.outputGain, want.outputGain);
  EXPECT_EQ(got.engaged, want.engaged);
  EXPECT_EQ(got.oversamplingFactor, want.oversamplingFactor);
  EXPECT_EQ(got.bandwidthQ, want.bandwidthQ);
  EXPECT_EQ(got.lowBoostFrequency, want.lowBoostFrequency);
  EXPECT_EQ(got.lowAttenFrequency, want.lowAttenFrequency);
}

inline void ExpectGeometry(const iplug::EditorGeometry& got, int32_t width, int32_t height, float scale) {
  EXPECT_EQ(got.width, width);
  EXPECT_EQ(got.height, height);
  EXPECT_EQ(got.scale, scale);
}

inline std::vector<unsigned char> WrittenState(OrvelInstance& instance) {
  ChunkRecord record(100);
  EXPECT_EQ(instance.effect->WriteChunk(AAX_FourCC("ORV1"), record.Get()), AAX_SUCCESS);
  return record.Written();
}

} // namespace state_test
