#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/orvel-host/Console.h"
#include "tools/orvel-host/ProgressBar.h"
#include "tools/orvel-host/Settings.h"

namespace orvel::host {

// The host's commands, one file each. Each prints its report to the console's out (JSON when
// asked), warnings and the module's traces to its err, and returns the exit code; failures leave
// as HostError (exit 1) or UsageError (exit 2). modulePath is the module file exactly.

int DescribeCommand(const std::string& modulePath, const Console& console);

// The host parameters after the state and the settings, if any, are applied.
struct ParamsRequest {
  std::string modulePath;
  std::string statePath;
  std::vector<Setting> settings;
};
int ParamsCommand(const ParamsRequest& request, const Console& console);

struct RenderRequest {
  std::string modulePath;
  std::string inputPath;
  std::string outputPath;
  std::string statePath; // restored before the settings
  std::vector<Setting> settings;
  int32_t block = 512;
  bool raw = false;
  std::string encoding; // the output's, by OutputFormat's names; empty for the default
  ProgressBar::Mode progress = ProgressBar::Mode::Automatic;
};
// Streams the input file through the module into the output file.
int RenderCommand(const RenderRequest& request, const Console& console);

// The settings the demo renders with; selectors are set by the digits the host shows for them.
const std::vector<Setting>& DemoSettings();
int DemoCommand(const std::string& modulePath, const std::string& outDir, ProgressBar::Mode progress,
                const Console& console);

// Writes the plug-in's saved state after the settings into file, exactly as the plug-in gives it.
int StateSaveCommand(const std::string& modulePath, const std::string& file,
                     const std::vector<Setting>& settings, const Console& console);
// Restores file into a fresh instance and prints its parameters.
int StateShowCommand(const std::string& modulePath, const std::string& file, const Console& console);

// The tool's version, then the module's.
int VersionCommand(const std::string& modulePath, const Console& console);

} // namespace orvel::host
