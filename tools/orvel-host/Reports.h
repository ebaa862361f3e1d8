#pragma once

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/aax/AAX_IACFEffectParameters.h"
#include "tools/orvel-host/Parameters.h"
#include "tools/orvel-host/host-side/HostServices.h"
#include "tools/orvel-host/host-side/RegistrationRecord.h"

namespace orvel::host {

// What the commands print: JSON for scripts (keys in a fixed order), text for people.
using Json = nlohmann::ordered_json;

// The text with every byte that is not part of valid UTF-8 written as "\xHH", so that any file
// name or text the module gives can go into JSON.
std::string SafeText(std::string_view text);
// The JSON as text, every string and key made safe first; it never throws.
std::string DumpJson(const Json& json);

Json RecordedCallJson(const RecordedCall& call);
Json RegistrationJson(const RegistrationRecord& registration, const std::vector<TraceMessage>& traces,
                      const std::vector<AssertionReport>& assertions);
void PrintRegistration(std::ostream& out, const RegistrationRecord& registration);

// Each parameter with its range, unit, default and the instance's current value.
Json ParametersJson(const AAX_IACFEffectParameters& effect, const std::vector<HostParameter>& parameters);
void PrintParameters(std::ostream& out, const AAX_IACFEffectParameters& effect,
                     const std::vector<HostParameter>& parameters);

struct RenderSummary {
  std::string input;
  std::string output;
  std::string inputFormat;
  std::string outputFormat;
  std::string state; // the restored state file, if any
  int64_t frames = 0;
  double sampleRate = 0.0;
  int channels = 0;
  int32_t latency = 0;
  int32_t block = 0;
  bool raw = false;
  float peak = 0.0f;              // the output's largest magnitude
  std::optional<int64_t> limited; // samples limited to full scale, for integer encodings
  FinalValues params;
};

Json RenderSummaryJson(const RenderSummary& summary);
void PrintRenderSummary(std::ostream& out, const RenderSummary& summary);

// A saved state file and the values it holds once restored.
struct StateSummary {
  std::string file;
  size_t bytes = 0;
  FinalValues params;
};

Json StateSummaryJson(const StateSummary& summary);
void PrintStateSummary(std::ostream& out, const StateSummary& summary);

} // namespace orvel::host
