/*
 * Prints the tool's version, then loads and registers the module and reports four things about it:
 * the main effect's first name, the package version, the manufacturer and the SDK version. The
 * report is either one JSON object or one text line. The exit code follows the registration
 * result, so a module that registers with an error still prints what it gave and then fails.
 */
#include <cstdio>

#include "OrvelVersion.h"
#include "tools/orvel-host/Commands.h"
#include "tools/orvel-host/Host.h"
#include "tools/orvel-host/HostError.h"
#include "tools/orvel-host/Reports.h"

namespace orvel::host {

namespace {

// Major number times 65536, plus minor times 256, plus patch.
std::string VersionText(uint32_t code) {
  // For example, code 66051 is 1·65536 + 2·256 + 3 and prints as 1.2.3; the major part is not
  // masked, so it takes every bit above the low 16.
  char text[32];
  std::snprintf(text, sizeof text, "%u.%u.%u", code >> 16, (code >> 8) & 0xFFu, code & 0xFFu);
  return text;
}

} // namespace

int VersionCommand(const std::string& modulePath, const Console& console) {
  // The tool's own version shows even when the module then fails to load.
  if (!console.json)
    console.out << "orvel-host " << kOrvelVersionText << '\n' << std::flush;
  Host host(modulePath, console.Echo());
  const RegistrationRecord& registration = host.Register();
  const EffectRecord* effect = registration.MainEffect();
  uint64_t sdk = 0;
  // Without an SDK version, the JSON field is null and the text line leaves the SDK part out; sdk
  // stays 0 and its text goes unused.
  const bool hasSdk = host.LoadedModule().GetSDKVersion(&sdk) == ACF_OK;
  char sdkText[32];
  std::snprintf(sdkText, sizeof sdkText, "0x%016llX", static_cast<unsigned long long>(sdk));
  const std::string name = effect && !effect->names.empty() ? effect->names.front() : std::string();
  if (console.json) {
    console.out
        << DumpJson(Json{
               {"version", kOrvelVersionText},
               {"module", modulePath},
               {"name", name.empty() ? Json(nullptr) : Json(name)},
               {"moduleVersion", registration.packageVersion ? Json(VersionText(*registration.packageVersion))
                                                             : Json(nullptr)},
               {"manufacturer", registration.manufacturer ? Json(*registration.manufacturer) : Json(nullptr)},
               {"sdkVersion", hasSdk ? Json(sdkText) : Json(nullptr)},
           })
        << '\n';
  } else {
    console.out << "module " << modulePath << ": " << (name.empty() ? std::string("(unnamed)") : name) << ' '
                << (registration.packageVersion ? VersionText(*registration.packageVersion) : "(no version)")
                << (registration.manufacturer ? " by " + *registration.manufacturer : "")
                << (hasSdk ? std::string(", SDK version ") + sdkText : "") << '\n';
  }
  // The report is printed in either case; only the registration result decides the exit code.
  return registration.result == ACF_OK ? kExitSuccess : kExitFailure;
}

} // namespace orvel::host
