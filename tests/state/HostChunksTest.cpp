// The host's chunk calls: the one chunk they answer for, the record fields they touch, and what a
// restore tells the host.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "StateTestSupport.h"
#include "platform/igraphics/IControl.h"
#include "platform/igraphics/IGraphics.h"
#include "platform/iplug/Timer.h"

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

// Restores on one host thread, parameter updates on another, blocks on the audio thread; each
// host thread generates coefficients after its call, and every generation posts a state number of
// its own.
TEST(HostChunks, RestoringWhileTheHostAutomatesAndRendersIsRaceFree) {
  QuietHostInstance instance;
  ChunkRecord first(StateBytes({}, kStored));
  ChunkRecord second(StateBytes({1025, 351, 1.0f}, {0, 0, 0, 0, 10, 0, 0, 0, 2, 1, 1}));
  const BackgroundRendering audio(*instance.plug);
  const auto latestStateNumber = [&] {
    instance.effect->GenerateCoefficients();
    int64_t number = -1;
    instance.host.Controller().LatestPacket(kField_StateNumber, &number, sizeof number);
    return number;
  };
  const int64_t before = latestStateNumber();
  constexpr int kRounds = 300;
  {
    std::jthread restorer([&] {
      for (int i = 0; i < kRounds; ++i) {
        instance.effect->RestoreChunk(kChunkID, (i % 2 ? second : first).Get());
        instance.effect->GenerateCoefficients();
      }
    });
    std::jthread automation([&] {
      for (int i = 0; i < kRounds; ++i) {
        instance.effect->OnHostParamUpdate("6", (i % 11) / 10.0, AAX_eUpdateSource_Parameter);
        instance.effect->GenerateCoefficients();
      }
    });
  }
  EXPECT_EQ(instance.Changes(), 2 * kRounds);
  EXPECT_EQ(latestStateNumber(), before + 2 * kRounds + 1);
  ExpectGeometry(instance.plug->GetRememberedGeometry(), 1025, 351, 1.0f);
}

// The view thread's next tick: the instance's 20 ms timer of this thread, on a clock that runs
// ahead of the real one, so that every call finds the timer due.
void Tick() {
  using Clock = iplug::MessagePump::Clock;
  static Clock::time_point clock = Clock::now();
  clock = std::max(clock, Clock::now()) + std::chrono::seconds(1);
  iplug::MessagePump::Pump(clock);
}

// Control 1 of the layout is the "Low Boost" knob.
double LowBoostKnob(const Orvel& plug) {
  return plug.GetUI()->GetControl(1)->GetValue();
}

// Restores on a host thread while this thread, the view's, opens, ticks, draws and closes the
// editor: the restore only leaves its geometry and values, and this thread applies them.
TEST(HostChunks, RestoringWhileTheViewThreadOpensDrawsAndClosesTheEditorIsRaceFree) {
  QuietHostInstance instance;
  Values lowBoostHigh{};
  lowBoostHigh[kLowBoost] = 10.0;
  ChunkRecord first(StateBytes({900, 300, 1.5f}, kStored));
  ChunkRecord last(StateBytes({3000, 100, 4.0f}, lowBoostHigh));
  std::atomic<bool> viewDone{false};
  {
    std::jthread restorer([&] {
      while (!viewDone.load())
        instance.effect->RestoreChunk(kChunkID, first.Get());
      instance.effect->RestoreChunk(kChunkID, last.Get());
    });
    const std::string picture = ::testing::TempDir() + "orvel-restore-while-drawing.png";
    for (int cycle = 0; cycle < 300; ++cycle) {
      ASSERT_NE(instance.plug->OpenHeadless(96), nullptr);
      Tick();
      if (cycle % 30 == 0) {
        EXPECT_TRUE(instance.plug->GetUI()->SaveHeadlessPng(picture.c_str()));
      }
      instance.plug->CloseWindow();
    }
    viewDone.store(true);
  }
  ExpectGeometry(instance.plug->GetEditorGeometry(), 3000, 100, 4.0f);
  instance.plug->OpenHeadless(96);
  ExpectGeometry(instance.plug->GetUI()->GetGeometry(), 2050, 175, 2.0f);
  EXPECT_EQ(LowBoostKnob(*instance.plug), 1.0);

  // Open: the next tick applies geometry and values; a state written before it holds both.
  instance.effect->RestoreChunk(kChunkID, first.Get());
  ChunkRecord written(kHostChunkHeaderSize + 100);
  ASSERT_EQ(instance.effect->WriteChunk(kChunkID, written.Get()), AAX_SUCCESS);
  EXPECT_EQ(written.Written(), StateBytes({900, 300, 1.5f}, kStored));
  EXPECT_EQ(LowBoostKnob(*instance.plug), 1.0) << "not before the tick";
  Tick();
  ExpectGeometry(instance.plug->GetUI()->GetGeometry(), 900, 300, 1.5f);
  EXPECT_EQ(LowBoostKnob(*instance.plug), instance.plug->GetParam(kLowBoost)->GetNormalized());
  EXPECT_LT(LowBoostKnob(*instance.plug), 1.0);
}

// A host that, told the view's new size, asks for the state or closes the view is served at once:
// the module holds no lock while it calls the host, and uses nothing the closing took away.
struct ReentryCase {
  const char* name;
  std::function<void(OrvelInstance&)> fromSetViewSize;
  bool editorOpenAfter;
};

class HostReentry : public testing::TestWithParam<ReentryCase> {};

TEST_P(HostReentry, FromTheViewSizeOfARestoreIsServed) {
  OrvelInstance instance;
  instance.plug->OpenHeadless(96);
  int told = 0;
  instance.plug->mHostViewResizeFunc = [&](int, int) {
    ++told;
    GetParam().fromSetViewSize(instance);
  };
  ChunkRecord record(StateBytes({900, 300, 1.5f}, kStored));
  ASSERT_EQ(instance.effect->RestoreChunk(kChunkID, record.Get()), AAX_SUCCESS);
  Tick();
  EXPECT_EQ(told, 1);
  EXPECT_EQ(instance.plug->GetUI() != nullptr, GetParam().editorOpenAfter);
  ExpectGeometry(instance.plug->GetEditorGeometry(), 900, 300, 1.5f);
  instance.plug->mHostViewResizeFunc = nullptr;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HostReentry,
    testing::Values(ReentryCase{"ChunkByteSize",
                                [](OrvelInstance& instance) {
                                  uint32_t size = 0;
                                  EXPECT_EQ(instance.effect->ChunkByteSize(kChunkID, &size), AAX_SUCCESS);
                                  EXPECT_EQ(size, 100u);
                                },
                                true},
                    ReentryCase{"WriteChunk",
                                [](OrvelInstance& instance) {
                                  ChunkRecord written(kHostChunkHeaderSize + 100);
                                  EXPECT_EQ(instance.effect->WriteChunk(kChunkID, written.Get()),
                                            AAX_SUCCESS);
                                  EXPECT_EQ(written.Written(), StateBytes({900, 300, 1.5f}, kStored));
                                },
                                true},
                    ReentryCase{"CloseTheView", [](OrvelInstance& instance) { instance.plug->CloseWindow(); },
                                false}),
    [](const testing::TestParamInfo<ReentryCase>& param) { return param.param.name; });

} // namespace
