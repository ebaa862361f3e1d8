#pragma once

#include <cstdint>

#include "platform/aax/ACF.h"

struct AAX_IHostServices;

// The module's access to the host's trace and assertion services. The host that starts the module
// (ACFStartup) serves every thread until it shuts the module down; during a registration call the
// registering host serves that thread. Where no services are installed, traces and reports go nowhere.
class AAX_CHostServices {
public:
  // Keeps the services that the host object answers to IID_AAX_IHostServices for the whole module
  // until the same host uninstalls them; a null host, or one without services, adds none.
  static void Install(IACFUnknown* host);
  static void Uninstall(IACFUnknown* host);

  // Installs the services that the host object answers to IID_AAX_IHostServices until the scope
  // ends, then puts back what was installed before. A null host, or one without services, installs none.
  class Scope {
  public:
    explicit Scope(IACFUnknown* host);
    ~Scope();
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

  private:
    AAX_IHostServices* mServices = nullptr;
    AAX_IHostServices* mPrevious;
  };

  static void Trace(int32_t priority, const char* format, ...) __attribute__((format(printf, 2, 3)));
  // Reported with flag 1; the caller carries on.
  static void HandleAssertFailure(const char* file, int32_t line, const char* note);
};

// Reports a failed condition to the host, with its source position and text, and carries on.
#define AAX_ASSERT(condition)                                                                                \
  do {                                                                                                       \
    if (!(condition))                                                                                        \
      AAX_CHostServices::HandleAssertFailure(__FILE__, __LINE__, #condition);                                \
  } while (false)
