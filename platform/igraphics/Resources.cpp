/*
 * Finds a bitmap or font by name and reads its bytes. It looks first among the module's embedded
 * resources, keyed by the type that ResourceTypeOf derives, and then for a file on disk.
 */
#include "platform/igraphics/Resources.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace iplug::igraphics {

namespace {

bool IsRegularFile(const std::string& path) {
  std::error_code error;
  // Passing an error code stops is_regular_file from throwing; any error counts as not a file.
  return !path.empty() && std::filesystem::is_regular_file(path, error);
}

} // namespace

std::string ResourceTypeOf(const std::string& fileName) {
  const std::size_t dot = fileName.find_last_of('.');
  const std::size_t slash = fileName.find_last_of('/');
  // A dot before the last slash belongs to a directory: "dir.v2/knob" has no type, while
  // "knob.png" gives "PNG".
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
    return "";
  std::string type = fileName.substr(dot + 1);
  std::transform(type.begin(), type.end(), type.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return type;
}

std::optional<ResourceLocation> LocateResource(void* module, const std::string& name) {
  if (std::optional<ModuleResource> resource =
          FindModuleResource(module, ResourceTypeOf(name).c_str(), name.c_str()))
    return ResourceLocation{resource, {}};
  if (IsRegularFile(name))
    return ResourceLocation{std::nullopt, name};
  return std::nullopt;
}

std::vector<unsigned char> ReadResource(const ResourceLocation& location) {
  // A module resource wins over the path whenever both are set.
  if (location.resource) {
    const ModuleResource& resource = *location.resource;
    return std::vector<unsigned char>(resource.data, resource.data + resource.size);
  }
  std::ifstream file(location.path, std::ios::binary);
  if (!file)
    return {};
  return std::vector<unsigned char>(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

} // namespace iplug::igraphics
