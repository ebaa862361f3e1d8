/*
 * Tests the bounded queue that carries parameter values to the editor. QueueValueForEditor stores
 * values until the message pump runs the plug-in's timer, which hands them in order to
 * SendParameterValueFromDelegate. RecordingPlug records each delivery, and RunTimerOnce pumps at
 * the next due time so the timer fires once.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/iplug/IPlugAPIBase.h"
#include "platform/iplug/Timer.h"

namespace {

iplug::PlugInConfiguration Configuration(bool hasEditor) {
  iplug::PlugInConfiguration config{};
  config.paramCount = 2;
  config.channelIOText = "1-1";
  config.hasEditor = hasEditor;
  return config;
}

// What the editor delegate is handed when the timer drains the queue.
struct RecordingPlug final : iplug::IPlugAPIBase {
  explicit RecordingPlug(bool hasEditor = true) : IPlugAPIBase(Configuration(hasEditor)) {}
  void SendParameterValueFromDelegate(int paramIdx, double value, bool normalized) override {
    delivered.push_back({paramIdx, value});
    // Values reach the editor in plain units, never normalised.
    EXPECT_FALSE(normalized);
  }
  std::vector<ParamValueForEditor> delivered;
};

void RunTimerOnce() {
  const auto due = iplug::MessagePump::NextDueTime();
  ASSERT_TRUE(due.has_value());
  // Pumping at exactly the due time runs that timer; the assertion first returns early so an empty
  // optional is never dereferenced.
  iplug::MessagePump::Pump(*due);
}

TEST(EditorQueue, HoldsAtMost512ValuesAndDeliversThemOldestFirstOnTheTimer) {
  RecordingPlug plug;
  for (int i = 0; i < 512; ++i)
    EXPECT_TRUE(plug.QueueValueForEditor(i % 2, i));
  // Once 512 values are held, further values are refused with false and the older ones are kept.
  EXPECT_FALSE(plug.QueueValueForEditor(0, 512.0)) << "the 513th entry is dropped";
  EXPECT_TRUE(plug.delivered.empty()) << "nothing moves until the timer runs";

  RunTimerOnce();
  ASSERT_EQ(plug.delivered.size(), 512u);
  for (int i = 0; i < 512; ++i) {
    EXPECT_EQ(plug.delivered[static_cast<std::size_t>(i)].paramIdx, i % 2);
    EXPECT_EQ(plug.delivered[static_cast<std::size_t>(i)].value, i);
  }
  EXPECT_TRUE(plug.QueueValueForEditor(1, 7.0)) << "drained queue takes values again";
}

TEST(EditorQueue, WithoutAnEditorTheTimerLeavesTheQueueAlone) {
  RecordingPlug plug(false);
  plug.QueueValueForEditor(0, 1.0);
  // The timer still runs, but with hasEditor false the queued value is never delivered.
  RunTimerOnce();
  EXPECT_TRUE(plug.delivered.empty());
}

} // namespace
