#include <mutex>

#include "platform/iplug/os/CriticalSection.h"
#include "plugin/Factory.h"
#include "plugin/Orvel.h"

namespace iplug {

IPlugAAX* CreatePluginInstance(const InstanceInfo& info) {
  // Made by whichever thread calls first, the others waiting until it exists; its deletion is
  // registered with atexit then, and runs when the library unloads. Never made if no object is.
  static os::CriticalSection factoryLock;
  const std::lock_guard guard(factoryLock);
  return new Orvel(info);
}

} // namespace iplug
