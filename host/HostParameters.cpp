/*
 * Builds Orvel's host parameters when the host initialises it. The master bypass comes first, as a
 * two-state parameter with the empty identifier. Then each plug-in parameter gets a host parameter
 * whose identifier is its index plus one in decimal, shaped by MakeHostParameter from the
 * parameter's kind. Next the identifier list is published, and the sample rate is taken from the
 * controller when it gives a usable one. The stream is reset last.
 */
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/aax/AAX_CBinaryDisplayDelegate.h"
#include "platform/aax/AAX_CBinaryTaperDelegate.h"
#include "platform/aax/AAX_CLinearTaperDelegate.h"
#include "platform/aax/AAX_CNumberDisplayDelegate.h"
#include "platform/aax/AAX_CParameter.h"
#include "platform/aax/AAX_CStringDisplayDelegate.h"
#include "platform/aax/AAX_CUnitDisplayDelegateDecorator.h"
#include "platform/aax/AAX_IController.h"
#include "platform/iplug/AAX_CIPlugTaperDelegate.h"
#include "plugin/Orvel.h"

namespace {

constexpr int32_t kContinuousSteps = 128;

// Truncates toward zero, so 2.9 gives 2 and -1.5 gives -1; it serves for int, bool and enum
// defaults, bounds and values.
int Truncated(double value) {
  return static_cast<int>(value);
}

// The host parameter that stands for one plug-in parameter, by the parameter's kind; null for a
// kind the host interface has no form for.
std::unique_ptr<AAX_IParameter> MakeHostParameter(const iplug::IParam& param, const char* id,
                                                  bool automatable) {
  using iplug::IParam;
  switch (param.Type()) {
  case IParam::kTypeDouble: {
    auto host = std::make_unique<AAX_CParameter<double>>(
        id, param.GetName(), param.GetDefault(), iplug::AAX_CIPlugTaperDelegate<double>(param),
        AAX_CUnitDisplayDelegateDecorator<double>(AAX_CNumberDisplayDelegate<double, 2, 0>(),
                                                  param.GetLabel()),
        automatable);
    // Doubles are offered to the host in 128 steps, and int parameters below get the same count
    // whatever their range.
    host->SetNumberOfSteps(kContinuousSteps);
    host->SetType(AAX_eParameterType_Continuous);
    return host;
  }
  case IParam::kTypeInt: {
    auto host = std::make_unique<AAX_CParameter<int>>(
        id, param.GetName(), Truncated(param.GetDefault()),
        AAX_CLinearTaperDelegate<int, 1>(Truncated(param.GetMin()), Truncated(param.GetMax())),
        AAX_CUnitDisplayDelegateDecorator<int>(AAX_CNumberDisplayDelegate<int, 0, 0>(), param.GetLabel()),
        automatable);
    host->SetNumberOfSteps(kContinuousSteps);
    host->SetType(AAX_eParameterType_Continuous);
    return host;
  }
  case IParam::kTypeBool:
  case IParam::kTypeEnum: {
    // Each display text is paired with its value truncated to int: an enum whose texts sit at 0, 1
    // and 2 gets entries 0, 1 and 2 with those texts. The step count is the number of texts.
    std::vector<AAX_CStringDisplayDelegate<int>::Entry> texts;
    for (int i = 0; i < param.NDisplayTexts(); ++i) {
      double value = 0.0;
      const char* text = param.GetDisplayTextAtIdx(i, &value);
      texts.emplace_back(Truncated(value), text);
    }
    auto host = std::make_unique<AAX_CParameter<int>>(
        id, param.GetName(), Truncated(param.GetDefault()),
        AAX_CLinearTaperDelegate<int, 1>(Truncated(param.GetMin()), Truncated(param.GetMax())),
        AAX_CStringDisplayDelegate<int>(texts), automatable);
    host->SetNumberOfSteps(param.NDisplayTexts());
    host->SetType(AAX_eParameterType_Discrete);
    return host;
  }
  case IParam::kTypeNone:
    break;
  }
  return nullptr;
}

} // namespace

AAX_Result Orvel::SetUpHostParameters() {
  // Names a host when none has been identified, before any parameter is built.
  if (!HostIdentified())
    SetHost("ProTools", 0);

  // Asked before any host parameter exists, so the master bypass gets the empty identifier.
  AAX_CString bypassID;
  GetMasterBypassParameter(&bypassID);
  auto bypass = std::make_unique<AAX_CParameter<bool>>(
      bypassID.Get(), "Master Bypass", false, AAX_CBinaryTaperDelegate<bool>(),
      AAX_CBinaryDisplayDelegate<bool>("bypass", "on"), true);
  bypass->SetNumberOfSteps(2);
  bypass->SetType(AAX_eParameterType_Discrete);
  // The release store makes the finished bypass parameter visible to any thread that reads
  // mMasterBypass with acquire order.
  mMasterBypass.store(Parameters().AddParameter(std::move(bypass)), std::memory_order_release);

  std::vector<std::string> ids;
  for (int index = 0; index < NParams(); ++index) {
    char id[32];
    std::snprintf(id, sizeof id, "%i", index + 1);
    // The identifier is recorded before the kind is checked, so ids[index] is index + 1 even when
    // a kind has no host form and no host parameter is added.
    ids.emplace_back(id);
    const iplug::IParam& param = *GetParam(index);
    if (auto host = MakeHostParameter(param, id, param.CanAutomate()))
      Parameters().AddParameter(std::move(host));
  }
  PublishParamIDs(std::move(ids));

  // A host that cannot say keeps the rate the processor already has.
  float sampleRate = 0.0f;
  if (AAX_IController* controller = Controller(); controller &&
                                                  controller->GetSampleRate(&sampleRate) == AAX_SUCCESS &&
                                                  std::isfinite(sampleRate) && sampleRate > 0.0f)
    SetSampleRate(static_cast<double>(sampleRate));

  // Runs last, once the parameters exist and the rate is set.
  OnStreamReset();
  return AAX_SUCCESS;
}
