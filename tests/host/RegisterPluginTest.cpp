/*
 * Drives plug-in registration against the recording host and checks three things: the shared call
 * log, the result code and the references left behind. A successful run must log the description
 * calls, then one plug-in-definition query, and hand that definition back with one reference. Each
 * failure case plans a null answer, a failing code or a throw. It then compares only the end of
 * the log, since the calls before a failure match the success run. Every run must leave the
 * collection and services with no references. The out-pointer starts at a marked value, so a test
 * can tell whether registration wrote it.
 */
#include "platform/aax/AAXRegisterPlugin.h"

#include <functional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ExpectedCalls.h"
#include "host/EffectDescription.h"
#include "platform/aax/AAX_Exception.h"

namespace {

// All of registration's traces are expected at critical priority, so only the message varies
// between expected lines.
std::string TraceCall(const std::string& message) {
  return Call("services.Trace", kAAX_Trace_Priority_Critical, message);
}
// Line traced when a checked host result becomes an exception, e.g. a null descriptor gives
// "AAX_CheckedResult - throwing AAX_ERROR_NULL_OBJECT (-20004)".
std::string Raised(const std::string& text) {
  return TraceCall("AAX_CheckedResult - throwing " + text);
}
// Line traced when registration's outer handler catches an exception; it ends the log of each
// failing case.
std::string Caught(const std::string& text) {
  return TraceCall("AAXRegisterPlugin exception caught: " + text);
}

// Where the out-pointer starts, so that a test sees it written.
IACFUnknown* const kUnwritten = reinterpret_cast<IACFUnknown*>(uintptr_t{0x10});

class RegisterPlugin : public testing::Test {
protected:
  // Every test registers through the same description callback, so the expected calls come from
  // one shared list.
  AAX_Result Register() { return AAXRegisterPlugin(&host, &definition, &RegisterEffectDescription); }

  // Registration must release each collection and services reference it took, on success and on
  // each failure path alike.
  void ExpectInterfacesReleased() const {
    EXPECT_EQ(host.Collection().References(), 0);
    EXPECT_EQ(host.Services().References(), 0);
  }

