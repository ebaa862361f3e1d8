#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "tools/orvel-host/AudioBuffer.h"
#include "tools/orvel-host/Reports.h"

namespace orvel::host {

// The host's commands. Each prints its report to out (JSON when asked), traces and assertion
// reports of the module to err, and returns the exit code; failures throw HostError.

struct Setting {
  std::string name;
  std::string text;
};

// "NAME=TEXT", split at the first "="; throws HostError for a text without one or without a name.
Setting ParseSetting(std::string_view text);

int DescribeCommand(const std::string& modulePath, bool json, std::ostream& out, std::ostream& err);
int ParamsCommand(const std::string& modulePath, bool json, std::ostream& out, std::ostream& err);

struct RenderRequest {
  std::string modulePath;
  std::vector<Setting> settings;
  int32_t block = 512;
  bool raw = false;
};

struct RenderResult {
  AudioBuffer output;
  RenderSummary summary;  // without the file names
};

// Loads the module, instantiates it at the input's rate in the component for the input's
// channels, applies the settings by their typed texts and renders on the audio thread.
RenderResult RenderThroughModule(const RenderRequest& request, const AudioBuffer& input, std::ostream& err);

int RenderCommand(const RenderRequest& request, const std::string& inputPath, const std::string& outputPath,
                  bool json, std::ostream& out, std::ostream& err);

// The settings the demo renders with; selectors are set by the digits the host shows for them.
const std::vector<Setting>& DemoSettings();
int DemoCommand(const std::string& modulePath, const std::string& outDir, bool json, std::ostream& out,
                std::ostream& err);

} // namespace orvel::host
