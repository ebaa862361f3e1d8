/*
 * Tests the host-side run loop, which calls handler objects when a watched file descriptor is
 * readable or a timer's period has passed, on the thread that owns the loop. Each test registers
 * counting handlers and drives the loop by hand: RunOnce waits at most the given time for one turn
 * and returns 0 when nothing ran, and RunUntil repeats turns until a predicate holds or a timeout
 * passes. The tests cover when handlers run, changes to registrations made from inside a handler,
 * descriptors that close while watched, refused arguments and threads, and the loop's
 * reference-counted interface.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <thread>

#include "tools/orvel-host/host-side/HostRunLoop.h"

namespace orvel_test {
namespace {

using namespace std::chrono_literals;
using orvel::host::HostRunLoop;

// Records how often and for which descriptor the loop reported readiness; the optional onReady
// hook lets a test drain the pipe or change registrations while the loop is dispatching.
struct CountingFdHandler final : iplug::IFdHandler {
  void OnFdReady(int fd) override {
    ++calls;
    lastFd = fd;
    if (onReady)
      onReady();
  }
  int calls = 0;
  int lastFd = -1;
  std::function<void()> onReady;
};

// Counts timer firings; the optional onTimer hook runs inside the dispatch, after the count is
// raised.
struct CountingTimer final : iplug::ITimerHandler {
  void OnTimer() override {
    ++calls;
    if (onTimer)
      onTimer();
  }
  int calls = 0;
  std::function<void()> onTimer;
};

// A pipe whose read end the loop watches.
struct Pipe {
  // pipe() fills ends with the read end first, then the write end; on failure both stay -1 and the
  // test records a failure.
  Pipe() { EXPECT_EQ(pipe(ends), 0); }
  ~Pipe() {
    // CloseRead skips an end a test already closed, so the destructor does not close it twice.
    CloseRead();
    close(ends[1]);
  }
  void Write() { EXPECT_EQ(write(ends[1], "x", 1), 1); }
  // Takes the one byte written, so the read end is no longer readable on the next turn.
  void Drain() {
    char byte = 0;
    EXPECT_EQ(read(ends[0], &byte, 1), 1);
  }
  void CloseRead() {
    if (ends[0] >= 0)
      close(ends[0]);
    // -1 marks the end as closed, and ReadEnd returns it from then on.
    ends[0] = -1;
  }
  int ReadEnd() const { return ends[0]; }
  int ends[2] = {-1, -1};
};

TEST(HostRunLoop, RunsADescriptorsHandlerWhenItIsReadableAndNotBefore) {
  HostRunLoop loop;
  Pipe pipe;
  CountingFdHandler handler;
  handler.onReady = [&] { pipe.Drain(); };
  ASSERT_EQ(loop.RegisterFd(pipe.ReadEnd(), &handler), ACF_OK);
  // Nothing has been written yet, so a turn with a zero timeout runs no handler.
  EXPECT_EQ(loop.RunOnce(0ms), 0);
  EXPECT_EQ(handler.calls, 0);

  pipe.Write();
  // 1000 ms is only an upper bound: the turn returns once the byte makes the read end readable.
  EXPECT_EQ(loop.RunOnce(1000ms), 1);
  EXPECT_EQ(handler.calls, 1);
  EXPECT_EQ(handler.lastFd, pipe.ReadEnd());

  EXPECT_EQ(loop.UnregisterFd(&handler), ACF_OK);
  // A second removal returns ACF_FALSE rather than an error: the handler is simply no longer
  // registered.
  EXPECT_EQ(loop.UnregisterFd(&handler), ACF_FALSE);
  pipe.Write();
  EXPECT_EQ(loop.RunOnce(0ms), 0);
  EXPECT_EQ(handler.calls, 1);
}

TEST(HostRunLoop, FiresATimerEveryPeriodUntilItIsUnregistered) {
  HostRunLoop loop;
  CountingTimer slow, timer;
  // The 60-second timer must stay silent while the 5 ms one fires three times, which shows a timer
  // first comes due one period after it is registered, not at once.
  ASSERT_EQ(loop.RegisterTimer(60000, &slow), ACF_OK);
  ASSERT_EQ(loop.RegisterTimer(5, &timer), ACF_OK);
  EXPECT_TRUE(loop.RunUntil([&] { return timer.calls == 3; }, 5000ms));
  EXPECT_EQ(slow.calls, 0) << "first due one period after registration";
  EXPECT_EQ(loop.UnregisterTimer(&timer), ACF_OK);
  EXPECT_EQ(loop.UnregisterTimer(&timer), ACF_FALSE);
  // The timer is gone, so the predicate never holds and RunUntil returns false once the 30 ms have
  // passed.
  EXPECT_FALSE(loop.RunUntil([&] { return timer.calls > 3; }, 30ms)) << "gives up at the timeout";
  EXPECT_EQ(timer.calls, 3);
}

TEST(HostRunLoop, AHandlerMayUnregisterItselfOrAnotherWhileTheLoopRunsIt) {
  HostRunLoop loop;
  CountingTimer first, second;
  Pipe pipe;
  CountingFdHandler reader;
  // Removes itself, removes the other due timer, and removes a reader that is not registered,
  // whose result is ignored.
  first.onTimer = [&] {
    loop.UnregisterTimer(&first);
    loop.UnregisterTimer(&second);
    loop.UnregisterFd(&reader);
  };
  ASSERT_EQ(loop.RegisterTimer(1, &first), ACF_OK);
  ASSERT_EQ(loop.RegisterTimer(1, &second), ACF_OK);
  // Sleeping past the 1 ms period makes both timers due on the same turn; the test expects first
  // to be dispatched before second.
  std::this_thread::sleep_for(5ms); // both are due at the same turn
  loop.RunOnce(0ms);
  EXPECT_EQ(first.calls, 1);
  EXPECT_EQ(second.calls, 0) << "taken away before its turn came";
  EXPECT_EQ(loop.TimerCount(), 0u);

  // Removes its own descriptor and registers a timer while the loop is still dispatching
  // descriptors.
  reader.onReady = [&] {
    pipe.Drain();
    loop.UnregisterFd(&reader);
    EXPECT_EQ(loop.RegisterTimer(1, &second), ACF_OK);
  };
  ASSERT_EQ(loop.RegisterFd(pipe.ReadEnd(), &reader), ACF_OK);
  pipe.Write();
  loop.RunOnce(1000ms);
  EXPECT_EQ(reader.calls, 1);
  EXPECT_EQ(loop.FdCount(), 0u);
  EXPECT_TRUE(loop.RunUntil([&] { return second.calls == 1; }, 5000ms)) << "registered from inside a handler";
}

TEST(HostRunLoop, DropsADescriptorThatIsNoLongerOpen) {
  HostRunLoop loop;
  Pipe pipe;
  CountingFdHandler handler;
  ASSERT_EQ(loop.RegisterFd(pipe.ReadEnd(), &handler), ACF_OK);
  // The loop is left watching a descriptor that is no longer open; it must drop it without calling
  // the handler.
  pipe.CloseRead();
  loop.RunOnce(0ms);
  EXPECT_EQ(handler.calls, 0);
  EXPECT_EQ(loop.FdCount(), 0u);
}

TEST(HostRunLoop, RefusesBadRegistrationsAndCallsFromOtherThreads) {
  HostRunLoop loop;
  CountingFdHandler reader;
  CountingTimer timer;
  // The null handler is reported even though descriptor 0 is a valid number.
  EXPECT_EQ(loop.RegisterFd(0, nullptr), ACF_E_POINTER);
  EXPECT_EQ(loop.RegisterFd(-1, &reader), ACF_E_INVALIDARG);
  EXPECT_EQ(loop.RegisterTimer(5, nullptr), ACF_E_POINTER);
  EXPECT_EQ(loop.RegisterTimer(0, &timer), ACF_E_INVALIDARG);
  // Descriptor 0 is registered only to occupy a place; the loop never runs a turn here.
  ASSERT_EQ(loop.RegisterFd(0, &reader), ACF_OK);
  // The same descriptor and handler may not be registered twice, and a registered timer cannot be
  // given a second period.
  EXPECT_EQ(loop.RegisterFd(0, &reader), ACF_E_INVALIDARG);
  ASSERT_EQ(loop.RegisterTimer(5, &timer), ACF_OK);
  EXPECT_EQ(loop.RegisterTimer(7, &timer), ACF_E_INVALIDARG);

  // The loop's thread is the one that constructed it, so calls from this thread get
  // ACF_E_UNEXPECTED; the counts after the join show they changed nothing.
  std::thread([&] {
    EXPECT_EQ(loop.RegisterTimer(5, &timer), ACF_E_UNEXPECTED);
    EXPECT_EQ(loop.UnregisterTimer(&timer), ACF_E_UNEXPECTED);
    EXPECT_EQ(loop.UnregisterFd(&reader), ACF_E_UNEXPECTED);
  }).join();
  EXPECT_EQ(loop.FdCount(), 1u);
  EXPECT_EQ(loop.TimerCount(), 1u);
}

// QueryInterface adds one reference and Release removes it; a failed query sets out to null and
// adds none.
TEST(HostRunLoop, AnswersItsInterfaceWithAReference) {
  HostRunLoop loop;
  void* out = nullptr;
  ASSERT_EQ(loop.QueryInterface(iplug::IID_IRunLoop, &out), ACF_OK);
  EXPECT_EQ(out, static_cast<iplug::IRunLoop*>(&loop));
  EXPECT_EQ(loop.References(), 1);
  loop.Release();
  EXPECT_EQ(loop.QueryInterface(IID_AAX_IViewContainer, &out), ACF_E_NOINTERFACE);
  EXPECT_EQ(out, nullptr);
  EXPECT_EQ(loop.References(), 0);
}

} // namespace
} // namespace orvel_test
