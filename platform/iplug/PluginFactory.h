#pragma once

#include "platform/iplug/PlugInConfiguration.h"

namespace iplug {

class IPlugAAX;

// The plug-in's factory, which the plug-in defines: the one place where instances are made.
// Any host thread; constructions are serialised. Failures of construction pass on as exceptions.
IPlugAAX* CreatePluginInstance(const InstanceInfo& info);

} // namespace iplug
