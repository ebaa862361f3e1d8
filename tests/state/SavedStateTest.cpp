// The saved state's bytes: what an instance writes, how it reads full, short and long data back,
// and how stored values compare with the current ones.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "StateTestSupport.h"

namespace {

using namespace state_test;

constexpr AAX_CTypeID kChunkID = AAX_FourCC("ORV1");
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr Values kDefaults = {0, 0, 0, 0, 10, 0, 0, 0, 2, 1, 0};
// Within range and on step, and unlike both the defaults and kBefore wherever the range allows.
constexpr Values kStored = {1.5, 2.5, 3.5, 4.5, 5.5, -6.5, 3, 5, 1, 1, 0};
constexpr Values kBefore = {7, 8, 9, 6, 2, 3, 1, 2, 0, 0, 1};
constexpr iplug::EditorGeometry kStoredGeometry{700, 300, 1.5f};

TEST(SavedState, ANewInstanceWritesAnEmptyGeometryThenItsDefaults) {
  OrvelInstance instance;
  uint32_t size = 0;
  EXPECT_EQ(instance.effect->ChunkByteSize(kChunkID, &size), AAX_SUCCESS);
  EXPECT_EQ(size, 100u);
  const std::string zero = "00 00 00 00 00 00 00 00";
  // clang-format off
  const std::string expected[] = {
      "00 00 00 00 00 00 00 00 00 00 00 00", // no geometry remembered
      zero, zero, zero, zero,                 // "Low Boost" .. "High Atten"
      "00 00 00 00 00 00 24 40",              // "High Bandwidth" 10.0
      zero, zero, zero,                       // "Output", "Low Frequency", "High Freqency"
      "00 00 00 00 00 00 00 40",              // "High Atten Freqency" 2.0
      "00 00 00 00 00 00 f0 3f",              // "Bypass" 1.0
      zero,                                   // "Oversampling"
  };
  // clang-format on
  std::string joined;
  for (const std::string& part : expected)
    joined += (joined.empty() ? "" : " ") + part;
  EXPECT_EQ(Hex(WrittenState(instance)), joined);
}

struct LengthCase {
  int32_t statedSize;
  std::size_t bytesPresent; // data bytes the record really holds
  friend void PrintTo(const LengthCase& c, std::ostream* out) {
    *out << "size " << c.statedSize << " over " << c.bytesPresent << " bytes";
  }
};

class ReadingData : public testing::TestWithParam<LengthCase> {};

// Every value before the data runs out is read, the one where it runs out becomes its
// constrained 0.0, the later ones keep theirs; the signal path follows all eleven in every case.
TEST_P(ReadingData, ReadsAsFarAsTheDataGoes) {
  const LengthCase c = GetParam();
  const int64_t length = std::clamp<int64_t>(c.statedSize, 0, Orvel::kMaxRestoredChunkBytes);
  ASSERT_GE(static_cast<int64_t>(c.bytesPresent), length);

  QuietHostInstance instance;
  StoreQuietly(*instance.plug, kBefore);
  instance.plug->SetRememberedGeometry({1, 2, 3.0f});
  std::vector<unsigned char> data = StateBytes(kStoredGeometry, kStored);
  data.resize(c.bytesPresent, 0xab);
  ChunkRecord record(data);
  record.Get()->mSize = c.statedSize;
  instance.host.Log().Clear();
  const int32_t changesBefore = instance.Changes();

  EXPECT_EQ(instance.effect->RestoreChunk(kChunkID, record.Get()), AAX_SUCCESS);

  ExpectGeometry(instance.plug->GetRememberedGeometry(), length >= 4 ? 700 : 0, length >= 8 ? 300 : 0,
                 length >= 12 ? 1.5f : 0.0f);
  const int64_t valuesRead = length >= 12 ? (length - 12) / 8 : -1;
  for (int i = 0; i < kParamCount; ++i) {
    const auto at = static_cast<std::size_t>(i);
    const double expected = i < valuesRead ? kStored[at] : i == valuesRead ? 0.0 : kBefore[at];
    EXPECT_EQ(instance.plug->GetParam(i)->Value(), expected) << instance.plug->GetParam(i)->GetName();
  }
  ExpectSettingsFollowParameters(*instance.plug);
  EXPECT_EQ(instance.IdsOf("PostSetValueRequest"),
            (std::vector<std::string>{"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11"}));
  EXPECT_EQ(instance.Changes(), changesBefore + 1);
}

INSTANTIATE_TEST_SUITE_P(
    SavedState, ReadingData,
    testing::Values(LengthCase{0, 0}, LengthCase{3, 3}, LengthCase{4, 4}, LengthCase{7, 7}, LengthCase{8, 8},
                    LengthCase{11, 11}, LengthCase{12, 12}, LengthCase{19, 19}, LengthCase{52, 52},
                    LengthCase{84, 84}, LengthCase{91, 91}, LengthCase{99, 99}, LengthCase{100, 100},
                    LengthCase{150, 150},
                    // Only the size that the record states is read.
                    LengthCase{40, 100},
                    // A negative size holds nothing.
                    LengthCase{-5, 0},
                    // A huge size is read no further than the copy's limit.
                    LengthCase{std::numeric_limits<int32_t>::max(), Orvel::kMaxRestoredChunkBytes}));

struct ConstrainCase {
  ParamIndex index;
  double stored;
  double expected;
};

TEST(SavedState, StoredValuesAreConstrainedAndNeverNaN) {
  const ConstrainCase cases[] = {
      {kOutput, 20.0, 12.0},       {kHighFrequency, 2.6, 3.0},
      {kOutput, 0.04, 0.04}, // "Output" is not stepped
      {kLowFrequency, -5.0, 0.0},  {kOutput, -std::numeric_limits<double>::infinity(), -12.0},
      {kOutput, kNaN, -12.0}, // NaN stores the minimum
      {kHighFrequency, kNaN, 0.0}, {kLowBoost, kNaN, 0.0},
  };
  for (const ConstrainCase& c : cases) {
    QuietHostInstance instance;
    SCOPED_TRACE(std::string(instance.plug->GetParam(c.index)->GetName()) + " " + std::to_string(c.stored));
    Values values = kDefaults;
    values[static_cast<std::size_t>(c.index)] = c.stored;
    ChunkRecord record(StateBytes({}, values));
    ASSERT_EQ(instance.effect->RestoreChunk(kChunkID, record.Get()), AAX_SUCCESS);
    EXPECT_EQ(instance.plug->GetParam(c.index)->Value(), c.expected);
    for (int i = 0; i < kParamCount; ++i)
      EXPECT_FALSE(std::isnan(instance.plug->GetParam(i)->Value()));
  }
}

struct GeometryCase {
  iplug::EditorGeometry stored;
  iplug::EditorGeometry remembered;
};

// With the editor closed the geometry read is remembered as it is, outside the editor's limits
// and with zeros, and the next state carries it; only a NaN scale is taken as no scale.
TEST(SavedState, TheGeometryReadIsRememberedAndWrittenBackWithTheValues) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const GeometryCase cases[] = {
      {{3000, 100, 4.0f}, {3000, 100, 4.0f}},
      {{0, 351, 1.0f}, {0, 351, 1.0f}},
      {{800, 400, nan}, {800, 400, 0.0f}},
  };
  for (const GeometryCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.stored.width) + " x " + std::to_string(c.stored.height));
    QuietHostInstance instance;
    const std::vector<unsigned char> stored = StateBytes(c.stored, kStored);
    ChunkRecord record(stored);
    ASSERT_EQ(instance.effect->RestoreChunk(kChunkID, record.Get()), AAX_SUCCESS);
    ExpectGeometry(instance.plug->GetRememberedGeometry(), c.remembered.width, c.remembered.height,
                   c.remembered.scale);
    EXPECT_EQ(Hex(WrittenState(instance)), Hex(StateBytes(c.remembered, kStored)));
  }
}

