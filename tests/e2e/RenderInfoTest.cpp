// The render-info record the host builds from the component's declarations.
#include <cstdint>
#include <cstring>

#include <gtest/gtest.h>

#include "tests/e2e/ModuleFixture.h"

namespace orvel::host {
namespace {

using testing::LoadedInstance;
using testing::Noise;

// The host builds the record from the declarations, and the instance fills some of its fields when
// it is created.
TEST(ModuleRenderInfo, IsLaidOutAsTheComponentDeclaredIt) {
  LoadedInstance loaded(2);
  const AAXRenderInfo& record = loaded.Context().Record();

  // The instance wrote its own address into its private block, and cleared the placeholders.
  ASSERT_NE(record.mInstanceData, nullptr);
  void* address = nullptr;
  // The private block is copied out byte by byte rather than read through a cast pointer.
  std::memcpy(&address, record.mInstanceData, sizeof address);
  EXPECT_NE(address, nullptr);
  for (void* placeholder : {record.mInputMIDI, record.mOutputMIDI, record.mGlobalMIDI,
                            record.mExtraInputMIDI[0], record.mExtraInputMIDI[14], record.mMeterValues}) {
    ASSERT_NE(placeholder, nullptr);
    // Starts at 1, so a zero read back can only come from the placeholder itself.
    uint32_t content = 1;
    std::memcpy(&content, placeholder, sizeof content);
    EXPECT_EQ(content, 0u);
  }
  ASSERT_NE(record.mTransport, nullptr);
  EXPECT_EQ(record.mTransport->GetTransport(), &loaded.GetInstance().Services().Transport());
  // No side chain is declared, so its index stays null.
  EXPECT_EQ(record.mSideChainIndex, nullptr);
  EXPECT_NE(record.mClockValue, nullptr);
  ASSERT_NE(record.mInputChannels, nullptr);
  ASSERT_NE(record.mOutputChannels, nullptr);
  ASSERT_NE(record.mFrameCount, nullptr);
  ASSERT_NE(record.mStateNumber, nullptr);

  // 700 frames in blocks of 300 run as 300, 300, then 100. The record keeps the last block's frame
  // count, and the transport ends at sample 700.
  loaded.RenderRaw(Noise(2, 700), 300);
  EXPECT_EQ(*record.mFrameCount, 100);
  int64_t sample = -1;
  ASSERT_EQ(loaded.GetInstance().Services().Transport().GetCurrentNativeSampleLocation(&sample), AAX_SUCCESS);
  EXPECT_EQ(sample, 700);
}

// Each new set of coefficients posts the next state number, which reaches the record's port
// before the next block.
TEST(ModuleRenderInfo, DeliversEachPostedStateNumberBeforeTheNextBlock) {
  LoadedInstance loaded(1);
  const HostController& controller = loaded.GetInstance().Controller();
  const AAXRenderInfo& record = loaded.Context().Record();
  // Instantiation has already posted one packet.
  EXPECT_EQ(controller.PacketsPosted(), 1) << "one GenerateCoefficients at instantiation";

  loaded.RenderRaw(Noise(1, 64));
  const int64_t first = *record.mStateNumber;
  loaded.Set("Output", "3");
  loaded.Set("Low Boost", "2");
  // Each of the two Sets posts one more packet, which brings the count to 3.
  EXPECT_EQ(controller.PacketsPosted(), 3);
  // Posting alone leaves the port unchanged. The value only moves when the host runs a block.
  EXPECT_EQ(*record.mStateNumber, first) << "delivered only with a block";

  loaded.RenderRaw(Noise(1, 64));
  int64_t latest = -1;
  ASSERT_TRUE(controller.LatestPacket(kField_StateNumber, &latest, sizeof latest));
  EXPECT_EQ(*record.mStateNumber, latest);
  // Two postings since the first block advance the state number by exactly 2.
  EXPECT_EQ(latest, first + 2);
}

} // namespace
} // namespace orvel::host
