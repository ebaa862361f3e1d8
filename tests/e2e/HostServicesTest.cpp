#include <gtest/gtest.h>

#include <cstdint>

#include "platform/aax/AAX_RenderInfo.h"
#include "tests/e2e/ModuleFixture.h"

namespace orvel::host {
namespace {

using orvel::host::testing::LoadedInstance;

// An assertion that the module raises long after registration, on a call of the instance.
void ResetInstanceDataWithTheWrongSize(AAX_IACFEffectParameters& effect) {
  std::uint8_t block[16] = {};
  effect.ResetFieldData(kField_InstanceData, block, sizeof block);
}

TEST(ModuleHostServices, ReachTheHostThatStartedTheModuleUntilItShutsItDown) {
  LoadedInstance loaded(2);
  ResetInstanceDataWithTheWrongSize(loaded.Effect());
  const auto assertions = loaded.GetHost().Services().Assertions();
  ASSERT_EQ(assertions.size(), 1u);
  EXPECT_EQ(assertions[0].note, "iDataSize == sizeof(AAX_SIPlugPrivateData)");
  EXPECT_EQ(assertions[0].flags, 1);
}

TEST(ModuleHostServices, EachStartedHostIsReleasedAtItsOwnShutdown) {
  LoadedInstance first(2);
  {
    LoadedInstance second(2);
    EXPECT_EQ(second.GetHost().Services().References(), 1);
    ResetInstanceDataWithTheWrongSize(second.Effect());
    EXPECT_EQ(second.GetHost().Services().Assertions().size(), 1u);
  }
  // The later host has gone; the first one serves again.
  ResetInstanceDataWithTheWrongSize(first.Effect());
  EXPECT_EQ(first.GetHost().Services().Assertions().size(), 1u);
  EXPECT_EQ(first.GetHost().Services().References(), 1);
}

} // namespace
} // namespace orvel::host
