/*
 * Runs jobs on one worker thread handed over by Run. Run stores a pointer to the job under the
 * lock and waits with a timeout, running idle unlocked between waits; Loop runs the job unlocked,
 * stores any exception and sets mDone. The job is borrowed, which holds only because Run waits
 * until it is done.
 */
#include "tools/orvel-host/AudioThread.h"

namespace orvel::host {

AudioThread::AudioThread() : mThread([this] { Loop(); }) {}

AudioThread::~AudioThread() {
  {
    const std::lock_guard guard(mLock);
    mQuit = true;
  }
  mWake.notify_all();
  mThread.join();
}

void AudioThread::Run(const std::function<void()>& job, const std::function<void()>& idle,
                      std::chrono::milliseconds idleInterval) {
  std::unique_lock lock(mLock);
  mJob = &job;
  mDone = false;
  mFailure = nullptr;
  mWake.notify_all();
  while (!mWake.wait_for(lock, idleInterval, [this] { return mDone; }))
    if (idle) {
      lock.unlock();
      idle();
      lock.lock();
    }
  mJob = nullptr;
  if (mFailure)
    std::rethrow_exception(mFailure);
}

void AudioThread::Loop() {
  std::unique_lock lock(mLock);
  for (;;) {
    // The !mDone test keeps a finished job that Run has not yet cleared from running twice.
    mWake.wait(lock, [this] { return mQuit || (mJob && !mDone); });
    if (mQuit)
      return;
    const std::function<void()>& job = *mJob;
    lock.unlock();
    std::exception_ptr failure;
    try {
      job();
    } catch (...) {
      failure = std::current_exception();
    }
    lock.lock();
    mFailure = failure;
    mDone = true;
    mWake.notify_all();
  }
}

} // namespace orvel::host
