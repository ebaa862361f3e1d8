/*
 * Test plug-in built on AAX_CEffectParameters. Its constructor prepares the two IParam shapes.
 * SetUpHostParameters records which host services were present and adds the parameters.
 * OnHostParamUpdate logs each update under a mutex before handing it to the base class. A test
 * sets mSetUpResult and mWithMasterBypassID before set-up runs, and reads the recording fields
 * afterwards.
 */
#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "platform/aax/AAX_CBinaryDisplayDelegate.h"
#include "platform/aax/AAX_CBinaryTaperDelegate.h"
#include "platform/aax/AAX_CEffectParameters.h"
#include "platform/aax/AAX_CLinearTaperDelegate.h"
#include "platform/aax/AAX_CNumberDisplayDelegate.h"
#include "platform/aax/AAX_CParameter.h"
#include "platform/aax/AAX_CUnitDisplayDelegateDecorator.h"
#include "platform/iplug/AAX_CIPlugTaperDelegate.h"
#include "platform/iplug/IParam.h"

namespace orvel_test {

// A plug-in with four host parameters: the master bypass (""), "Low Boost" ("1", power curve),
// "Output" ("6", dB) and "Bypass" ("10", 0 or 1). It records what its set-up saw and every
// update that reaches its OnHostParamUpdate.
class TestEffect : public AAX_CEffectParameters {
public:
  // SetUpHostParameters builds the tapers for "1" and "6" from these members, so they are
  // initialised here first.
  TestEffect() {
    mLowBoost.InitDouble("Low Boost", 0.0, 0.0, 10.0, 0.1, "", 0, "", iplug::IParam::ShapePowCurve(1.5));
    mOutput.InitDouble("Output", 0.0, -12.0, 12.0, 0.1, "dB");
  }

  AAX_Result OnHostParamUpdate(AAX_CParamID id, double normalized, AAX_EUpdateSource source) override {
    {
      // Updates can arrive from several threads, as in the thread test, so the vector is only
      // touched under the lock. A null id is stored as "(null)", because std::string cannot be
      // built from a null pointer.
      const std::lock_guard<std::mutex> hold(mUpdatesLock);
      mUpdates.emplace_back(id ? id : "(null)", normalized);
    }
    // The update is recorded before it is forwarded, so it appears in the log even when the base
    // class rejects it.
    return AAX_CEffectParameters::OnHostParamUpdate(id, normalized, source);
  }

  using AAX_CEffectParameters::PacketDispatcher;

  // Returns a copy taken under the lock, so a caller can read it while updates are still arriving.
  std::vector<std::pair<std::string, double>> Updates() const {
    const std::lock_guard<std::mutex> hold(mUpdatesLock);
    return mUpdates;
  }

  // What SetUpHostParameters answers, and whether it adds a parameter "MasterBypassID".
  AAX_Result mSetUpResult = AAX_SUCCESS;
  bool mWithMasterBypassID = false;
  // What the set-up saw.
  int mSetUps = 0;
  bool mSawController = false;
  bool mSawAutomation = false;
  bool mSawTransport = false;
  // Points at the master bypass that AddParameter returned; the manager owns that parameter, and
  // Uninitialize deletes it.
  AAX_CParameter<bool>* mMasterBypass = nullptr;

protected:
  AAX_Result SetUpHostParameters() override {
    ++mSetUps;
    // These flags show whether controller, automation delegate and transport were already
    // available when set-up ran.
    mSawController = Controller() != nullptr;
    mSawAutomation = AutomationDelegate() != nullptr;
    mSawTransport = Transport() != nullptr;

    mMasterBypass = Parameters().AddParameter(
        std::make_unique<AAX_CParameter<bool>>("", "Master Bypass", false, AAX_CBinaryTaperDelegate<bool>(),
                                               AAX_CBinaryDisplayDelegate<bool>("bypass", "on"), true));
    Parameters().AddParameter(std::make_unique<AAX_CParameter<double>>(
        "1", "Low Boost", 0.0, iplug::AAX_CIPlugTaperDelegate<double>(mLowBoost),
        AAX_CUnitDisplayDelegateDecorator<double>(AAX_CNumberDisplayDelegate<double, 2, 0>(), ""), true));
    Parameters().AddParameter(std::make_unique<AAX_CParameter<double>>(
        "6", "Output", 0.0, iplug::AAX_CIPlugTaperDelegate<double>(mOutput),
        AAX_CUnitDisplayDelegateDecorator<double>(AAX_CNumberDisplayDelegate<double, 2, 0>(), "dB"), true));
    auto bypass = std::make_unique<AAX_CParameter<int>>(
        "10", "Bypass", 1, AAX_CLinearTaperDelegate<int, 1>(0, 1),
        AAX_CUnitDisplayDelegateDecorator<int>(AAX_CNumberDisplayDelegate<int, 0, 0>(), ""), false);
    // "10" is the only parameter added as not automatable. It is discrete with two steps and
    // defaults to 1 of 0..1.
    bypass->SetType(AAX_eParameterType_Discrete);
    bypass->SetNumberOfSteps(2);
    Parameters().AddParameter(std::move(bypass));
    // Adds a second bool bypass beside the master bypass "", only when the test asks for it.
    if (mWithMasterBypassID)
      Parameters().AddParameter(std::make_unique<AAX_CParameter<bool>>(
          "MasterBypassID", "Other Bypass", false, AAX_CBinaryTaperDelegate<bool>(),
          AAX_CBinaryDisplayDelegate<bool>("bypass", "on"), true));
    // The parameters are added whatever the result, so a test that makes set-up fail still leaves
    // them in the manager.
    return mSetUpResult;
  }

private:
  iplug::IParam mLowBoost;
  iplug::IParam mOutput;
  // Mutable so that the const Updates() can lock it.
  mutable std::mutex mUpdatesLock;
  std::vector<std::pair<std::string, double>> mUpdates;
};

} // namespace orvel_test
