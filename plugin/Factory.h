#pragma once

#include "platform/iplug/PlugInConfiguration.h"

namespace iplug {

class IPlugAAX;

// The plug-in's factory: makes one Orvel object. Any host thread; constructions are serialised.
// Failures of construction pass on as exceptions.
IPlugAAX* CreatePluginInstance(const InstanceInfo& info);

} // namespace iplug
