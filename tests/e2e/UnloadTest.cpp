// The module's lifetime as the host sees it through ACFCanUnloadNow and dlclose.
#include <memory>

#include <gtest/gtest.h>

#include "TestPaths.h"
#include "tools/orvel-host/Host.h"
#include "tools/orvel-host/Instance.h"

namespace orvel::host {
namespace {

// The module can be unloaded only when no instance exists. With two alive, CanUnloadNow answers
// ACF_FALSE and Unload refuses. Destroying the first is not enough; only after the second is gone
// does Unload unmap it.
TEST(ModuleUnload, WaitsForTheLastInstanceThenUnmapsCleanly) {
  Host host(ORVEL_MODULE_PATH, nullptr);
  const EffectRecord& effect = host.RegisteredEffect();
  EXPECT_EQ(host.LoadedModule().CanUnloadNow(), ACF_OK);

  auto first = std::make_unique<Instance>(effect, *effect.ComponentFor(1), 44100.0f);
  auto second = std::make_unique<Instance>(effect, *effect.ComponentFor(2), 96000.0f);
  EXPECT_EQ(host.LoadedModule().CanUnloadNow(), ACF_FALSE);
  EXPECT_FALSE(host.LoadedModule().Unload());
  EXPECT_TRUE(host.LoadedModule().Loaded());

  first.reset();
  EXPECT_EQ(host.LoadedModule().CanUnloadNow(), ACF_FALSE);
  second.reset();
  EXPECT_EQ(host.LoadedModule().CanUnloadNow(), ACF_OK);

  EXPECT_TRUE(host.LoadedModule().Unload());
  EXPECT_FALSE(host.LoadedModule().Loaded());
}

} // namespace
} // namespace orvel::host
