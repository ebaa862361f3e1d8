/*
 * Checks that AAX_CEffectParameters stays consistent under concurrent access. Two threads post
 * host updates to parameter "6" with different values while a third reads it. The test then
 * requires that every read was a whole value, that every update was counted, and that the final
 * value came from one of the writers.
 */
#include <atomic>
#include <thread>

#include <gtest/gtest.h>

#include "TestEffect.h"
#include "tests/Latch.h"
#include "tools/orvel-host/host-side/InstanceServices.h"

namespace {

// Two host threads update the same parameter while a third reads it, as the audio thread does.
TEST(EffectParametersThreads, ConcurrentHostUpdatesKeepWholeValuesAndEveryCount) {
  orvel::host::InstanceServices host;
  orvel_test::TestEffect effect;
  ASSERT_EQ(effect.Initialize(host.Unknown()), AAX_SUCCESS);

  constexpr int kUpdatesPerThread = 5000;
  // The latch holds all three threads until each has arrived, so the writers and the reader
  // overlap instead of running one after another.
  orvel_test::Latch start(3);
  std::atomic<bool> writing{true};
  const auto updater = [&](double normalized) {
    start.arrive_and_wait();
    for (int i = 0; i < kUpdatesPerThread; ++i)
      effect.OnHostParamUpdate("6", normalized, AAX_eUpdateSource_Parameter);
  };
  std::thread low(updater, 0.25);
  std::thread high(updater, 0.75);

  int strayReads = 0;
  std::thread reader([&] {
    start.arrive_and_wait();
    while (writing.load()) {
      double normalized = -1.0;
      effect.GetParameterNormalizedValue("6", &normalized);
      // 0.5 is accepted too, because it is the normalized default of "Output" (0 dB in -12..12)
      // and can be read before the first update lands.
      if (normalized != 0.25 && normalized != 0.5 && normalized != 0.75)
        ++strayReads;
    }
  });
  low.join();
  high.join();
  writing.store(false);
  reader.join();

  EXPECT_EQ(strayReads, 0);
  int32_t changes = 0;
  effect.GetNumberOfChanges(&changes);
  // Every one of the 10000 calls must count as a change, even one that writes the value already
  // stored.
  EXPECT_EQ(changes, 2 * kUpdatesPerThread);
  double last = -1.0;
  effect.GetParameterNormalizedValue("6", &last);
  EXPECT_TRUE(last == 0.25 || last == 0.75) << last;
}

} // namespace
