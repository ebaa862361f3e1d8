#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace iplug::igraphics {

// English (United Kingdom), the language every embedded resource carries.
constexpr int kResourceLanguage = 2057;

// The bytes of a resource compiled into a loaded module; they stay valid while it is loaded.
struct ModuleResource {
  const unsigned char* data = nullptr;
  std::size_t size = 0;
};

// The resource of the module whose type equals `type` ("PNG", "TTF") and whose stored name (the
// upper-case file name in double-quote characters, e.g. "\"KNOB@2X.PNG\""), without its enclosing
// double-quote characters, equals `name` regardless of case; nothing when there is none (also for
// a null module, type or name). Any thread. On Windows these are the module's own resources of
// language kResourceLanguage; elsewhere the tables the module registered (ResourceTable.h).
std::optional<ModuleResource> FindModuleResource(void* module, const char* type, const char* name);

// Where the bytes of a bitmap or font were found.
struct ResourceLocation {
  std::optional<ModuleResource> resource; // set when found among the module's resources
  std::string path;                       // else the path of the file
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
