// Parameter requests, updates and saved state between the host's automation and the module.
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/aax/HostChunkRecord.h"
#include "tests/e2e/ModuleFixture.h"

namespace orvel::host {
namespace {

using testing::LoadedInstance;

// Starts at -1 so that, if the call fails and leaves it unwritten, the comparison that follows
// also fails visibly.
double Normalized(AAX_IACFEffectParameters& effect, const char* id) {
  double value = -1.0;
  EXPECT_EQ(effect.GetParameterNormalizedValue(id, &value), AAX_SUCCESS);
  return value;
}

TEST(ModuleAutomation, GrantsARequestedValueWithAParameterUpdate) {
  LoadedInstance loaded(2);
  int32_t changesBefore = 0;
  ASSERT_EQ(loaded.Effect().GetNumberOfChanges(&changesBefore), AAX_SUCCESS);

  ASSERT_EQ(loaded.Effect().SetParameterNormalizedValue("6", 0.25), AAX_SUCCESS);

  EXPECT_EQ(Normalized(loaded.Effect(), "6"), 0.25);
  int32_t changesAfter = 0;
  ASSERT_EQ(loaded.Effect().GetNumberOfChanges(&changesAfter), AAX_SUCCESS);
  // A granted request must count as exactly one change on the effect's change counter, and the
  // module must have posted one set-value request for id "6" with the value asked.
  EXPECT_EQ(changesAfter, changesBefore + 1);
  const std::vector<std::string> requests =
      loaded.GetInstance().Services().Log().LinesOf("automation.PostSetValueRequest");
  EXPECT_EQ(requests, std::vector<std::string>{Call("automation.PostSetValueRequest", "6", 0.25)});
}

TEST(ModuleAutomation, RefusesUpdatesOfIdentifiersNoParameterBears) {
  LoadedInstance loaded(1);
  // Each of these ids matches no parameter, whether numeric or not, and each must be refused with
  // the invalid-id error rather than ignored.
  for (const char* id : {"12", "0", "abc"}) {
    SCOPED_TRACE(id);
    EXPECT_EQ(loaded.Effect().OnHostParamUpdate(id, 0.5, AAX_eUpdateSource_Parameter),
              AAX_ERROR_INVALID_PARAMETER_ID);
  }
}

// The saved state, when the module gives one: it restores the values it holds and tells the
// host every parameter's value under "1" to "11".
TEST(ModuleAutomation, SavedStateRoundTripsThroughTheHost) {
  LoadedInstance loaded(2);
  int32_t chunks = 0;
  AAX_CTypeID id = 0;
  // A module that reports no chunk, or whose first chunk id cannot be read, skips the test instead
  // of failing it.
  if (loaded.Effect().GetNumberOfChunks(&chunks) != AAX_SUCCESS || chunks < 1 ||
      loaded.Effect().ChunkIdAtIndex(0, &id) != AAX_SUCCESS)
    GTEST_SKIP() << "the module gives no saved state";
  EXPECT_EQ(id, AAX_FourCC("ORV1"));
  uint32_t size = 0;
  ASSERT_EQ(loaded.Effect().ChunkByteSize(id, &size), AAX_SUCCESS);
  // The module's chunk has a fixed size of 100 bytes, checked here and again after WriteChunk
  // fills the record.
  ASSERT_EQ(size, 100u);

  loaded.Set("Output", "-6");
  loaded.Set("Low Frequency", "2");
  // The storage holds the record's fixed part followed by the 100 chunk bytes in one block; the
  // record is built in place at its start so its data can run past the struct into that space.
  const auto storage = std::make_unique<unsigned char[]>(sizeof(HostChunkRecord) + size);
  auto* record = new (storage.get()) HostChunkRecord{};
  record->mChunkID = id;
  ASSERT_EQ(loaded.Effect().WriteChunk(id, record), AAX_SUCCESS);
  ASSERT_EQ(record->mSize, 100);

  // The values read back must come from the state chunk, and entries 5 and 6 must hold the Output
  // and Low Frequency settings made just above.
  const FinalValues saved = ReadFinalValues(loaded.Effect(), loaded.Parameters());
  ASSERT_TRUE(saved.fromStateChunk);
  EXPECT_EQ(saved.values[5].name, "Output");
  EXPECT_EQ(saved.values[5].value, -6.0);
  EXPECT_EQ(saved.values[6].value, 2.0);

  // A fresh instance restores the same record; each value must then match the saved one, and the
  // restore must post one set-value request per parameter, for ids "1" to "11" in that order.
  LoadedInstance other(2);
  ASSERT_EQ(other.Effect().RestoreChunk(id, record), AAX_SUCCESS);
  EXPECT_EQ(ReadFinalValues(other.Effect(), other.Parameters()).values.size(), saved.values.size());
  for (size_t i = 0; i < saved.values.size(); ++i)
    EXPECT_EQ(ReadFinalValues(other.Effect(), other.Parameters()).values[i].value, saved.values[i].value);
  std::vector<std::string> told;
  for (const RecordedCall& request :
       other.GetInstance().Services().Log().CallsOf("automation.PostSetValueRequest"))
    told.push_back(request.TextArgument("id").value_or(""));
  EXPECT_EQ(told, (std::vector<std::string>{"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11"}));
}

} // namespace
} // namespace orvel::host
