// The host's chunk calls: the one chunk they answer for, the record fields they touch, and what a
// restore tells the host.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "StateTestSupport.h"

namespace {

using namespace state_test;

constexpr AAX_CTypeID kChunkID = AAX_FourCC("ORV1");
constexpr AAX_CTypeID kOtherID = AAX_FourCC("ORV2");
constexpr Values kStored = {1.5, 2.5, 3.5, 4.5, 5.5, -6.5, 3, 5, 1, 1, 0};

TEST(HostChunks, OneChunkAtIndexZeroUnderThePluginsIdentifier) {
  OrvelInstance instance;
  int32_t count = 0;
  EXPECT_EQ(instance.effect->GetNumberOfChunks(&count), AAX_SUCCESS);
  EXPECT_EQ(count, 1);

  AAX_CTypeID id = 0;
  EXPECT_EQ(instance.effect->ChunkIdAtIndex(0, &id), AAX_SUCCESS);
  EXPECT_EQ(id, kChunkID);
  for (int32_t index : {1, -1}) {
    id = 1234;
    EXPECT_EQ(instance.effect->ChunkIdAtIndex(index, &id), AAX_ERROR_INVALID_CHUNK_INDEX);
    EXPECT_EQ(id, 0u);
  }

  uint32_t size = 77;
  EXPECT_EQ(instance.effect->ChunkByteSize(kOtherID, &size), AAX_ERROR_INVALID_CHUNK_ID);
  EXPECT_EQ(size, 0u);

  EXPECT_EQ(instance.effect->ChunkIdAtIndex(0, nullptr), AAX_ERROR_NULL_OBJECT);
  EXPECT_EQ(instance.effect->ChunkByteSize(kChunkID, nullptr), AAX_ERROR_NULL_OBJECT);
  EXPECT_EQ(instance.effect->WriteChunk(kChunkID, nullptr), AAX_ERROR_NULL_OBJECT);
  EXPECT_EQ(instance.effect->RestoreChunk(kChunkID, nullptr), AAX_ERROR_NULL_OBJECT);
  AAX_CBoolean equal = 0;
  EXPECT_EQ(instance.effect->CompareChunkWithState(nullptr, &equal), AAX_ERROR_NULL_OBJECT);
}

TEST(HostChunks, WritingFillsTheSizeAndTheDataAndNothingElse) {
  OrvelInstance instance;
  StoreQuietly(*instance.plug, kStored);
  ChunkRecord record(120, 0x5a);
  record.Get()->mChunkID = AAX_FourCC("ABCD");
  const std::vector<unsigned char> untouched = record.Bytes();

  EXPECT_EQ(instance.effect->WriteChunk(kOtherID, record.Get()), AAX_ERROR_INVALID_CHUNK_ID);
  EXPECT_EQ(record.Bytes(), untouched);

  ASSERT_EQ(instance.effect->WriteChunk(kChunkID, record.Get()), AAX_SUCCESS);
  std::vector<unsigned char> expected = untouched;
  const unsigned char size[] = {100, 0, 0, 0};
  std::copy(std::begin(size), std::end(size), expected.begin());
  const std::vector<unsigned char> state = StateBytes({}, kStored);
  std::copy(state.begin(), state.end(), expected.begin() + kHostChunkHeaderSize);
  EXPECT_EQ(Hex(record.Bytes()), Hex(expected));
}

TEST(HostChunks, RestoringTellsTheHostEveryValueThenCountsOneChange) {
  QuietHostInstance instance;
  StoreQuietly(*instance.plug, kStored);
  ChunkRecord record(WrittenState(instance));
  instance.host.Log().Clear();
  const int32_t changesBefore = instance.Changes();

  EXPECT_EQ(instance.effect->RestoreChunk(kChunkID, record.Get()), AAX_SUCCESS);

  EXPECT_EQ(ParameterValues(*instance.plug), kStored);
  std::vector<std::string> expected;
  for (int i = 0; i < kParamCount; ++i)
    expected.push_back(orvel::host::Call("automation.PostSetValueRequest", std::to_string(i + 1),
                                         instance.plug->GetParam(i)->GetNormalized()));
  EXPECT_EQ(instance.host.Log().Lines(), expected) << "the master bypass is not told";
  EXPECT_EQ(instance.Changes(), changesBefore + 1);
}

TEST(HostChunks, RestoringAnotherChunkChangesNothing) {
  OrvelInstance instance;
  ChunkRecord record(StateBytes({3000, 100, 4.0f}, kStored));
  instance.host.Log().Clear();
  const Values before = ParameterValues(*instance.plug);

  EXPECT_EQ(instance.effect->RestoreChunk(kOtherID, record.Get()), AAX_ERROR_INVALID_CHUNK_ID);

  EXPECT_EQ(ParameterValues(*instance.plug), before);
  ExpectGeometry(instance.plug->GetRememberedGeometry(), 0, 0, 0.0f);
  EXPECT_TRUE(instance.host.Log().Calls().empty());
  EXPECT_EQ(instance.Changes(), 0);
}

// Before the host's initialise there are no host parameters: the restore skips telling them.
TEST(HostChunks, ARestoreBeforeTheHostsInitialiseSetsTheValuesAlone) {
  OrvelInstance instance(false);
  ChunkRecord record(StateBytes({}, kStored));

  EXPECT_EQ(instance.effect->RestoreChunk(kChunkID, record.Get()), AAX_SUCCESS);

  EXPECT_EQ(ParameterValues(*instance.plug), kStored);
  ExpectSettingsFollowParameters(*instance.plug);
  EXPECT_TRUE(instance.host.Log().Calls().empty());
  EXPECT_EQ(instance.Changes(), 1);
}

// Restores on one host thread, parameter updates on another, blocks on the audio thread.
TEST(HostChunks, RestoringWhileTheHostAutomatesAndRendersIsRaceFree) {
  QuietHostInstance instance;
  ChunkRecord first(StateBytes({}, kStored));
  ChunkRecord second(StateBytes({1025, 351, 1.0f}, {0, 0, 0, 0, 10, 0, 0, 0, 2, 1, 1}));
  const BackgroundRendering audio(*instance.plug);
  constexpr int kRounds = 300;
  {
    std::jthread restorer([&] {
      for (int i = 0; i < kRounds; ++i)
        instance.effect->RestoreChunk(kChunkID, (i % 2 ? second : first).Get());
    });
    std::jthread automation([&] {
      for (int i = 0; i < kRounds; ++i)
        instance.effect->OnHostParamUpdate("6", (i % 11) / 10.0, AAX_eUpdateSource_Parameter);
    });
  }
  EXPECT_EQ(instance.Changes(), 2 * kRounds);
  ExpectGeometry(instance.plug->GetRememberedGeometry(), 1025, 351, 1.0f);
}

} // namespace
