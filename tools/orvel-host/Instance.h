#pragma once

#include "platform/aax/AAX_IACFEffectParameters.h"
#include "tools/orvel-host/host-side/InstanceServices.h"
#include "tools/orvel-host/host-side/RegistrationRecord.h"

namespace orvel::host {

// One plug-in instance of one of the effect's components, made through the effect's creation
// procedure 0 and initialised with the host's services at a sample rate. Main thread; render
// through a RenderContext of the same component.
class Instance {
public:
  // Throws HostError when the procedure is missing or gives nothing, the object has no effect
  // parameters, or Initialize or the first GenerateCoefficients fails.
  Instance(const EffectRecord& effect, const ComponentRecord& component, float sampleRate);
  // Uninitialize, then the host's references go.
  ~Instance();
  Instance(const Instance&) = delete;
  Instance& operator=(const Instance&) = delete;

  AAX_IACFEffectParameters& Effect() const { return *mEffect; }
  InstanceServices& Services() { return mServices; }
  HostController& Controller() { return mServices.Controller(); }
  HostAutomation& Automation() { return mServices.Automation(); }

private:
  InstanceServices mServices;
  IACFUnknown* mObject = nullptr;
  AAX_IACFEffectParameters* mEffect = nullptr;
};

} // namespace orvel::host
