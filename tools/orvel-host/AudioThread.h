#pragma once

#include <chrono>
#include <condition_variable>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>

namespace orvel::host {

// The host's audio thread: it runs one job at a time, handed over by the main thread, which
// keeps running its own message loop until the job is done.
class AudioThread {
public:
  AudioThread();
  // Finishes the thread; a job must not be running.
  ~AudioThread();
  AudioThread(const AudioThread&) = delete;
  AudioThread& operator=(const AudioThread&) = delete;

  // Main thread: runs job on the audio thread and returns when it has finished, rethrowing what
  // it threw. While waiting, the main thread runs idle (when given) about every idleInterval.
  void Run(const std::function<void()>& job, const std::function<void()>& idle = {},
           std::chrono::milliseconds idleInterval = std::chrono::milliseconds(50));

private:
  void Loop();

  std::mutex mLock;
  std::condition_variable mWake;
  const std::function<void()>* mJob = nullptr;
  bool mDone = false;
  bool mQuit = false;
  std::exception_ptr mFailure;
  std::thread mThread;
};

} // namespace orvel::host
