// The host side's call log and instance services, on their own.
#include <stdexcept>
#include <thread>

#include <gtest/gtest.h>

#include "tools/orvel-host/host-side/CallLog.h"
#include "tools/orvel-host/host-side/InstanceServices.h"

namespace orvel::host {
namespace {

// A controller call with no field and one integer value, which is enough to drive the log's plans.
RecordedCall Tell(const char* method, int64_t value) {
  return {"controller", method, std::nullopt, {{"value", value}}};
}

TEST(HostCallLog, ShowsEachCallAsItsNameAndValues) {
  // Text puts the field first, then the values in order.
  const RecordedCall call{"component", "AddMIDINode", 7, {{"type", int64_t{3}}, {"name", std::string("T")}}};
  EXPECT_EQ(call.Text(), "component.AddMIDINode(7, 3, T)");
  EXPECT_EQ(call.Text(), Call("component.AddMIDINode", 7, 3, "T"));
  // Doubles are written with 17 significant digits, so 0.1 shows its full binary value.
  EXPECT_EQ(Call("automation.PostCurrentValue", "6", 0.1),
            "automation.PostCurrentValue(6, 0.10000000000000001)");
  // A null string argument shows as null.
  EXPECT_EQ(Call("effect.AddName", static_cast<const char*>(nullptr)), "effect.AddName(null)");
  // A vector shows as space-separated values in brackets.
  EXPECT_EQ(Call("component.AddMeters", 24, std::vector<int64_t>{1, 2}, 2u),
            "component.AddMeters(24, [1 2], 2)");
  EXPECT_EQ(call.Integer("type"), 3);
  EXPECT_EQ(call.TextArgument("name"), "T");
  // Integer gives nothing for an argument that holds text.
  EXPECT_EQ(call.Integer("name"), std::nullopt);
}

TEST(HostCallLog, FailsTheNthCallCountedFromThePlan) {
  CallLog log;
  // Made before the plan, so it does not count toward it.
  log.Record(Tell("Post", 0));
  // The count starts at the plan: Post 1 is the first call, Post 2 fails and Post 3 succeeds.
  log.Fail("controller.Post", -7, 2);
  const AAX_Result results[] = {log.Record(Tell("Post", 1)).result, log.Record(Tell("Post", 2)).result,
                                log.Record(Tell("Post", 3)).result};
  EXPECT_EQ(results[0], AAX_SUCCESS);
  EXPECT_EQ(results[1], -7);
  EXPECT_EQ(results[2], AAX_SUCCESS);
  // Index 2 is Post 2, the third call logged, and it keeps the planned result.
  EXPECT_EQ(log.Calls()[2].result, -7) << "the log keeps the planned answer";

  // Without a count, a plan fails every call, and the -9 plan replaces the -8 one.
  log.Fail("controller.Post", -8);
  log.Fail("controller.Post", -9);
  EXPECT_EQ(log.Record(Tell("Post", 4)).result, -9) << "a plan for every call replaces the one before";
  // Query returns the planned result or, without a plan, the host's answer passed in, which is
  // AAX_SUCCESS when none is passed.
  EXPECT_EQ(log.Query("controller.GetSampleRate"), AAX_SUCCESS);
  EXPECT_EQ(log.Query("controller.GetSampleRate", -3), -3) << "without a plan, the host's own answer";
}

TEST(HostCallLog, ThrowsAfterLoggingAndKeepsItsPlansWhenCleared) {
  CallLog log;
  // The throw happens after the call is logged, so the line stays in the log.
  log.Throw("services.Trace", [] { throw std::runtime_error("host gone"); });
  EXPECT_THROW(log.Record({"services", "Trace", std::nullopt, {}}), std::runtime_error);
  EXPECT_EQ(log.Lines(), std::vector<std::string>{"services.Trace()"});
  // Clear drops the recorded calls but keeps the throw plan, so the next Trace throws again.
  log.Clear();
  EXPECT_TRUE(log.Calls().empty());
  EXPECT_THROW(log.Record({"services", "Trace", std::nullopt, {}}), std::runtime_error);

  int named = 0;
  // A named pointer shows its name, any other non-null pointer shows non-null, and nullptr shows
  // null.
  log.NamePointer(&named, "counter");
  EXPECT_EQ(log.PointerName(&named), "counter");
  EXPECT_EQ(log.PointerName(&log), "non-null");
  EXPECT_EQ(log.PointerName(nullptr), "null");
}

TEST(HostCallLog, TakesCallsFromSeveralThreadsInOneSequence) {
  CallLog log;
  // Both threads count toward one plan: of the 200 calls, only the 150th in the shared sequence
  // fails, whichever thread makes it.
  log.Fail("controller.Post", -1, 150);
  const auto post = [&] {
    for (int i = 0; i < 100; ++i)
      log.Record(Tell("Post", i));
  };
  std::thread first(post);
  std::thread second(post);
  first.join();
  second.join();
  int failed = 0;
  for (const RecordedCall& call : log.Calls())
    failed += call.result != AAX_SUCCESS;
  EXPECT_EQ(log.Calls().size(), 200u);
  EXPECT_EQ(failed, 1);
}

TEST(HostInstanceServices, OffersWhatTheSetupSaysAndAlwaysTheUnknown) {
  // With offersAutomation false, the automation delegate is refused while the unknown and the
  // transport are still offered.
  InstanceServices services({.offersAutomation = false});
  void* out = nullptr;
  EXPECT_EQ(services.Unknown()->QueryInterface(IID_IACFUnknown, &out), ACF_OK);
  EXPECT_EQ(services.Unknown()->QueryInterface(IID_AAX_ITransport, &out), ACF_OK);
  EXPECT_EQ(services.Unknown()->QueryInterface(IID_AAX_IAutomationDelegate, &out), ACF_E_NOINTERFACE);
  // A refused query leaves out null.
  EXPECT_EQ(out, nullptr);
  EXPECT_EQ(services.References(), 2);
}

TEST(HostInstanceServices, AFailedQueryWritesNothingAndIsNotLogged) {
  InstanceServices services;
  services.Controller().SetSampleRate(96000.0f);
  // Fails the first GetSampleRate only: the rate stays -1 after it, and the second call reads
  // 96000.
  services.Log().Fail("controller.GetSampleRate", AAX_ERROR_NULL_OBJECT, 1);
  float rate = -1.0f;
  EXPECT_EQ(services.Controller().GetSampleRate(&rate), AAX_ERROR_NULL_OBJECT);
  EXPECT_EQ(rate, -1.0f);
  EXPECT_EQ(services.Controller().GetSampleRate(&rate), AAX_SUCCESS);
  EXPECT_EQ(rate, 96000.0f);
  // GetSampleRate queries are not logged, whether they fail or succeed.
  EXPECT_TRUE(services.Log().Calls().empty());
}

TEST(HostInstanceServices, KeepsOnlyTheLatencyAndPacketsItAccepted) {
  InstanceServices services;
  // The second latency report is refused, so Latency keeps the accepted 16 while LatencyReports
  // holds both values.
  services.Log().Fail("controller.SetSignalLatency", AAX_ERROR_INVALID_ARGUMENT, 2);
  EXPECT_EQ(services.Controller().SetSignalLatency(16), AAX_SUCCESS);
  EXPECT_EQ(services.Controller().SetSignalLatency(80), AAX_ERROR_INVALID_ARGUMENT);
  EXPECT_EQ(services.Controller().Latency(), 16);
  EXPECT_EQ(services.Controller().LatencyReports(), (std::vector<int32_t>{16, 80}))
      << "every report is logged";

  const uint64_t packet = 5;
  // A 16-byte packet on field 25 and a post to field 27 are refused. Only the 8-byte post is kept,
  // so PacketsPosted is 1 and LatestPacket reads those 8 bytes back.
  EXPECT_EQ(services.Controller().PostPacket(25, &packet, 16), AAX_ERROR_INVALID_ARGUMENT);
  EXPECT_EQ(services.Controller().PostPacket(27, &packet, 8), AAX_ERROR_INVALID_ARGUMENT);
  EXPECT_EQ(services.Controller().PostPacket(25, &packet, 8), AAX_SUCCESS);
  uint64_t latest = 0;
  EXPECT_TRUE(services.Controller().LatestPacket(25, &latest, sizeof latest));
  EXPECT_EQ(latest, 5u);
  EXPECT_EQ(services.Controller().PacketsPosted(), 1);
  // The log holds all three posts, the refused ones included, each shown as its field and size.
  EXPECT_EQ(
      services.Log().LinesOf("controller.PostPacket"),
      (std::vector<std::string>{Call("controller.PostPacket", 25, 16), Call("controller.PostPacket", 27, 8),
                                Call("controller.PostPacket", 25, 8)}));
}

TEST(HostInstanceServices, AutomationKeepsTheRegisteredIdentifiersInOrder) {
  InstanceServices services;
  HostAutomation& automation = services.Automation();
  // An empty identifier is registered like any other.
  for (const char* id : {"", "1", "2"})
    EXPECT_EQ(automation.RegisterParameter(id), AAX_SUCCESS);
  EXPECT_EQ(automation.UnregisterParameter("1"), AAX_SUCCESS);
  // An unknown identifier and a null one are refused, and the remaining registrations keep their
  // order.
  EXPECT_EQ(automation.UnregisterParameter("9"), AAX_ERROR_INVALID_PARAMETER_ID);
  EXPECT_EQ(automation.RegisterParameter(nullptr), AAX_ERROR_NULL_OBJECT);
  EXPECT_EQ(automation.RegisteredIds(), (std::vector<std::string>{"", "2"}));
  // The request is logged and succeeds, but nothing here changes a parameter's value.
  EXPECT_EQ(automation.PostSetValueRequest("2", 0.5), AAX_SUCCESS) << "recorded, granted by nobody";
  EXPECT_EQ(services.Log().Lines().back(), Call("automation.PostSetValueRequest", "2", 0.5));
}

} // namespace
} // namespace orvel::host
