#include "platform/aax/AAX_HostServices.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <vector>

#include "platform/aax/AAX_IHostServices.h"

namespace {

thread_local AAX_IHostServices* tInstalledServices = nullptr;

// The services of every host that has started the module and not yet shut it down; the latest
// serves. A call holds a reference of its own instead of the lock, so that the host may trace,
// report or uninstall from inside it, and Uninstall never releases services in use elsewhere.
std::mutex gModuleServicesLock;
std::vector<AAX_IHostServices*> gModuleServices;

constexpr int32_t kAssertFlags = 1;

AAX_IHostServices* ServicesOf(IACFUnknown* host) {
  void* services = nullptr;
  if (host && host->QueryInterface(IID_AAX_IHostServices, &services) == ACF_OK && services)
    return static_cast<AAX_IHostServices*>(services);
  return nullptr;
}

// Runs call with the services serving this thread, if any.
template <class Call> void WithServices(Call&& call) {
  if (AAX_IHostServices* services = tInstalledServices) {
    call(*services);
    return;
  }
  AAX_IHostServices* serving = nullptr;
  {
    const std::lock_guard<std::mutex> lock(gModuleServicesLock);
    if (gModuleServices.empty())
      return;
    serving = gModuleServices.back();
    serving->AddRef();
  }
  call(*serving);
  serving->Release();
}

} // namespace

void AAX_CHostServices::Install(IACFUnknown* host) {
  if (AAX_IHostServices* services = ServicesOf(host)) {
    const std::lock_guard<std::mutex> lock(gModuleServicesLock);
    gModuleServices.push_back(services);
  }
}

void AAX_CHostServices::Uninstall(IACFUnknown* host) {
  AAX_IHostServices* services = ServicesOf(host);
  if (!services)
    return;
  AAX_IHostServices* kept = nullptr;
  {
    const std::lock_guard<std::mutex> lock(gModuleServicesLock);
    const auto found = std::find(gModuleServices.rbegin(), gModuleServices.rend(), services);
    if (found != gModuleServices.rend()) {
      kept = *found;
      gModuleServices.erase(std::next(found).base());
    }
  }
  services->Release();
  if (kept)
    kept->Release();
}

AAX_CHostServices::Scope::Scope(IACFUnknown* host)
    : mServices(ServicesOf(host)), mPrevious(tInstalledServices) {
  if (mServices)
    tInstalledServices = mServices;
}

AAX_CHostServices::Scope::~Scope() {
  if (!mServices)
    return;
  tInstalledServices = mPrevious;
  mServices->Release();
}

void AAX_CHostServices::Trace(int32_t priority, const char* format, ...) {
  char message[1024];
  va_list arguments;
  va_start(arguments, format);
  std::vsnprintf(message, sizeof message, format, arguments);
  va_end(arguments);
  WithServices([&](AAX_IHostServices& services) { services.Trace(priority, message); });
}

void AAX_CHostServices::HandleAssertFailure(const char* file, int32_t line, const char* note) {
  WithServices(
      [&](AAX_IHostServices& services) { services.HandleAssertFailure(file, line, note, kAssertFlags); });
}
