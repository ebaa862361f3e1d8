/*
 * Implements the state commands. One saves a fresh instance's state, after any --set settings, to
 * a file; the other shows what a state file restores. Both open a PluginSession at a fixed rate
 * and channel count. Both report the file, its byte count and the parameter values read back from
 * the instance, as JSON or as text depending on console.json.
 */
#include "tools/orvel-host/Commands.h"
#include "tools/orvel-host/HostError.h"
#include "tools/orvel-host/OutputFile.h"
#include "tools/orvel-host/PluginSession.h"
#include "tools/orvel-host/Reports.h"
#include "tools/orvel-host/StateChunk.h"

namespace orvel::host {

namespace {

// The state does not depend on the rate or the channels; a session needs some.
constexpr float kStateSampleRate = 48000.0f;
constexpr int kStateChannels = 2;

void Report(const StateSummary& summary, const Console& console) {
  if (console.json)
    console.out << DumpJson(StateSummaryJson(summary)) << '\n';
  else
    PrintStateSummary(console.out, summary);
}

} // namespace

int StateSaveCommand(const std::string& modulePath, const std::string& file,
                     const std::vector<Setting>& settings, const Console& console) {
  // Runs before the session opens, so a refused path costs no module load.
  RefuseOutputAmongInputs(file, {{"the module", modulePath}});
  PluginSession session(modulePath, kStateChannels, kStateSampleRate, console);
  ApplySettings(session.Effect(), session.Parameters(), settings, console);
  const std::optional<std::vector<unsigned char>> chunk = SavedChunk(session.Effect());
  if (!chunk)
    throw HostError("the plug-in gives no saved state");
  WriteStateFile(file, *chunk);
  // The values are read after the settings and the save, so the report shows what the saved state
  // holds.
  Report({file, chunk->size(), ReadFinalValues(session.Effect(), session.Parameters())}, console);
  return kExitSuccess;
}

int StateShowCommand(const std::string& modulePath, const std::string& file, const Console& console) {
  PluginSession session(modulePath, kStateChannels, kStateSampleRate, console);
  // The reported byte count is the file's length, even when it differs from a complete state.
  const size_t bytes = RestoreStateFile(session.Effect(), session.Parameters(), file, console);
  Report({file, bytes, ReadFinalValues(session.Effect(), session.Parameters())}, console);
  return kExitSuccess;
}

} // namespace orvel::host
