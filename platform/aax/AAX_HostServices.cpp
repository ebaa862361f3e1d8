#include "platform/aax/AAX_HostServices.h"

#include <cstdarg>
#include <cstdio>

#include "platform/aax/AAX_IHostServices.h"

namespace {

thread_local AAX_IHostServices* tInstalledServices = nullptr;

constexpr int32_t kAssertFlags = 1;

} // namespace

AAX_CHostServices::Scope::Scope(IACFUnknown* host) : mPrevious(tInstalledServices) {
  void* services = nullptr;
  if (host && host->QueryInterface(IID_AAX_IHostServices, &services) == ACF_OK && services) {
    mServices = static_cast<AAX_IHostServices*>(services);
    tInstalledServices = mServices;
  }
}

AAX_CHostServices::Scope::~Scope() {
  if (!mServices)
    return;
  tInstalledServices = mPrevious;
  mServices->Release();
}

void AAX_CHostServices::Trace(int32_t priority, const char* format, ...) {
  AAX_IHostServices* services = tInstalledServices;
  if (!services)
    return;
  char message[1024];
  va_list arguments;
  va_start(arguments, format);
  std::vsnprintf(message, sizeof message, format, arguments);
  va_end(arguments);
  services->Trace(priority, message);
}

void AAX_CHostServices::HandleAssertFailure(const char* file, int32_t line, const char* note) {
  if (AAX_IHostServices* services = tInstalledServices)
    services->HandleAssertFailure(file, line, note, kAssertFlags);
}
