#pragma once

#include <stop_token>
#include <string>
#include <thread>
#include <vector>

#include "platform/aax/AAX_CString.h"
#include "platform/iplug/AAXProcedures.h"
#include "plugin/Factory.h"
#include "plugin/Orvel.h"
#include "tools/orvel-host/host-side/InstanceServices.h"

// One instance made by the host's creation procedure and initialised against the recording host.
struct OrvelInstance {
  orvel::host::InstanceServices host;
  AAX_IACFEffectParameters* effect = nullptr;
  Orvel* plug = nullptr;

  explicit OrvelInstance(bool initialise = true, const orvel::host::InstanceSetup& setup = {}) : host(setup) {
    effect = static_cast<AAX_IACFEffectParameters*>(
        iplug::AAX_CreateEffectParameters(&iplug::CreatePluginInstance));
    effect->AddRef();
    plug = dynamic_cast<Orvel*>(effect);
    host.Automation().GrantRequestsTo(effect);
    if (initialise)
      Initialize();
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
  std::vector<int32_t> ReportedLatencies() const { return host.Controller().LatencyReports(); }
  // The parameter identifiers of the automation calls of one method, e.g. "PostTouchRequest".
  std::vector<std::string> IdsOf(const std::string& method) const {
    std::vector<std::string> ids;
    for (const orvel::host::RecordedCall& call : host.Log().CallsOf("automation." + method))
      ids.push_back(call.TextArgument("id").value_or(""));
    return ids;
  }
  int32_t Changes() const {
    int32_t changes = -1;
    effect->GetNumberOfChanges(&changes);
    return changes;
  }
};

// 256-frame blocks rendered on a thread of its own, as by a host's audio thread, for as long as the
// object lives.
class BackgroundRendering {
public:
  explicit BackgroundRendering(Orvel& plug)
      : mThread([&plug](std::stop_token stop) {
          std::vector<double> in(256, 0.25), out(256, 0.0);
          double* inputs[2] = {in.data(), in.data()};
          double* outputs[2] = {out.data(), out.data()};
          while (!stop.stop_requested())
            plug.ProcessAudioBlock(inputs, outputs, 256);
        }) {}

private:
  std::jthread mThread;
};
