#include <memory>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/FakeHost.h"
#include "platform/aax/AAX_CBinaryDisplayDelegate.h"
#include "platform/aax/AAX_CBinaryTaperDelegate.h"
#include "platform/aax/AAX_CParameter.h"
#include "platform/aax/AAX_CParameterManager.h"

namespace {

using orvel_test::FakeHost;
using orvel_test::HostCall;
using testing::ElementsAre;

std::unique_ptr<AAX_CParameter<bool>> MakeSwitch(const char* id, const char* name) {
  return std::make_unique<AAX_CParameter<bool>>(id, name, false, AAX_CBinaryTaperDelegate<bool>(),
                                                AAX_CBinaryDisplayDelegate<bool>("off", "on"), true);
}

class ParameterManager : public testing::Test {
protected:
  FakeHost mHost;
  AAX_CParameterManager mManager;
};

TEST_F(ParameterManager, KeepsTheOrderOfAddingAndFindsByIdentifier) {
  mManager.Initialize(&mHost);
  AAX_CParameter<bool>* const bypass = mManager.AddParameter(MakeSwitch("", "Master Bypass"));
  ASSERT_NE(bypass, nullptr);
  mManager.AddParameter(MakeSwitch("1", "One"));
  mManager.AddParameter(MakeSwitch("10", "Ten"));

  ASSERT_EQ(mManager.NumParameters(), 3);
  EXPECT_EQ(mManager.GetParameter(0), bypass);
  EXPECT_STREQ(mManager.GetParameter(1)->Name(), "One");
  EXPECT_STREQ(mManager.GetParameter(2)->Name(), "Ten");
  EXPECT_EQ(mManager.GetParameter(3), nullptr);
  EXPECT_EQ(mManager.GetParameter(-1), nullptr);

  EXPECT_EQ(mManager.GetParameterByID(""), bypass);
  EXPECT_STREQ(mManager.GetParameterByID("10")->Name(), "Ten");
  EXPECT_EQ(mManager.GetParameterByID("1 "), nullptr);
  EXPECT_EQ(mManager.GetParameterByID("11"), nullptr);
  EXPECT_EQ(mManager.GetParameterByID(nullptr), nullptr);

  EXPECT_THAT(mHost.Calls(), ElementsAre(HostCall{"Register", "", 0.0}, HostCall{"Register", "1", 0.0},
                                         HostCall{"Register", "10", 0.0}));
}

TEST_F(ParameterManager, IgnoresMissingParametersAndTakenIdentifiers) {
  mManager.Initialize(&mHost);
  mManager.AddParameter(MakeSwitch("1", "First"));
  EXPECT_EQ(mManager.AddParameter(std::unique_ptr<AAX_CParameter<bool>>()), nullptr);
  EXPECT_EQ(mManager.AddParameter(MakeSwitch("1", "Second")), nullptr);

  ASSERT_EQ(mManager.NumParameters(), 1);
  EXPECT_STREQ(mManager.GetParameterByID("1")->Name(), "First");
  // The ignored parameter never announced itself.
  EXPECT_THAT(mHost.Calls(), ElementsAre(HostCall{"Register", "1", 0.0}));
}

TEST_F(ParameterManager, UninitializeDeletesEveryParameterAndForgetsTheDelegate) {
  mManager.Initialize(&mHost);
  mManager.AddParameter(MakeSwitch("", "Master Bypass"));
  mManager.AddParameter(MakeSwitch("1", "One"));
  mHost.ClearCalls();

  mManager.Uninitialize();
  EXPECT_EQ(mManager.NumParameters(), 0);
  EXPECT_EQ(mManager.GetParameterByID("1"), nullptr);
  EXPECT_THAT(mHost.Calls(), ElementsAre(HostCall{"Unregister", "", 0.0}, HostCall{"Unregister", "1", 0.0}));

  mHost.ClearCalls();
  mManager.AddParameter(MakeSwitch("1", "Again"));
  EXPECT_EQ(mManager.NumParameters(), 1);
  EXPECT_THAT(mHost.Calls(), testing::IsEmpty());
}

} // namespace
