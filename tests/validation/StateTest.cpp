// Saved state through the built module: byte-exact round trips, a restored instance that sounds
// like the original, and chunks of every wrong shape that change nothing but the values they hold.
#include <gtest/gtest.h>

#include <cstring>

#include "tools/orvel-host/StateChunk.h"
#include "validation/Validation.h"

namespace orvel::validation {
namespace {

using Bytes = std::vector<unsigned char>;

// Sets each of the 11 plugin parameters, identified "1" to "11", through the host's update path.
void SetRandomly(Rig& rig) {
  for (int p = 0; p < kPluginParameters; ++p)
    rig.Set(Id(p).c_str(), RandomNormalized());
}

// If saving fails, the expectation fails and an empty chunk is returned, so later comparisons fail
// instead of reading missing bytes.
Bytes Saved(Rig& rig) {
  const std::optional<Bytes> bytes = host::SavedChunk(rig.Effect());
  EXPECT_TRUE(bytes.has_value());
  return bytes.value_or(Bytes{});
}

// Uniform noise in -1..1 from the shared generator. Runs repeat, but successive calls differ.
Audio NoiseInput(int channels, int frames) {
  Audio input(static_cast<size_t>(channels), std::vector<float>(static_cast<size_t>(frames)));
  std::uniform_real_distribution<float> value(-1.0f, 1.0f);
  for (auto& channel : input)
    for (float& s : channel)
      s = value(Random());
  return input;
}

// Every host parameter's normalised value is a number in 0..1, and every saved value a number.
void ExpectValuesInRange(Rig& rig, const char* what) {
  // Index -1 stands for master bypass, so the loop covers all 12 host parameters.
  for (int p = -1; p < kPluginParameters; ++p) {
    // Starts out of range, so a call that leaves it unset fails the check.
    double normalized = -1.0;
    ASSERT_EQ(rig.Effect().GetParameterNormalizedValue(p < 0 ? kMasterBypass : Id(p).c_str(), &normalized),
              AAX_SUCCESS);
    EXPECT_TRUE(normalized >= 0.0 && normalized <= 1.0)
        << what << ": parameter " << p << " at " << normalized;
  }
  const Bytes saved = Saved(rig);
  // The chunk is 12 header bytes, then one 8-byte double per parameter: 12 + 8 * 11 = 100 bytes.
  ASSERT_EQ(saved.size(), 12u + 8u * kPluginParameters) << what;
  for (int p = 0; p < kPluginParameters; ++p) {
    double value = 0.0;
    std::memcpy(&value, saved.data() + 12 + 8 * p, sizeof value);
    EXPECT_TRUE(std::isfinite(value)) << what << ": saved value " << p;
  }
}

TEST(State, SaveRestoreSaveGivesTheSameBytesAndAFreshInstanceRendersTheSame) {
  const int settings = Scaled(200);
  int identical = 0, sameSound = 0;
  for (int i = 0; i < settings; ++i) {
    // Alternates between mono and stereo.
    const int channels = i % 2 + 1;
    Rig original(channels, 48000.0f);
    SetRandomly(original);
    const Bytes first = Saved(original);
    // Restoring its own save into the same instance must reproduce the same bytes.
    host::RestoreSavedChunk(original.Effect(), first);
    const Bytes second = Saved(original);
    EXPECT_EQ(first, second) << "setting " << i;

    // A second instance restored from that save must save identical bytes too.
    Rig restored(channels, 48000.0f);
    host::RestoreSavedChunk(restored.Effect(), first);
    EXPECT_EQ(Saved(restored), first) << "setting " << i;
    identical += first == second;

    const Audio input = NoiseInput(channels, 2048);
    Audio a, b;
    // Neither rig has rendered before, so only what the chunk carries can make the outputs differ.
    original.Render(input, a, 256);
    restored.Render(input, b, 256);
    bool same = a.size() == b.size();
    for (size_t c = 0; same && c < a.size(); ++c)
      same = std::memcmp(a[c].data(), b[c].data(), a[c].size() * sizeof(float)) == 0;
    EXPECT_TRUE(same) << "setting " << i;
    sameSound += same;
  }
  Summary("state", "random settings %d, byte-identical round trips %d, bit-identical restored renders %d",
          settings, identical, sameSound);
}

TEST(State, ChunksOfEveryWrongShapeLeaveEveryValueInRange) {
  Rig rig(2, 44100.0f);
  SetRandomly(rig);
  const Bytes good = Saved(rig);
  std::vector<std::pair<std::string, Bytes>> chunks;
  chunks.emplace_back("empty", Bytes{});
  // Every prefix from 1 byte up to one short of the whole, which is 99 prefixes for a 100-byte
  // chunk.
  for (size_t length = 1; length < good.size(); ++length)
    chunks.emplace_back("truncated to " + std::to_string(length), Bytes(good.begin(), good.begin() + length));
  Bytes longer = good;
  // A whole valid chunk followed by 4096 filler bytes.
  longer.resize(good.size() + 4096, 0xAB);
  chunks.emplace_back("over-long", longer);
  std::uniform_int_distribution<int> byte(0, 255);
  // Random lengths from 0 to 300 bytes with random contents.
  std::uniform_int_distribution<size_t> length(0, 300);
  const int randomChunks = Scaled(2000);
  for (int i = 0; i < randomChunks; ++i) {
    Bytes bytes(length(Random()));
    for (unsigned char& b : bytes)
      b = static_cast<unsigned char>(byte(Random()));
    chunks.emplace_back("random " + std::to_string(i), bytes);
  }
  // Doubles that are no numbers, or far outside every range, in every parameter's place.
  for (const double odd : {std::nan(""), HUGE_VAL, -HUGE_VAL, 1e308, -1e308, 5e-324}) {
    Bytes bytes = good;
    for (int p = 0; p < kPluginParameters; ++p)
      std::memcpy(bytes.data() + 12 + 8 * p, &odd, sizeof odd);
    chunks.emplace_back("every value " + std::to_string(odd), bytes);
  }

  Scan scan;
  for (const auto& [what, bytes] : chunks) {
    // Chunks are restored one after another into the same rig, so each lands on whatever state the
    // previous one left.
    host::RestoreSavedChunk(rig.Effect(), bytes);
    ExpectValuesInRange(rig, what.c_str());
    Audio out;
    // Each restore is followed by one 512-frame block of noise; the scan accumulates every block.
    rig.Render(NoiseInput(2, 512), out, 512);
    scan.Add(out);
  }
  EXPECT_EQ(scan.nonFinite, 0);
  Summary("state",
          "malformed chunks %zu (empty, %zu truncated, over-long, %d random, 6 odd values), non-finite %lld",
          chunks.size(), good.size() - 1, randomChunks, static_cast<long long>(scan.nonFinite));
}

} // namespace
} // namespace orvel::validation
