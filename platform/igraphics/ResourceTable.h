#pragma once

#include <cstddef>

#include "platform/igraphics/Resources.h"

namespace iplug::igraphics {

// Where there are no Windows resources, a module's resources are a table compiled into it
// (cmake/EmbedResources.cmake) that registers itself under the module's handle.

// One resource of a table: its type ("PNG", "TTF"), its name as stored (the upper-case file name
// in double-quote characters, e.g. "\"KNOB@2X.PNG\""), its language and its bytes.
struct ResourceEntry {
  const char* type;
  const char* name;
  int language;
  const unsigned char* data;
  std::size_t size;
};

// Makes a module's table of resources findable under the module's handle for as long as the
// object lives. The generated resource file of a module holds one at namespace scope. Several
// tables may be registered for one module; lookups search them in registration order.
class ResourceTableRegistration {
public:
  ResourceTableRegistration(void* module, const ResourceEntry* entries, std::size_t count);
  ~ResourceTableRegistration();
  ResourceTableRegistration(const ResourceTableRegistration&) = delete;
  ResourceTableRegistration& operator=(const ResourceTableRegistration&) = delete;

private:
  void* const mModule;
  const ResourceEntry* const mEntries;
};

// The registered entry that FindModuleResource finds, by the same rule; null when there is none.
const ResourceEntry* FindResource(void* module, const char* type, const char* name);

} // namespace iplug::igraphics
