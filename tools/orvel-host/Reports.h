#pragma once

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tools/orvel-host/host-side/HostServices.h"
#include "tools/orvel-host/Parameters.h"
#include "tools/orvel-host/host-side/RegistrationRecord.h"

namespace orvel::host {

// What the commands print: JSON for scripts (keys in a fixed order), text for people.
using Json = nlohmann::ordered_json;

Json RecordedCallJson(const RecordedCall& call);
Json RegistrationJson(const RegistrationRecord& registration, const std::vector<TraceMessage>& traces,
                      const std::vector<AssertionReport>& assertions);
void PrintRegistration(std::ostream& out, const RegistrationRecord& registration);

Json ParametersJson(const std::vector<HostParameter>& parameters);
void PrintParameters(std::ostream& out, const std::vector<HostParameter>& parameters);

struct RenderSummary {
  std::string input;
  std::string output;
  int64_t frames = 0;
  double sampleRate = 0.0;
  int channels = 0;
  int32_t latency = 0;
  int32_t block = 0;
  bool raw = false;
  FinalValues params;
};

Json RenderSummaryJson(const RenderSummary& summary);
void PrintRenderSummary(std::ostream& out, const RenderSummary& summary);

// A double as text that reads back to the same double.
std::string ExactNumber(double value);

} // namespace orvel::host
