/*
 * Keeps a process-wide list of registered resource tables and answers lookups by module, type and
 * name. Registration and unregistration change the list under the registry's lock, and lookups
 * walk it under the same lock. Tables are searched in registration order, so the first matching
 * entry wins. Types must match exactly. Names match regardless of case once the stored name's
 * enclosing double quotes are dropped.
 */
#include <cctype>
#include <cstring>
#include <mutex>
#include <vector>

#include "platform/igraphics/ResourceTable.h"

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
  // As a function-local static, the registry is built on first use, so a table registering during
  // its module's static start-up finds it ready whatever the initialisation order.
  static Registry registry;
  return registry;
}

bool EqualIgnoringCase(const char* a, std::size_t aLength, const char* b) {
  // The lengths are compared first, so a name that is only a prefix of the stored one fails here.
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
  // For example, "\"KNOB.PNG\"" of length 10 becomes "KNOB.PNG" of length 8; a name without both
  // quotes is compared whole.
  if (length >= 2 && stored[0] == '"' && stored[length - 1] == '"') {
    ++stored;
    length -= 2;
  }
  return EqualIgnoringCase(stored, length, name);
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
  // Removes every table with this module and entries pointer; the count plays no part in the
  // match.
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

std::optional<ModuleResource> FindModuleResource(void* module, const char* type, const char* name) {
  const ResourceEntry* entry = FindResource(module, type, name);
  if (!entry)
    return std::nullopt;
  return ModuleResource{entry->data, entry->size};
}

} // namespace iplug::igraphics
