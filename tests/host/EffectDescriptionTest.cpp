/*
 * Tests the plug-in's whole effect registration against a recording collection. It checks the
 * order of name, category, component, procedure and package calls, and how failing results build
 * up. RegisterEffectDescription is called with the collection, a newline-separated list of names
 * and a channel I/O string. The log it leaves is compared whole, or reduced by Outline so that
 * each component shows only as its AddComponent line. Checked calls that fail still let
 * description go on, but they set the returned result, raise assertion reports and keep the effect
 * from being added to the collection.
 */
#include "host/EffectDescription.h"

#include <algorithm>
#include <ostream>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "ExpectedCalls.h"
#include "platform/aax/AAX_HostServices.h"

namespace {

// Log line each failed checkpoint leaves: note "err == AAX_SUCCESS" with flags 1.
const std::string kReport = Call("services.HandleAssertFailure", "err == AAX_SUCCESS", 1);

// The description run against a recording collection, with the host's services installed.
class EffectDescription : public testing::Test {
protected:
  AAX_Result Describe(const char* names = "Orvel", const char* channelIO = "1-1 2-2") {
    return RegisterEffectDescription(&host.Collection(), names, channelIO);
  }
  // The log without the component declarations, each of which is left as its AddComponent call.
  std::vector<std::string> Outline() const {
    std::vector<std::string> outline;
    bool inComponent = false;
    for (const std::string& call : host.Log().Lines()) {
      if (call == Call("effect.NewComponentDescriptor"))
        inComponent = true;
      if (!inComponent)
        outline.push_back(call);
      if (call.rfind("effect.AddComponent(", 0) == 0) {
        inComponent = false;
        outline.push_back(call);
      }
    }
    return outline;
  }