  RecordingHost host;
  IACFUnknown* definition = kUnwritten;
};

TEST_F(RegisterPlugin, DescribesThePluginAndHandsBackThePluginDefinition) {
  // On success the log is the whole description followed by a single plug-in-definition query,
  // with nothing after it.
  EXPECT_EQ(Register(), AAX_SUCCESS);
  EXPECT_EQ(host.Log().Lines(),
            Joined({OrvelDescriptionCalls(), {Call("collection.QueryInterface", "plugin-definition")}}));
  // The out-pointer receives the collection's definition object, which holds exactly the one
  // reference added for the caller.
  EXPECT_EQ(definition, &host.Collection().Definition());
  EXPECT_EQ(host.Collection().Definition().References(), 1);
  ExpectInterfacesReleased();
}

// One planned failure: what to arrange on the host before registering, the code expected back, and
// the calls the log must end with.
struct RoadCase {
  const char* name;
  std::function<void(RecordingHost&)> arrange;
  AAX_Result result;
  // The log's last calls.
  std::vector<std::string> ending;
  // Whether the description succeeded, so that the out-pointer was cleared for the hand-over.
  bool describedBeforeFailing = false;
};

// Lets gtest print a failing case by its name instead of as raw bytes of the struct.
void PrintTo(const RoadCase& c, std::ostream* os) {
  *os << c.name;
}

class RegisterPluginFailure : public RegisterPlugin, public testing::WithParamInterface<RoadCase> {};

TEST_P(RegisterPluginFailure, IsTracedAndAnsweredWithACode) {
  const RoadCase& c = GetParam();
  c.arrange(host);
  EXPECT_EQ(Register(), c.result);
  const std::vector<std::string>& calls = host.Log().Lines();
  // Guards the suffix comparison below, whose iterator arithmetic would step before the start of
  // the log if fewer calls were logged than expected.
  ASSERT_GE(calls.size(), c.ending.size());
  EXPECT_EQ(std::vector<std::string>(calls.end() - static_cast<long>(c.ending.size()), calls.end()),
            c.ending);
  // Only a failure after a finished description leaves the out-pointer null; earlier failures must
  // not touch it at all.
  EXPECT_EQ(definition, c.describedBeforeFailing ? nullptr : kUnwritten);
  ExpectInterfacesReleased();
}

// The message the checked result gives for a null object, shared by every null-answer case.
const std::string kNullObject = "AAX_ERROR_NULL_OBJECT (-20004)";

// Each case is named after its first point of failure: a null descriptor, a host with no
// collection, a failing definition query, a failing effect or component call, or a throw. The
// failing query returns code 1 yet ends as a null object, since no definition came back, and it
// alone clears the out-pointer. A failing name surfaces only after SetPackageVersion, the
// description's last call. A thrown int is traced as "unknown".
INSTANTIATE_TEST_SUITE_P(
    Cases, RegisterPluginFailure,
    testing::Values(
        RoadCase{"NoEffectDescriptor",
                 [](RecordingHost& h) { h.Log().AnswerNull("collection.NewDescriptor"); },
                 AAX_ERROR_NULL_OBJECT,
                 {Call("collection.NewDescriptor"), Raised(kNullObject), Caught(kNullObject)}},
        RoadCase{"NoCollection",
                 [](RecordingHost& h) { h.OfferCollection(false); },
                 AAX_ERROR_NULL_OBJECT,
                 {Raised(kNullObject), Caught(kNullObject)}},
        RoadCase{"NoPluginDefinition",
                 [](RecordingHost& h) { h.Log().Fail("collection.QueryInterface", 1); },
                 AAX_ERROR_NULL_OBJECT,
                 {Call("collection.SetPackageVersion", 0x00010000),
                  Call("collection.QueryInterface", "plugin-definition"), Raised(kNullObject),
                  Caught(kNullObject)},
                 true},
        RoadCase{"FailingName",
                 [](RecordingHost& h) { h.Log().Fail("effect.AddName", AAX_ERROR_INVALID_PARAMETER_ID); },
                 AAX_ERROR_INVALID_PARAMETER_ID,
                 {Call("collection.SetPackageVersion", 0x00010000),
                  Raised("AAX_ERROR_INVALID_PARAMETER_ID (-20001)"),
                  Caught("AAX_ERROR_INVALID_PARAMETER_ID (-20001)")}},
        RoadCase{"CombinedFailures",
                 [](RecordingHost& h) {
                   // Two different effect failures are reported as neither code: the result is
                   // -20005, traced as AAX_RESULT_UNKNOWN.
                   h.Log().Fail("effect.AddName", AAX_ERROR_INVALID_CHUNK_INDEX);
                   h.Log().Fail("effect.AddCategory", AAX_ERROR_INVALID_ARGUMENT);
                 },
                 -20005,
                 {Call("collection.SetPackageVersion", 0x00010000), Raised("AAX_RESULT_UNKNOWN (-20005)"),
                  Caught("AAX_RESULT_UNKNOWN (-20005)")}},
        RoadCase{"EveryComponentCallFails",
                 [](RecordingHost& h) {
                   // Every component method fails, yet the log ends right after AddPrivateData,
                   // the first one reached, so a component failure is raised at once.
                   for (const std::string& method : kComponentMethods)
                     h.Log().Fail(method, AAX_ERROR_INVALID_ARGUMENT);
                 },
                 AAX_ERROR_INVALID_ARGUMENT,
                 {Call("effect.AddCategory", 1), Call("effect.NewComponentDescriptor"),
                  Call("component.AddPrivateData", 6, 4, 0), Raised("AAX_ERROR_INVALID_ARGUMENT (-20013)"),
                  Caught("AAX_ERROR_INVALID_ARGUMENT (-20013)")}},
        RoadCase{"ResultErrorFromTheHost",
                 [](RecordingHost& h) {
                   // A result error thrown by the host keeps its own code as the result. It is
                   // traced by its message only, with no "throwing" line, since no checked result
                   // raised it.
                   h.Log().Throw("collection.NewDescriptor", [] {
                     throw AAX::Exception::ResultError(AAX_ERROR_INVALID_CHUNK_ID, "chunk lost");
                   });
                 },
                 AAX_ERROR_INVALID_CHUNK_ID,
                 {Call("collection.NewDescriptor"), Caught("chunk lost")}},
        RoadCase{"OtherSdkException",
                 [](RecordingHost& h) {
                   // An SDK exception without a result code maps to the unknown-exception code,
                   // and its message is still traced.
                   h.Log().Throw("collection.NewDescriptor",
                                 [] { throw AAX::Exception::Any("descriptor store gone"); });
                 },
                 AAX_ERROR_UNKNOWN_EXCEPTION,
                 {Call("collection.NewDescriptor"), Caught("descriptor store gone")}},
        RoadCase{"StandardException",
                 [](RecordingHost& h) {
                   // A standard exception is traced by its what() text.
                   h.Log().Throw("effect.AddCategory", [] { throw std::runtime_error("out of categories"); });
                 },
                 AAX_ERROR_UNKNOWN_EXCEPTION,
                 {Call("effect.AddCategory", 1), Caught("out of categories")}},
        RoadCase{"ForeignException",
                 [](RecordingHost& h) { h.Log().Throw("collection.AddEffect", [] { throw 7; }); },
                 AAX_ERROR_UNKNOWN_EXCEPTION,
                 {Call("collection.AddEffect", "com.MorrowQuill.aax.Orvel", 0),
                  TraceCall("AAXRegisterPlugin exception caught: unknown")}}),
    [](const testing::TestParamInfo<RoadCase>& test) { return test.param.name; });

// A failing effect name makes registration send three assertion failures to the host services,
// each with the same note and flag 1.
TEST_F(RegisterPlugin, AssertionReportsReachTheHostDuringRegistration) {
  host.Log().Fail("effect.AddName", AAX_ERROR_INVALID_PARAMETER_ID);
  Register();
  ASSERT_EQ(host.Services().Assertions().size(), 3u);
  for (const orvel::host::AssertionReport& report : host.Services().Assertions()) {
    EXPECT_EQ(report.note, "err == AAX_SUCCESS");
    EXPECT_EQ(report.flags, 1);
  }
}

// Three runs in a row (successful, failing and null) against a host that withholds its services.
// Nothing may be traced or asserted there, and the services are never referenced. The definition
// keeps the single reference from the first run, as neither failure reaches the definition query.
TEST_F(RegisterPlugin, AHostWithoutServicesIsToldNothing) {
  host.OfferServices(false);
  EXPECT_EQ(Register(), AAX_SUCCESS);
  host.Log().Fail("effect.AddName", AAX_ERROR_INVALID_PARAMETER_ID);
  EXPECT_EQ(Register(), AAX_ERROR_INVALID_PARAMETER_ID);
  host.Log().AnswerNull("collection.NewDescriptor");
  EXPECT_EQ(Register(), AAX_ERROR_NULL_OBJECT);
  EXPECT_TRUE(host.Log().LinesOf("services.Trace").empty());
  EXPECT_TRUE(host.Log().LinesOf("services.HandleAssertFailure").empty());
  EXPECT_EQ(host.Services().References(), 0);
  EXPECT_EQ(host.Collection().Definition().References(), 1);
}

TEST(RegisterPluginArguments, ANullHostOrOutPointerIsANullObject) {
  IACFUnknown* definition = kUnwritten;
  // A null host fails before anything is written, so the out-pointer keeps its marked value.
  EXPECT_EQ(AAXRegisterPlugin(nullptr, &definition, &RegisterEffectDescription), AAX_ERROR_NULL_OBJECT);
  EXPECT_EQ(definition, kUnwritten);

  RecordingHost host;
  // With a host but a null out-pointer, the failure is still traced through the host's services,
  // and no reference on the collection or its definition is left.
  EXPECT_EQ(AAXRegisterPlugin(&host, nullptr, &RegisterEffectDescription), AAX_ERROR_NULL_OBJECT);
  EXPECT_EQ(host.Log().LinesOf("services.Trace").back(), Caught(kNullObject));
  EXPECT_EQ(host.Collection().Definition().References(), 0);
  EXPECT_EQ(host.Collection().References(), 0);
}

} // namespace
