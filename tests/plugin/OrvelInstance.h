#pragma once

#include <string>

#include "platform/aax/AAX_CString.h"
#include "platform/iplug/AAXProcedures.h"
#include "plugin/Orvel.h"
#include "plugin/FakeHostController.h"

// One instance made by the host's creation procedure and initialised against a fake host.
struct OrvelInstance {
  FakeHostController host;
  AAX_IACFEffectParameters* effect = nullptr;
  Orvel* plug = nullptr;

  explicit OrvelInstance(bool initialise = true) {
    effect = static_cast<AAX_IACFEffectParameters*>(iplug::AAX_CreateEffectParameters());
    effect->AddRef();
    plug = dynamic_cast<Orvel*>(effect);
    host.grantRequestsTo = effect;
    if (initialise) effect->Initialize(static_cast<AAX_IController*>(&host));
  }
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
  int32_t Changes() const {
    int32_t changes = -1;
    effect->GetNumberOfChanges(&changes);
    return changes;
  }
};