TEST(SavedState, AWriterThatCannotGrowKeepsWhatFittedAndStillSucceeds) {
  OrvelInstance instance;
  iplug::StateChunk chunk(30);
  EXPECT_TRUE(instance.plug->SerializeSessionState(chunk));
  EXPECT_EQ(chunk.Size(), 28) << "the geometry and the first two values";

  iplug::StateChunk values(30);
  EXPECT_FALSE(instance.plug->SerializeParams(values));
  iplug::StateChunk geometry(11);
  EXPECT_FALSE(instance.plug->SerializeEditorGeometry(geometry));
}

struct CompareCase {
  const char* what;
  double outputChange;
  int32_t size;
  AAX_CTypeID id;
  void (*edit)(std::vector<unsigned char>& data);
  bool equal;
};

void NoEdit(std::vector<unsigned char>&) {}
void NewGeometry(std::vector<unsigned char>& data) {
  std::fill(data.begin(), data.begin() + 12, 0x7f);
}
void StoreOutput(std::vector<unsigned char>& data, double value) {
  std::vector<unsigned char> bytes;
  AppendLittleEndian(bytes, std::bit_cast<uint64_t>(value), 8);
  std::copy(bytes.begin(), bytes.end(), data.begin() + 52);
}
void StoredOutputNaN(std::vector<unsigned char>& data) {
  StoreOutput(data, kNaN);
}
// 1.0005e-5 from 10.0, but 10 single-precision steps (9.54e-6) once rounded to float32.
void StoredOutputNearTen(std::vector<unsigned char>& data) {
  StoreOutput(data, 10.000010005);
}

