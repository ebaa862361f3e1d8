/*
 * Tests creating the plug-in through the AAX entry point. Concurrent creation must give separate,
 * fully set-up instances. Reference counting must destroy an instance only at its last Release.
 * Destruction must remove the instance's timer, so a timer message queued earlier does nothing.
 * Create leaves each object with a count of 1, as the Release results in the second test show.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <thread>
#include <vector>

#include "platform/aax/CACFUnknown.h"
#include "platform/iplug/AAXProcedures.h"
#include "platform/iplug/Timer.h"
#include "plugin/Factory.h"
#include "plugin/Orvel.h"
#include "tests/Latch.h"

namespace {

AAX_IACFEffectParameters* Create() {
  IACFUnknown* object = iplug::AAX_CreateEffectParameters(&iplug::CreatePluginInstance);
  EXPECT_NE(object, nullptr);
  auto* effect = static_cast<AAX_IACFEffectParameters*>(object);
  // Raises the count to 1 before returning; the caller's matching Release ends the object.
  effect->AddRef();
  return effect;
}

TEST(Factory, ConcurrentCreationsGiveDistinctCompleteObjects) {
  constexpr int kThreads = 8;
  std::vector<AAX_IACFEffectParameters*> made(kThreads, nullptr);
  orvel_test::Latch start(kThreads);
  {
    std::vector<std::jthread> threads;
    for (int t = 0; t < kThreads; ++t)
      threads.emplace_back([&, t] {
        start.arrive_and_wait();
        made[static_cast<std::size_t>(t)] = Create();
        // Each creating thread owns its instance's timer; release there too.
      });
  }
  // A set keeps duplicates once, so its size equals kThreads only if every pointer differs.
  std::set<AAX_IACFEffectParameters*> distinct(made.begin(), made.end());
  EXPECT_EQ(distinct.size(), static_cast<std::size_t>(kThreads));
  for (AAX_IACFEffectParameters* effect : made) {
    int32_t count = 0;
    ASSERT_EQ(effect->GetNumberOfParameters(&count), AAX_SUCCESS);
    // Each object must answer as the effect interface and, cast to Orvel, show the full parameter
    // count and its starting values.
    const auto* plug = dynamic_cast<Orvel*>(effect);
    ASSERT_NE(plug, nullptr);
    EXPECT_EQ(plug->NParams(), kParamCount);
    EXPECT_EQ(plug->GetParam(kHighBandwidth)->Value(), 10.0);
    EXPECT_EQ(plug->GetSignalPath().Settings().bandwidthQ, 0.4);
  }
  for (AAX_IACFEffectParameters* effect : made)
    effect->Release();
}

TEST(Factory, OnlyTheLastReleaseDestroysTheObjectAndStopsItsTimer) {
  const int32_t before = CACFUnknown::LiveObjectCount();
  AAX_IACFEffectParameters* effect = Create();
  EXPECT_EQ(CACFUnknown::LiveObjectCount(), before + 1);
  // Create ran on this thread, so this thread's timer list now has a due time.
  ASSERT_TRUE(iplug::MessagePump::NextDueTime().has_value()) << "the instance's timer belongs to this thread";

  effect->AddRef();
  EXPECT_EQ(effect->Release(), 1u);
  EXPECT_EQ(CACFUnknown::LiveObjectCount(), before + 1) << "a drop above zero changes only the count";

  EXPECT_EQ(effect->Release(), 0u);
  // The live count returns to its starting value only at the release to zero.
  EXPECT_EQ(CACFUnknown::LiveObjectCount(), before);
  EXPECT_FALSE(iplug::MessagePump::NextDueTime().has_value()) << "the timer left the list";
}

TEST(Factory, TimerMessageQueuedBeforeTheLastReleaseDoesNothing) {
  AAX_IACFEffectParameters* effect = Create();
  const auto due = *iplug::MessagePump::NextDueTime();
  // Posts the instance's timer message before destruction; dispatching it after the last Release
  // must run nothing.
  EXPECT_EQ(iplug::MessagePump::PostDueTimers(due), 1);
  effect->Release();
  EXPECT_EQ(iplug::MessagePump::DispatchMessages(), 0);
}

} // namespace
