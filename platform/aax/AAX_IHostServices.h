#pragma once

#include <cstdint>

#include "platform/aax/ACF.h"

// The host's trace and assertion services, reached from the host object with IID_AAX_IHostServices.
// A host that answers no such interface gets no traces and no reports.
struct AAX_IHostServices : IACFUnknown {
  virtual void Trace(int32_t priority, const char* message) = 0;
  virtual void HandleAssertFailure(const char* file, int32_t line, const char* note, int32_t flags) = 0;

protected:
  ~AAX_IHostServices() = default;
};
