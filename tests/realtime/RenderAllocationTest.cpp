#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "plugin/RenderHarness.h"

// Counts every allocation of this test program while a test asks for it.
namespace {
std::atomic<bool> gCounting{false};
std::atomic<int> gAllocations{0};
} // namespace

void* operator new(std::size_t size) {
  if (gCounting.load(std::memory_order_relaxed))
    gAllocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size ? size : 1))
    return p;
  throw std::bad_alloc();
}
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}
#pragma GCC diagnostic pop

namespace {

TEST(RenderAllocation, SteadyRenderingAllocatesNothing) {
  // A host without a controller: its own bookkeeping of latency reports is not the render path's.
  OrvelInstance instance(true, {.offersController = false});
  RenderHarness harness(instance, 2, 512);
  for (auto& channel : harness.inputs)
    for (std::size_t n = 0; n < channel.size(); ++n)
      channel[n] = static_cast<float>(n % 17) / 17.0f - 0.5f;
  harness.Render(512);

  for (int block = 0; block < 50; ++block) {
    // Latency changes, the master bypass and shorter blocks all stay on preallocated memory.
    if (block == 10)
      instance.effect->OnHostParamUpdate("11", 1.0, AAX_eUpdateSource_Parameter);
    if (block == 20)
      instance.effect->OnHostParamUpdate("", 1.0, AAX_eUpdateSource_Parameter);
    if (block == 30)
      instance.effect->OnHostParamUpdate("", 0.0, AAX_eUpdateSource_Parameter);
    gCounting = true;
    harness.Render(block % 3 == 0 ? 512 : 100);
    gCounting = false;
  }
  EXPECT_EQ(gAllocations.load(), 0);
}

} // namespace
