/*
 * Tests AAX_CParameterManager. Parameters are kept in the order they are added and are found by
 * exact identifier. Each added parameter registers with the automation delegate given to
 * Initialize. Null pointers and taken identifiers are refused without registering anything.
 * Uninitialize deletes all parameters, unregisters them in order and drops the delegate.
 */
#include <memory>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/aax/AAX_CBinaryDisplayDelegate.h"
#include "platform/aax/AAX_CBinaryTaperDelegate.h"
#include "platform/aax/AAX_CParameter.h"
#include "platform/aax/AAX_CParameterManager.h"
#include "tools/orvel-host/host-side/InstanceServices.h"

namespace {

using orvel::host::Call;
using orvel::host::InstanceServices;
using testing::ElementsAre;

// Builds an automatable on/off parameter with default false, labelled "off" and "on"; it serves
// only to fill the manager.
std::unique_ptr<AAX_CParameter<bool>> MakeSwitch(const char* id, const char* name) {
  return std::make_unique<AAX_CParameter<bool>>(id, name, false, AAX_CBinaryTaperDelegate<bool>(),
                                                AAX_CBinaryDisplayDelegate<bool>("off", "on"), true);
}

class ParameterManager : public testing::Test {
protected:
  InstanceServices mHost;
  AAX_CParameterManager mManager;
};

TEST_F(ParameterManager, KeepsTheOrderOfAddingAndFindsByIdentifier) {
  mManager.Initialize(&mHost.Automation());
  // The empty identifier is an ordinary key here: it is stored, registered and found like any
  // other.
  AAX_CParameter<bool>* const bypass = mManager.AddParameter(MakeSwitch("", "Master Bypass"));
  ASSERT_NE(bypass, nullptr);
  mManager.AddParameter(MakeSwitch("1", "One"));
  mManager.AddParameter(MakeSwitch("10", "Ten"));

  ASSERT_EQ(mManager.NumParameters(), 3);
  EXPECT_EQ(mManager.GetParameter(0), bypass);
  EXPECT_STREQ(mManager.GetParameter(1)->Name(), "One");
  EXPECT_STREQ(mManager.GetParameter(2)->Name(), "Ten");
  // An index outside 0..NumParameters()-1, including a negative one, gives nullptr.
  EXPECT_EQ(mManager.GetParameter(3), nullptr);
  EXPECT_EQ(mManager.GetParameter(-1), nullptr);

  EXPECT_EQ(mManager.GetParameterByID(""), bypass);
  EXPECT_STREQ(mManager.GetParameterByID("10")->Name(), "Ten");
  // Identifiers are compared whole. "1 " with a trailing space and "11" match neither "1" nor
  // "10", and a null identifier gives nullptr.
  EXPECT_EQ(mManager.GetParameterByID("1 "), nullptr);
  EXPECT_EQ(mManager.GetParameterByID("11"), nullptr);
  EXPECT_EQ(mManager.GetParameterByID(nullptr), nullptr);

  EXPECT_THAT(mHost.Log().Lines(),
              ElementsAre(Call("automation.RegisterParameter", ""), Call("automation.RegisterParameter", "1"),
                          Call("automation.RegisterParameter", "10")));
}

TEST_F(ParameterManager, IgnoresMissingParametersAndTakenIdentifiers) {
  mManager.Initialize(&mHost.Automation());
  mManager.AddParameter(MakeSwitch("1", "First"));
  EXPECT_EQ(mManager.AddParameter(std::unique_ptr<AAX_CParameter<bool>>()), nullptr);
  // A second parameter with identifier "1" is refused, and the first keeps its place and its name.
  EXPECT_EQ(mManager.AddParameter(MakeSwitch("1", "Second")), nullptr);

  ASSERT_EQ(mManager.NumParameters(), 1);
  EXPECT_STREQ(mManager.GetParameterByID("1")->Name(), "First");
  // The ignored parameter never announced itself.
  EXPECT_THAT(mHost.Log().Lines(), ElementsAre(Call("automation.RegisterParameter", "1")));
}

TEST_F(ParameterManager, UninitializeDeletesEveryParameterAndForgetsTheDelegate) {
  mManager.Initialize(&mHost.Automation());
  mManager.AddParameter(MakeSwitch("", "Master Bypass"));
  mManager.AddParameter(MakeSwitch("1", "One"));
  // Clearing the log here leaves only the calls made by Uninitialize.
  mHost.Log().Clear();

  mManager.Uninitialize();
  EXPECT_EQ(mManager.NumParameters(), 0);
  EXPECT_EQ(mManager.GetParameterByID("1"), nullptr);
  EXPECT_THAT(mHost.Log().Lines(), ElementsAre(Call("automation.UnregisterParameter", ""),
                                               Call("automation.UnregisterParameter", "1")));

  mHost.Log().Clear();
  // After Uninitialize the manager has no delegate, so the new parameter is kept but registers
  // with no one.
  mManager.AddParameter(MakeSwitch("1", "Again"));
  EXPECT_EQ(mManager.NumParameters(), 1);
  EXPECT_THAT(mHost.Log().Lines(), testing::IsEmpty());
}

} // namespace
