// libFuzzer target: any bytes handed to the plug-in as its saved state. Aborts when a restore
// leaves a value out of range or makes the next block or the next save unsound.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/aax/HostChunkRecord.h"
#include "plugin/OrvelInstance.h"
#include "plugin/RenderHarness.h"

namespace {

constexpr AAX_CTypeID kChunkID = 'ORV1';

void Require(bool holds) {
  if (!holds)
    std::abort();
}

std::vector<unsigned char> Record(const uint8_t* data, size_t size) {
  std::vector<unsigned char> bytes(kHostChunkHeaderSize + std::max<size_t>(size, 4));
  auto* record = new (bytes.data()) HostChunkRecord{};
  record->mSize = static_cast<int32_t>(size);
  record->mChunkID = kChunkID;
  if (size)
    std::memcpy(bytes.data() + kHostChunkHeaderSize, data, size);
  return bytes;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static OrvelInstance instance;
  static RenderHarness harness(instance, 2, 64);
  if (size > 4096)
    return 0;
  std::vector<unsigned char> bytes = Record(data, size);
  Require(instance.effect->RestoreChunk(kChunkID, reinterpret_cast<HostChunkRecord*>(bytes.data())) ==
          AAX_SUCCESS);

  for (int p = 0; p <= kParamCount; ++p) {
    const std::string id = p == 0 ? "" : std::to_string(p);
    const double normalized = instance.Normalized(id.c_str());
    Require(normalized >= 0.0 && normalized <= 1.0);
  }
  for (int p = 0; p < kParamCount; ++p) {
    const iplug::IParam& param = *instance.plug->GetParam(p);
    Require(param.Value() >= param.GetMin() && param.Value() <= param.GetMax());
  }

  uint32_t savedSize = 0;
  Require(instance.effect->ChunkByteSize(kChunkID, &savedSize) == AAX_SUCCESS);
  std::vector<unsigned char> saved(kHostChunkHeaderSize + savedSize);
  auto* record = new (saved.data()) HostChunkRecord{};
  record->mSize = static_cast<int32_t>(savedSize);
  Require(instance.effect->WriteChunk(kChunkID, record) == AAX_SUCCESS);

  for (auto& channel : harness.inputs)
    for (size_t n = 0; n < channel.size(); ++n)
      channel[n] = static_cast<float>(n % 9) / 9.0f - 0.5f;
  harness.Render(64);
  for (const auto& channel : harness.outputs)
    for (const float s : channel)
      Require(std::isfinite(s));
  // The host's log keeps every call; one input's calls are enough.
  instance.host.Log().Clear();
  return 0;
}
