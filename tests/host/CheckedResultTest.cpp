/*
 * Checks AAX_CheckedResult, which throws ResultError when assigned any code but AAX_SUCCESS and
 * traces the throw at critical priority through the installed host services. AAX_CHostServices is
 * set either by a Scope, which restores the services that were in place before it, or by Install
 * and Uninstall. A RecordingHost logs each services call as a line for the tests to compare. The
 * last test checks the text AAX_ResultText gives for the SDK's codes and for unknown ones.
 */
#include "platform/aax/AAX_CheckedResult.h"

#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "ExpectedCalls.h"

#include "platform/aax/AAX_Exception.h"
#include "platform/aax/AAX_HostServices.h"
#include "platform/aax/AAX_ResultNames.h"

namespace {

TEST(CheckedResult, AcceptsSuccessOnly) {
  RecordingHost host;
  // While the scope lives, traces go to this host's log.
  const AAX_CHostServices::Scope services(&host);
  AAX_CheckedResult result;
  EXPECT_NO_THROW(result = AAX_SUCCESS);
  EXPECT_EQ(AAX_Result{result}, AAX_SUCCESS);
  try {
    result = AAX_ERROR_NULL_OBJECT;
    FAIL() << "no exception";
  } catch (const AAX::Exception::ResultError& error) {
    EXPECT_EQ(error.Result(), AAX_ERROR_NULL_OBJECT);
    // The message pairs the code's name with its number.
    EXPECT_EQ(error.What(), "AAX_ERROR_NULL_OBJECT (-20004)");
  }
  // A positive code is not success either, and the trace names it AAX_RESULT_UNKNOWN.
  EXPECT_THROW(result = 1, AAX::Exception::ResultError);
  EXPECT_EQ(host.Log().Lines(),
            (std::vector<std::string>{Call("services.Trace", kAAX_Trace_Priority_Critical,
                                           "AAX_CheckedResult - throwing AAX_ERROR_NULL_OBJECT (-20004)"),
                                      Call("services.Trace", kAAX_Trace_Priority_Critical,
                                           "AAX_CheckedResult - throwing AAX_RESULT_UNKNOWN (1)")}));
}

TEST(CheckedResult, RaisesWithoutServicesToo) {
  AAX_CheckedResult result;
  // With no services installed nothing can be traced, but the throw still happens.
  EXPECT_THROW(result = AAX_ERROR_INVALID_ARGUMENT, AAX::Exception::ResultError);
}

TEST(HostServices, AScopeRestoresTheServicesBeforeIt) {
  RecordingHost outer;
  RecordingHost inner;
  // The inner host offers no services, so its scope must leave the outer ones in place.
  inner.OfferServices(false);
  const AAX_CHostServices::Scope outerServices(&outer);
  {
    const AAX_CHostServices::Scope innerServices(&inner);
    AAX_CHostServices::Trace(1, "while the inner host registers");
  }
  {
    RecordingHost nested;
    const AAX_CHostServices::Scope nestedServices(&nested);
    // Trace formats its arguments printf-style, so "%d" with 3 logs "to the nested host 3".
    AAX_CHostServices::Trace(2, "to the nested host %d", 3);
    EXPECT_EQ(nested.Log().Lines(),
              std::vector<std::string>{Call("services.Trace", 2, "to the nested host 3")});
    // The scope holds one reference to the nested host's services while it lives.
    EXPECT_EQ(nested.Services().References(), 1);
  }
  // After both inner scopes have ended, the assert failure reaches the outer host.
  AAX_CHostServices::HandleAssertFailure("file.cpp", 12, "x > 0");
  // The inner host offered none, so its scope left the outer services in place.
  EXPECT_EQ(outer.Log().Lines(),
            (std::vector<std::string>{Call("services.Trace", 1, "while the inner host registers"),
                                      Call("services.HandleAssertFailure", "x > 0", 1)}));
}

// The module's services are called without the module's lock: a host may trace again, or shut the
// services down, from inside a trace.
TEST(HostServices, AHostMayCallBackFromInsideATrace) {
  RecordingHost host;
  AAX_CHostServices::Install(&host);
  bool nested = false;
  host.Log().Throw("services.Trace", [&] {
    // std::exchange returns the old value and sets it to true, so only the outermost trace runs
    // the rest of this hook; the trace made from inside returns at once instead of recursing.
    if (std::exchange(nested, true))
      return;
    AAX_CHostServices::Trace(2, "from inside");
    // Uninstalling inside the trace releases the services, so the later trace reaches no one and
    // is not logged.
    AAX_CHostServices::Uninstall(&host);
  });
  AAX_CHostServices::Trace(1, "outside");
  AAX_CHostServices::Trace(3, "after the shutdown");
  EXPECT_EQ(host.Log().Lines(), (std::vector<std::string>{Call("services.Trace", 1, "outside"),
                                                          Call("services.Trace", 2, "from inside")}));
  // No reference is left once Uninstall has run inside the trace.
  EXPECT_EQ(host.Services().References(), 0);
}

TEST(ResultNames, NameTheSdksCodes) {
  // 0x80000000 read as a signed 32-bit code is -2147483648.
  const std::pair<AAX_Result, const char*> names[] = {
      {AAX_SUCCESS, "AAX_SUCCESS (0)"},
      {AAX_ERROR_INVALID_PARAMETER_ID, "AAX_ERROR_INVALID_PARAMETER_ID (-20001)"},
      {AAX_ERROR_INVALID_STRING_CONVERSION, "AAX_ERROR_INVALID_STRING_CONVERSION (-20002)"},
      {AAX_ERROR_NULL_OBJECT, "AAX_ERROR_NULL_OBJECT (-20004)"},
      {AAX_ERROR_INVALID_CHUNK_INDEX, "AAX_ERROR_INVALID_CHUNK_INDEX (-20006)"},
      {AAX_ERROR_INVALID_CHUNK_ID, "AAX_ERROR_INVALID_CHUNK_ID (-20007)"},
      {AAX_ERROR_INVALID_ARGUMENT, "AAX_ERROR_INVALID_ARGUMENT (-20013)"},
      {AAX_ERROR_UNIMPLEMENTED, "AAX_ERROR_UNIMPLEMENTED (-20021)"},
      {AAX_ERROR_UNKNOWN_EXCEPTION, "AAX_ERROR_UNKNOWN_EXCEPTION (-20042)"},
      {-20003, "AAX_RESULT_UNKNOWN (-20003)"},
      {static_cast<AAX_Result>(0x80000000u), "AAX_RESULT_UNKNOWN (-2147483648)"}};
  for (const auto& [code, text] : names)
    EXPECT_EQ(AAX_ResultText(code), text);
  // AAX_ResultName gives null for an unknown code, while AAX_ResultText still names it, as
  // AAX_RESULT_UNKNOWN with the number.
  EXPECT_EQ(AAX_ResultName(-20003), nullptr);
}

} // namespace
