#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace iplug::igraphics {

// One resource compiled into a module: its type ("PNG", "TTF"), its name as stored (the upper-case
// file name in double-quote characters, e.g. "\"KNOB@2X.PNG\""), its language and its bytes.
struct ResourceEntry {
  const char* type;
  const char* name;
  int language;
  const unsigned char* data;
  std::size_t size;
};

// English (United Kingdom), the language every embedded resource carries.
constexpr int kResourceLanguage = 2057;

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

// The resource of the module whose type equals `type` and whose stored name, without its enclosing
// double-quote characters, equals `name` regardless of case; null when there is none (also for a
// null module, type or name). Any thread.
const ResourceEntry* FindResource(void* module, const char* type, const char* name);

// Where the bytes of a bitmap or font were found.
struct ResourceLocation {
  const ResourceEntry* resource = nullptr; // set when found among the module's resources
  std::string path;                        // else the path of the file
};

// The resource type for a file name: its extension without the dot, in upper case ("" without one).
std::string ResourceTypeOf(const std::string& fileName);

// Looks the name up among the module's resources of the type its extension gives, else as a file
// path that exists.
std::optional<ResourceLocation> LocateResource(void* module, const std::string& name);

// The bytes at a location: a copy of the resource, or the file's contents (empty when the file
// cannot be read).
std::vector<unsigned char> ReadResource(const ResourceLocation& location);

} // namespace iplug::igraphics
