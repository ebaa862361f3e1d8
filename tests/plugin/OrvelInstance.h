#pragma once

#include <string>
#include <vector>

#include "platform/aax/AAX_CString.h"
#include "platform/iplug/AAXProcedures.h"
#include "plugin/Factory.h"
#include "plugin/Orvel.h"
#include "support/FakeHost.h"

// One instance made by the host's creation procedure and initialised against a fake host.
struct OrvelInstance {
  orvel_test::FakeHost host;
  AAX_IACFEffectParameters* effect = nullptr;
  Orvel* plug = nullptr;

  explicit OrvelInstance(bool initialise = true, orvel_test::FakeHost::Offers offers = {}) : host(offers) {
    effect = static_cast<AAX_IACFEffectParameters*>(iplug::AAX_CreateEffectParameters(&iplug::CreatePluginInstance));
    effect->AddRef();
    plug = dynamic_cast<Orvel*>(effect);
    host.mGrantRequestsTo = effect;
    if (initialise) Initialize();
  }
  void Initialize() { effect->Initialize(host.Unknown()); }
  ~OrvelInstance() {
    effect->Uninitialize();
    effect->Release();
  }
  OrvelInstance(const OrvelInstance&) = delete;
  OrvelInstance& operator=(const OrvelInstance&) = delete;

  std::string ValueText(const char* id, int32_t maxLength = 255) const {
    AAX_CString text;
    effect->GetParameterValueString(id, &text, maxLength);
    return text.Str();
  }
  double Normalized(const char* id) const {
    double value = -1.0;
    effect->GetParameterNormalizedValue(id, &value);
    return value;
  }
  std::vector<int32_t> ReportedLatencies() const {
    std::vector<int32_t> latencies;
    for (const orvel_test::HostCall& call : host.Calls("SetSignalLatency"))
      latencies.push_back(static_cast<int32_t>(call.mValue));
    return latencies;
  }
  std::vector<std::string> IdsOf(const std::string& call) const {
    std::vector<std::string> ids;
    for (const orvel_test::HostCall& c : host.Calls(call)) ids.push_back(c.mID);
    return ids;
  }
  int32_t Changes() const {
    int32_t changes = -1;
    effect->GetNumberOfChanges(&changes);
    return changes;
  }
};
