/*
 * Loads the module, registers it and prints the registration record, either as JSON with the
 * collected traces, assertions and SDK version, or as text. The exit code follows the
 * registration's result.
 */
#include "tools/orvel-host/Commands.h"
#include "tools/orvel-host/Host.h"
#include "tools/orvel-host/HostError.h"
#include "tools/orvel-host/Reports.h"

namespace orvel::host {

int DescribeCommand(const std::string& modulePath, const Console& console) {
  // Traces go into the JSON report instead of standard error.
  Host host(modulePath, console.json ? nullptr : console.Echo());
  const RegistrationRecord& registration = host.Register();
  if (console.json) {
    Json report = RegistrationJson(registration, host.Services().Traces(), host.Services().Assertions());
    uint64_t version = 0;
    // The key is added only when the module answers the version query.
    if (host.LoadedModule().GetSDKVersion(&version) == ACF_OK)
      report["sdkVersion"] = version;
    console.out << DumpJson(report) << '\n';
  } else {
    PrintRegistration(console.out, registration);
  }
  return registration.result == ACF_OK ? kExitSuccess : kExitFailure;
}

} // namespace orvel::host
