// The render callback of the built module allocates nothing, takes no lock and makes no system
// call, whatever the host changes between blocks.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <mutex>
#include <thread>

#include "validation/Validation.h"
#include "validation/realtime/AudioThreadWatch.h"

namespace orvel::validation {
namespace {

// In place of the host's recording controller, whose log takes a lock and allocates: what this
// row counts is the module's own work.
class QuietController final : public AAX_IController {
public:
  explicit QuietController(float rate, int32_t channels) : mRate(rate), mStemFormat(0x00010000 | channels) {}
  acfResult QueryInterface(const acfIID& iid, void** out) override {
    if (!out)
      return ACF_E_POINTER;
    if (iid == IID_IACFUnknown || iid == IID_AAX_IController) {
      *out = static_cast<AAX_IController*>(this);
      return ACF_OK;
    }
    *out = nullptr;
    return ACF_E_NOINTERFACE;
  }
  acfUInt32 AddRef() override { return 1; }
  acfUInt32 Release() override { return 1; }
  AAX_Result GetSampleRate(float* rate) const override {
    *rate = mRate;
    return AAX_SUCCESS;
  }
  AAX_Result SetSignalLatency(int32_t samples) override {
    mLatency.store(samples, std::memory_order_relaxed);
    return AAX_SUCCESS;
  }
  AAX_Result GetSignalLatency(int32_t* samples) const override {
    *samples = mLatency.load(std::memory_order_relaxed);
    return AAX_SUCCESS;
  }
  AAX_Result GetInputStemFormat(int32_t* format) const override {
    *format = mStemFormat;
    return AAX_SUCCESS;
  }
  AAX_Result GetOutputStemFormat(int32_t* format) const override {
    *format = mStemFormat;
    return AAX_SUCCESS;
  }
  AAX_Result PostPacket(AAX_CFieldIndex, const void*, uint32_t) override { return AAX_SUCCESS; }
  int32_t Latency() const { return mLatency.load(std::memory_order_relaxed); }

private:
  const float mRate;
  const int32_t mStemFormat;
  std::atomic<int32_t> mLatency{0};
};

TEST(Realtime, TheWatchSeesWhatItCounts) {
  ResetWatch();
  BeginWatch();
  std::mutex lock;
  lock.lock();
  lock.unlock();
  void* volatile memory = std::malloc(64);
  std::free(memory);
  std::this_thread::yield();
  EndWatch();
  const WatchCounts seen = Watched();
  EXPECT_GE(seen.allocations, 2);
  EXPECT_GE(seen.locks, 2);
  EXPECT_GE(seen.systemCalls, 1);

  // The module's own calls reach the watch too: its initialise allocates the host parameters.
  Rig rig(2, 48000.0f);
  QuietController controller(48000.0f, 2);
  rig.Effect().Uninitialize();
  ResetWatch();
  BeginWatch();
  rig.Effect().Initialize(&controller);
  rig.Effect().Uninitialize();
  EndWatch();
  EXPECT_GT(Watched().allocations, 0);
  rig.Effect().Initialize(rig.GetInstance().Services().Unknown());
  ResetWatch();
}

TEST(Realtime, TheRenderCallbackAllocatesNothingLocksNothingAndCallsNoSystem) {
  int cases = 0;
  int64_t blocks = 0;
  ResetWatch();
  for (const int channels : {1, 2})
    for (const float rate : {44100.0f, 192000.0f})
      for (const bool oversampling : {false, true}) {
        Rig rig(channels, rate);
        QuietController controller(rate, channels);
        rig.Effect().Uninitialize();
        ASSERT_EQ(rig.Effect().Initialize(&controller), AAX_SUCCESS);
        rig.Set(kOversampling, oversampling ? 1.0 : 0.0);
        for (int c = 0; c < channels; ++c)
          for (size_t n = 0; n < rig.In(c).size(); ++n)
            rig.In(c)[n] = static_cast<float>((n * 37 + static_cast<size_t>(c)) % 101) / 50.0f - 1.0f;
        // The first block of the longest length grows the buffers; the host then renders.
        rig.RenderOwn(8192);
        const int rounds = Scaled(400);
        for (int b = 0; b < rounds; ++b) {
          // Between blocks, as a host does from its other threads: latency changes, both bypasses,
          // every parameter, new coefficients.
          if (b % 50 == 10)
            rig.Set(kOversampling, (b / 50) % 2 == 0 ? 1.0 : 0.0);
          if (b % 50 == 20)
            rig.Set(kMasterBypass, 1.0);
          if (b % 50 == 30)
            rig.Set(kMasterBypass, 0.0);
          if (b % 50 == 40)
            rig.Set(kEngage, 0.0);
          if (b % 50 == 45)
            rig.Set(kEngage, 1.0);
          rig.Set(Id(b % kPluginParameters).c_str(), RandomNormalized());
          const int32_t frames = b % 3 == 0 ? 8192 : (b % 3 == 1 ? 1 : 333);
          BeginWatch();
          rig.RenderOwn(frames);
          EndWatch();
          ++blocks;
        }
        EXPECT_GT(controller.Latency(), -1);
        rig.Effect().Uninitialize();
        ASSERT_EQ(rig.Effect().Initialize(rig.GetInstance().Services().Unknown()), AAX_SUCCESS);
        ++cases;
      }
  const WatchCounts found = Watched();
  EXPECT_EQ(found.allocations, 0);
  EXPECT_EQ(found.locks, 0);
  EXPECT_EQ(found.systemCalls, 0);
  Summary("realtime", "cases %d, watched blocks %lld, allocations %lld, locks %lld, system calls %lld", cases,
          static_cast<long long>(blocks), static_cast<long long>(found.allocations),
          static_cast<long long>(found.locks), static_cast<long long>(found.systemCalls));
}

} // namespace
} // namespace orvel::validation
