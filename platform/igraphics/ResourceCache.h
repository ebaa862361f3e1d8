#pragma once

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>

namespace iplug::igraphics {

// A process-wide cache of decoded resources (bitmaps, fonts) by file name and scale, shared by all
// editors and guarded by its own lock. It holds its entries weakly: an image stays cached while
// some bitmap still uses it, and is decoded again after the last one has gone.
template <typename T> class ResourceCache {
public:
  using Loader = std::function<std::shared_ptr<const T>()>;

  // The cached entry, else what `load` gives (cached when not null). Loading runs under the lock,
  // so two editors asking at once decode once.
  std::shared_ptr<const T> Get(const std::string& fileName, int scale, const Loader& load) {
    const std::lock_guard<std::mutex> guard(mLock);
    const Key key{fileName, scale};
    if (auto found = mEntries.find(key); found != mEntries.end()) {
      if (std::shared_ptr<const T> cached = found->second.lock())
        return cached;
      mEntries.erase(found);
    }
    std::shared_ptr<const T> loaded = load();
    if (loaded)
      mEntries[key] = loaded;
    return loaded;
  }

private:
  using Key = std::pair<std::string, int>;
  std::mutex mLock;
  std::map<Key, std::weak_ptr<const T>> mEntries;
};

} // namespace iplug::igraphics
