/*
 * Counts GdiPlusSession objects process-wide, so that the first one starts GDI+ and the last one
 * shuts it down. The user count and the startup token are shared under one mutex.
 */
#include "platform/igraphics/GdiPlusSession.h"

#include <windows.h>

#include <gdiplus.h>

#include <mutex>

namespace iplug::igraphics {

namespace {

struct SharedStartup {
  std::mutex lock;
  int users = 0;
  ULONG_PTR token = 0;
};

SharedStartup& TheStartup() {
  // A function-local static is built on first use, and since C++11 that initialisation is
  // thread-safe.
  static SharedStartup startup;
  return startup;
}

} // namespace

GdiPlusSession::GdiPlusSession() {
  SharedStartup& startup = TheStartup();
  const std::lock_guard<std::mutex> guard(startup.lock);
  if (startup.users == 0) {
    const Gdiplus::GdiplusStartupInput input;
    // On failure the count is left unchanged, and the destructor, seeing mReady false, releases
    // nothing.
    if (Gdiplus::GdiplusStartup(&startup.token, &input, nullptr) != Gdiplus::Ok) {
      mReady = false;
      return;
    }
  }
  ++startup.users;
  mReady = true;
}

GdiPlusSession::~GdiPlusSession() {
  if (!mReady)
    return;
  SharedStartup& startup = TheStartup();
  const std::lock_guard<std::mutex> guard(startup.lock);
  if (--startup.users == 0)
    Gdiplus::GdiplusShutdown(startup.token);
}

int GdiPlusSession::Users() {
  SharedStartup& startup = TheStartup();
  const std::lock_guard<std::mutex> guard(startup.lock);
  return startup.users;
}

} // namespace iplug::igraphics
