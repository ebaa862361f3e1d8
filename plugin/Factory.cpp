#include <mutex>

#include "plugin/Factory.h"
#include "plugin/Orvel.h"

namespace iplug {

IPlugAAX* CreatePluginInstance(const InstanceInfo& info) {
  // Made by whichever thread calls first, the others waiting for it; destroyed at unload.
  static std::mutex factoryLock;
  const std::lock_guard<std::mutex> guard(factoryLock);
  return new Orvel(info);
}

} // namespace iplug
