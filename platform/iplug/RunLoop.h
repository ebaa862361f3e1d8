#pragma once

#include <cstdint>

#include "platform/aax/ACF.h"

namespace iplug {

// Called by a run loop on its thread when a registered descriptor is readable (or has hung up or
// failed). The registrant keeps the handler alive until it has unregistered it.
class IFdHandler {
public:
  virtual void OnFdReady(int fd) = 0;

protected:
  ~IFdHandler() = default;
};

// Called by a run loop on its thread each time a registered period has passed.
class ITimerHandler {
public:
  virtual void OnTimer() = 0;

protected:
  ~ITimerHandler() = default;
};

// The event loop of the thread that owns the host's view. A Linux host has no message queue that
// a plug-in could join, so its view container hands this out through QueryInterface
// (IID_IRunLoop), and the editor watches its display connection and paces its work with it.
// Every call is made on the loop's thread; a handler may register and unregister handlers, itself
// included, while it runs.
class IRunLoop : public IACFUnknown {
public:
  // ACF_E_POINTER for a null handler; ACF_E_INVALIDARG for a negative descriptor or a pair
  // already registered; ACF_E_UNEXPECTED from another thread.
  virtual acfResult RegisterFd(int fd, IFdHandler* handler) = 0;
  // Removes every descriptor of the handler; ACF_FALSE when it had none.
  virtual acfResult UnregisterFd(IFdHandler* handler) = 0;
  // First due one period from now. ACF_E_INVALIDARG for a zero period or a handler already
  // registered; otherwise as RegisterFd.
  virtual acfResult RegisterTimer(uint32_t periodMs, ITimerHandler* handler) = 0;
  // ACF_FALSE when the handler was not registered.
  virtual acfResult UnregisterTimer(ITimerHandler* handler) = 0;

protected:
  ~IRunLoop() = default;
};

constexpr acfIID IID_IRunLoop{0x4F52560A, 0x0009, 0x4000, {0x80, 0x00, 0x4D, 0x72, 0x77, 0x71, 0x00, 0x09}};

} // namespace iplug