TEST(SavedState, ComparingARecordLooksAtTheStoredValuesOnly) {
  const CompareCase cases[] = {
      {"as written", 0.0, 100, kChunkID, NoEdit, true},
      {"Output moved by 0.000001", 0.000001, 100, kChunkID, NoEdit, true},
      {"Output moved by 0.001", 0.001, 100, kChunkID, NoEdit, false},
      {"Output moved by 0.5", 0.5, 100, kChunkID, NoEdit, false},
      {"another geometry", 0.0, 100, kChunkID, NewGeometry, true},
      {"a stored NaN", 0.0, 100, kChunkID, StoredOutputNaN, false},
      {"within the bound in single precision only", 16.5, 100, kChunkID, StoredOutputNearTen, true},
      {"another chunk", 0.5, 100, AAX_FourCC("XXXX"), NoEdit, true},
      {"too short for every value", 0.0, 99, kChunkID, NoEdit, false},
      {"a negative size", 0.0, -1, kChunkID, NoEdit, false},
  };
  for (const CompareCase& c : cases) {
    SCOPED_TRACE(c.what);
    OrvelInstance instance;
    StoreQuietly(*instance.plug, kStored);
    std::vector<unsigned char> data = WrittenState(instance);
    c.edit(data);
    data.resize(static_cast<std::size_t>(std::max(c.size, 0)));
    ChunkRecord record(data);
    record.Get()->mSize = c.size;
    record.Get()->mChunkID = c.id;
    iplug::IParam& output = *instance.plug->GetParam(kOutput);
    output.Set(output.Value() + c.outputChange);

    AAX_CBoolean equal = 2;
    EXPECT_EQ(instance.effect->CompareChunkWithState(record.Get(), &equal), AAX_SUCCESS);
    EXPECT_EQ(equal, c.equal ? 1 : 0);
  }
}

TEST(SavedState, StoredValuesCompareFromAnyAddressAndStartIndex) {
  OrvelInstance instance;
  StoreQuietly(*instance.plug, kStored);
  // One byte of padding, then two values that are not compared, then the eleven.
  std::vector<unsigned char> run(1, 0xee);
  AppendLittleEndian(run, std::bit_cast<uint64_t>(kNaN), 8);
  AppendLittleEndian(run, std::bit_cast<uint64_t>(kNaN), 8);
  for (double value : kStored)
    AppendLittleEndian(run, std::bit_cast<uint64_t>(value), 8);
  EXPECT_TRUE(instance.plug->CompareParamValues(run.data() + 1, 2));
  run.back() ^= 0x80; // "Oversampling" 0.0 becomes -0.0, still equal
  EXPECT_TRUE(instance.plug->CompareParamValues(run.data() + 1, 2));
  run[run.size() - 2] = 0xf0;
  run[run.size() - 1] = 0x3f; // 1.0
  EXPECT_FALSE(instance.plug->CompareParamValues(run.data() + 1, 2));
}

} // namespace
