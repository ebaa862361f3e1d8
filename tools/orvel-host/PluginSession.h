#pragma once

#include <string>
#include <vector>

#include "tools/orvel-host/Console.h"
#include "tools/orvel-host/Host.h"
#include "tools/orvel-host/Instance.h"
#include "tools/orvel-host/Parameters.h"

namespace orvel::host {

// The module loaded and registered, and one instance of its component for a channel count,
// initialised at a sample rate, with its host parameters listed. Main thread.
class PluginSession {
public:
  // Throws HostError when the module cannot be loaded, registered or instantiated, or has no
  // component for the channels.
  PluginSession(const std::string& modulePath, int channels, float sampleRate, const Console& console);

  Host& GetHost() { return mHost; }
  Instance& GetInstance() { return mInstance; }
  AAX_IACFEffectParameters& Effect() { return mInstance.Effect(); }
  const ComponentRecord& Component() const { return mComponent; }
  const std::vector<HostParameter>& Parameters() const { return mParameters; }

private:
  Host mHost;
  const ComponentRecord& mComponent;
  Instance mInstance;
  std::vector<HostParameter> mParameters;
};

// An absolute path to exactly the module file named, so that the loader does not search for a
// bare file name; the default module when the name is empty.
std::string ModuleFile(const std::string& named);

} // namespace orvel::host
