#include "platform/igraphics/Resources.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>

namespace iplug::igraphics {

namespace {

struct RegisteredTable {
  void* module;
  const ResourceEntry* entries;
  std::size_t count;
};

// Tables register during the start-up of their module and leave at its unloading; lookups come
// from editor threads in between.
struct Registry {
  std::mutex lock;
  std::vector<RegisteredTable> tables;
};

Registry& TheRegistry() {
  static Registry registry;
  return registry;
}

bool EqualIgnoringCase(const char* a, std::size_t aLength, const char* b) {
  if (std::strlen(b) != aLength)
    return false;
  for (std::size_t i = 0; i < aLength; ++i) {
    if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i])))
      return false;
  }
  return true;
}

// The stored name without its enclosing double-quote characters.
bool StoredNameMatches(const char* stored, const char* name) {
  std::size_t length = std::strlen(stored);
  if (length >= 2 && stored[0] == '"' && stored[length - 1] == '"') {
    ++stored;
    length -= 2;
  }
  return EqualIgnoringCase(stored, length, name);
}

bool IsRegularFile(const std::string& path) {
  std::error_code error;
  return !path.empty() && std::filesystem::is_regular_file(path, error);
}

} // namespace

ResourceTableRegistration::ResourceTableRegistration(void* module, const ResourceEntry* entries,
                                                     std::size_t count)
    : mModule(module), mEntries(entries) {
  Registry& registry = TheRegistry();
  const std::lock_guard<std::mutex> guard(registry.lock);
  registry.tables.push_back({module, entries, count});
}

ResourceTableRegistration::~ResourceTableRegistration() {
  Registry& registry = TheRegistry();
  const std::lock_guard<std::mutex> guard(registry.lock);
  std::erase_if(registry.tables,
                [this](const RegisteredTable& t) { return t.module == mModule && t.entries == mEntries; });
}

const ResourceEntry* FindResource(void* module, const char* type, const char* name) {
  if (!module || !type || !name)
    return nullptr;
  Registry& registry = TheRegistry();
  const std::lock_guard<std::mutex> guard(registry.lock);
  for (const RegisteredTable& table : registry.tables) {
    if (table.module != module)
      continue;
    for (std::size_t i = 0; i < table.count; ++i) {
      const ResourceEntry& entry = table.entries[i];
      if (entry.type && entry.name && std::strcmp(entry.type, type) == 0 &&
          StoredNameMatches(entry.name, name))
        return &entry;
    }
  }
  return nullptr;
}

std::string ResourceTypeOf(const std::string& fileName) {
  const std::size_t dot = fileName.find_last_of('.');
  const std::size_t slash = fileName.find_last_of('/');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
    return "";
  std::string type = fileName.substr(dot + 1);
  std::transform(type.begin(), type.end(), type.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return type;
}

std::optional<ResourceLocation> LocateResource(void* module, const std::string& name) {
  if (const ResourceEntry* entry = FindResource(module, ResourceTypeOf(name).c_str(), name.c_str()))
    return ResourceLocation{entry, {}};
  if (IsRegularFile(name))
    return ResourceLocation{nullptr, name};
  return std::nullopt;
}

std::vector<unsigned char> ReadResource(const ResourceLocation& location) {
  if (location.resource) {
    const ResourceEntry& entry = *location.resource;
    return std::vector<unsigned char>(entry.data, entry.data + entry.size);
  }
  std::ifstream file(location.path, std::ios::binary);
  if (!file)
    return {};
  return std::vector<unsigned char>(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

} // namespace iplug::igraphics