  RecordingHost host;
  const AAX_CHostServices::Scope services{&host};
};

TEST_F(EffectDescription, ThePublicEntryDescribesOrvel) {
  // With no names or channel string given, the entry point must log the full Orvel description and
  // raise no assertion.
  EXPECT_EQ(RegisterEffectDescription(&host.Collection()), AAX_SUCCESS);
  EXPECT_EQ(host.Log().Lines(), OrvelDescriptionCalls());
  EXPECT_TRUE(host.Services().Assertions().empty());
}

TEST_F(EffectDescription, WithoutAnEffectDescriptorNothingIsDeclared) {
  // A null effect descriptor ends registration at once, so the log holds only that one request.
  host.Log().AnswerNull("collection.NewDescriptor");
  EXPECT_EQ(Describe(), AAX_ERROR_NULL_OBJECT);
  EXPECT_EQ(host.Log().Lines(), std::vector<std::string>{Call("collection.NewDescriptor")});
}

TEST(EffectDescriptionWithoutCollection, AnswersNullObject) {
  // A null collection is refused before any host call is made.
  EXPECT_EQ(RegisterEffectDescription(nullptr), AAX_ERROR_NULL_OBJECT);
}

// text is the names argument, and names lists the names it should yield, in order.
struct NamesCase {
  const char* text;
  std::vector<std::string> names;
};

// Quotes the text and shows a null pointer as null, since the text can be nullptr.
void PrintTo(const NamesCase& c, std::ostream* os) {
  *os << '"' << (c.text ? c.text : "null") << '"';
}

class EffectNames : public EffectDescription, public testing::WithParamInterface<NamesCase> {};

TEST_P(EffectNames, EachLineUpToTheFirstEmptyOneIsANameAndAPackageName) {
  // Element 0 of the outline is collection.NewDescriptor, so the name calls are compared from
  // element 1. Each name is declared as an effect name and then as a package name, and the
  // category follows. ASSERT_GT makes sure the components come after.
  Describe(GetParam().text);
  std::vector<std::string> expected;
  for (const std::string& name : GetParam().names) {
    expected.push_back(Call("effect.AddName", name));
    expected.push_back(Call("collection.AddPackageName", name));
  }
  expected.push_back(Call("effect.AddCategory", 1));
  const std::vector<std::string> outline = Outline();
  ASSERT_GT(outline.size(), expected.size());
  EXPECT_EQ(
      std::vector<std::string>(outline.begin() + 1, outline.begin() + 1 + static_cast<long>(expected.size())),
      expected);
}

// Reading stops at the first empty line. So a leading newline, an empty string or a null pointer
// yields no names, and a trailing newline adds none.
INSTANTIATE_TEST_SUITE_P(Texts, EffectNames,
                         testing::Values(NamesCase{"Orvel", {"Orvel"}},
                                         NamesCase{"Orvel\nOrvel EQ", {"Orvel", "Orvel EQ"}},
                                         NamesCase{"Orvel\n\nOrvel EQ", {"Orvel"}}, NamesCase{"\nOrvel", {}},
                                         NamesCase{"Orvel\n", {"Orvel"}}, NamesCase{"", {}},
                                         NamesCase{nullptr, {}}));

TEST_F(EffectDescription, AFailingNameStillDeclaresEverythingButTheEffect) {
  // One failed name makes a report follow each AddComponent and the create-gui procedure, and
  // leaves out collection.AddEffect. The manufacturer name and the package version are still set.
  host.Log().Fail("effect.AddName", AAX_ERROR_INVALID_PARAMETER_ID);
  EXPECT_EQ(Describe(), AAX_ERROR_INVALID_PARAMETER_ID);
  EXPECT_EQ(Outline(),
            (std::vector<std::string>{
                Call("collection.NewDescriptor"), Call("effect.AddName", "Orvel"),
                Call("collection.AddPackageName", "Orvel"), Call("effect.AddCategory", 1),
                Call("effect.AddComponent", 0), kReport, Call("effect.AddComponent", 1), kReport,
                Call("effect.AddProcPtr", "create-parameters", 0), Call("effect.AddProcPtr", "create-gui", 1),
                kReport, Call("collection.SetManufacturerName", "Morrow Quill"),
                Call("collection.SetPackageVersion", 0x00010000)}));
  for (const orvel::host::AssertionReport& report : host.Services().Assertions()) {
    EXPECT_NE(report.file.find("EffectDescription.cpp"), std::string::npos) << report.file;
    EXPECT_GT(report.line, 0);
    EXPECT_EQ(report.flags, 1);
  }
}

// failures pairs a method with the code it returns. reports counts the assertion reports expected,
// and effectAdded says whether collection.AddEffect must appear.
struct AccumulationCase {
  std::vector<std::pair<std::string, AAX_Result>> failures;
  AAX_Result result;
  size_t reports;
  bool effectAdded;
};

void PrintTo(const AccumulationCase& c, std::ostream* os) {
  *os << c.result;
}

class EffectResult : public EffectDescription, public testing::WithParamInterface<AccumulationCase> {};

// Whatever fails, both components and both procedures are declared and the package version is set
// last.
TEST_P(EffectResult, AccumulatesTheCheckedCallsAndIgnoresTheOthers) {
  const AccumulationCase& c = GetParam();
  for (const auto& [call, code] : c.failures)
    host.Log().Fail(call, code);
  EXPECT_EQ(Describe(), c.result);
  EXPECT_EQ(host.Log().LinesOf("services.HandleAssertFailure").size(), c.reports);
  EXPECT_EQ(host.Log().LinesOf("effect.AddComponent").size(), 2u);
  EXPECT_EQ(host.Log().LinesOf("effect.AddProcPtr").size(), 2u);
  EXPECT_EQ(host.Log().LinesOf("collection.AddEffect").size(), c.effectAdded ? 1u : 0u);
  EXPECT_EQ(host.Log().Lines().back(), Call("collection.SetPackageVersion", 0x00010000));
}

INSTANTIATE_TEST_SUITE_P(
    Failures, EffectResult,
    testing::Values(
        AccumulationCase{{{"effect.AddCategory", AAX_ERROR_NULL_OBJECT}}, AAX_ERROR_NULL_OBJECT, 3, false},
        // Neither code alone: -20006 | -20013 is -20005.
        AccumulationCase{{{"effect.AddName", AAX_ERROR_INVALID_CHUNK_INDEX},
                          {"effect.AddCategory", AAX_ERROR_INVALID_ARGUMENT}},
                         -20005,
                         3,
                         false},
        AccumulationCase{
            {{"effect.AddProcPtr", AAX_ERROR_INVALID_ARGUMENT}}, AAX_ERROR_INVALID_ARGUMENT, 1, false},
        AccumulationCase{
            {{"collection.AddEffect", AAX_ERROR_INVALID_ARGUMENT}}, AAX_ERROR_INVALID_ARGUMENT, 1, true},
        AccumulationCase{{{"collection.AddPackageName", -1},
                          {"collection.SetManufacturerName", -1},
                          {"collection.SetPackageVersion", -1}},
                         AAX_SUCCESS,
                         0,
                         true}));

TEST_F(EffectDescription, WithASideChainBusOnlyConfigurationsWithOneInputBusAreDescribed) {
  // "1.1-1" has two input buses once its side chain is counted, so it is skipped. "2-2" becomes
  // component 0 and takes IEF1/IEA1 even though it was parsed second, and "1-2" takes IEF2/IEA2.
  // Since some configuration has a side chain, both components declare a side-chain input and
  // property 116.
  EXPECT_EQ(Describe("Orvel", "1.1-1 2-2 1-2"), AAX_SUCCESS);
  EXPECT_EQ(host.Log().LinesOf("effect.AddComponent"),
            (std::vector<std::string>{Call("effect.AddComponent", 0), Call("effect.AddComponent", 1)}));
  EXPECT_EQ(host.Log().LinesOf("component.AddSideChainIn"),
            (std::vector<std::string>(2, Call("component.AddSideChainIn", 26))));
  // The type codes follow the described configurations, not the parsed ones.
  std::vector<std::string> expected;
  for (const auto& [input, output, type, second] :
       {std::tuple{0x00010002, 0x00010002, AAX_FourCC("IEF1"), AAX_FourCC("IEA1")},
        std::tuple{0x00000001, 0x00010002, AAX_FourCC("IEF2"), AAX_FourCC("IEA2")}}) {
    for (const std::string& call :
         {Call("map.AddProperty", 116, 1), Call("map.AddProperty", 56, 0), Call("map.AddProperty", 51, input),
          Call("map.AddProperty", 52, output), Call("map.AddProperty", 60, 1),
          Call("map.AddProperty", 300, 1), Call("map.AddProperty", 306, 1),
          Call("map.AddProperty", 11, AAX_FourCC("Mrwq")), Call("map.AddProperty", 12, AAX_FourCC("ORV1")),
          Call("map.AddProperty", 13, type), Call("map.AddProperty", 14, second)})
      expected.push_back(call);
  }
  EXPECT_EQ(host.Log().LinesOf("map.AddProperty"), expected);
}

TEST_F(EffectDescription, MoreConfigurationsThanTypeCodesAreRefused) {
  // A third configuration runs past the two type-code pairs, and their at() lookup throws
  // std::out_of_range. By then two components have been added, and the effect is never added.
  EXPECT_THROW(Describe("Orvel", "1-1 2-2 4-4"), std::out_of_range);
  EXPECT_EQ(host.Log().LinesOf("effect.AddComponent").size(), 2u);
  EXPECT_TRUE(host.Log().LinesOf("collection.AddEffect").empty());
}

} // namespace
