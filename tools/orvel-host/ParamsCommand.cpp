/*
 * Lists an effect's host parameters as they stand once a two-channel session at the default rate
 * is open, a saved state file has been restored when one is named, and the requested settings are
 * applied. The list is printed as JSON or as a table.
 */
#include "tools/orvel-host/Commands.h"
#include "tools/orvel-host/HostError.h"
#include "tools/orvel-host/PluginSession.h"
#include "tools/orvel-host/Reports.h"
#include "tools/orvel-host/StateChunk.h"

namespace orvel::host {

namespace {

// Instances run at 48 kHz when no audio sets the rate.
constexpr float kDefaultSampleRate = 48000.0f;

} // namespace

int ParamsCommand(const ParamsRequest& request, const Console& console) {
  PluginSession session(request.modulePath, 2, kDefaultSampleRate, console);
  if (!request.statePath.empty())
    RestoreStateFile(session.Effect(), session.Parameters(), request.statePath, console);
  // Settings are applied after the state so that a value set explicitly wins over the saved one.
  ApplySettings(session.Effect(), session.Parameters(), request.settings, console);
  if (console.json)
    console.out << DumpJson(ParametersJson(session.Effect(), session.Parameters())) << '\n';
  else
    PrintParameters(console.out, session.Effect(), session.Parameters());
  return kExitSuccess;
}

} // namespace orvel::host
