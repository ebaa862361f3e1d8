/*
 * Carries out the describe, params, render and demo commands. Each one builds a Host on the module
 * path and works from the effect the module registered. Render checks the block size, picks the
 * component matching the audio's channel count, builds an Instance and RenderContext at the
 * audio's rate and applies each setting by parameter name. It then runs RenderOffline on an
 * AudioThread while a ProgressBar writes to err. Render and demo share RenderAndReport, which
 * writes the output as a float WAV and prints a text or JSON summary.
 */
#include "tools/orvel-host/Commands.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <system_error>

#include "tools/orvel-host/AudioThread.h"
#include "tools/orvel-host/DemoSignal.h"
#include "tools/orvel-host/Host.h"
#include "tools/orvel-host/HostError.h"
#include "tools/orvel-host/Instance.h"
#include "tools/orvel-host/OfflineRender.h"
#include "tools/orvel-host/Parameters.h"
#include "tools/orvel-host/ProgressBar.h"
#include "tools/orvel-host/RenderContext.h"
#include "tools/orvel-host/Wav.h"

namespace orvel::host {

namespace {

// Instances run at 48 kHz when no audio sets the rate.
constexpr float kDefaultSampleRate = 48000.0f;

// Lists the input channel counts of added components for the mismatch message, for example "1 or
// 2" when there is a mono and a stereo component. Components that were not added are skipped, and
// if none is added the result is "none".
std::string ChannelCounts(const EffectRecord& effect) {
  std::string counts;
  for (const ComponentRecord& component : effect.components)
    if (component.added)
      counts += (counts.empty() ? "" : " or ") + std::to_string(component.InputChannels());
  return counts.empty() ? "none" : counts;
}

} // namespace

// Splits at the first '=', so the text may itself contain '=': "Gain=a=b" gives the name "Gain"
// and the text "a=b". A missing '=' or an empty name throws, while an empty text such as "Gain="
// is accepted.
Setting ParseSetting(std::string_view text) {
  const size_t equals = text.find('=');
  if (equals == std::string_view::npos || equals == 0)
    throw HostError("--set takes NAME=TEXT, not \"" + std::string(text) + "\"");
  return {std::string(text.substr(0, equals)), std::string(text.substr(equals + 1))};
}

int DescribeCommand(const std::string& modulePath, bool json, std::ostream& out, std::ostream& err) {
  // The host is given err only in JSON mode, so out carries nothing but the JSON document.
  Host host(modulePath, json ? &err : nullptr);
  const RegistrationRecord& registration = host.Register();
  if (json) {
    Json report = RegistrationJson(registration, host.Services().Traces(), host.Services().Assertions());
    // sdkVersion is added only when the module reports it with ACF_OK.
    uint64_t version = 0;
    if (host.LoadedModule().GetSDKVersion(&version) == ACF_OK)
      report["sdkVersion"] = version;
    out << report.dump(2) << '\n';
  } else {
    PrintRegistration(out, registration);
    for (const TraceMessage& trace : host.Services().Traces())
      out << "trace             " << trace.message << '\n';
    for (const AssertionReport& report : host.Services().Assertions())
      out << "assertion         " << report.file << ':' << report.line << ": " << report.note << '\n';
  }
  // The exit code follows the registration result, and the report is printed either way.
  return registration.result == ACF_OK ? 0 : 1;
}

int ParamsCommand(const std::string& modulePath, bool json, std::ostream& out, std::ostream& err) {
  Host host(modulePath, &err);
  const EffectRecord& effect = host.RegisteredEffect();
  const auto component = std::find_if(effect.components.begin(), effect.components.end(),
                                      [](const ComponentRecord& candidate) { return candidate.added; });
  if (component == effect.components.end())
    throw HostError("the module's effect has no component");
  // No audio is involved, so the instance uses the first added component and the default 48 kHz
  // rate.
  const Instance instance(effect, *component, kDefaultSampleRate);
  const std::vector<HostParameter> parameters = ListParameters(instance.Effect());
  if (json)
    out << ParametersJson(parameters).dump(2) << '\n';
  else
    PrintParameters(out, parameters);
  return 0;
}

RenderResult RenderThroughModule(const RenderRequest& request, const AudioBuffer& input, std::ostream& err) {
  if (request.block < 1)
    throw HostError("--block must be at least 1, not " + std::to_string(request.block));
  Host host(request.modulePath, &err);
  const EffectRecord& effect = host.RegisteredEffect();
  // The component is chosen by the input's channel count. When none matches, the error lists the
  // counts that would work.
  const ComponentRecord* component = effect.ComponentFor(input.Channels());
  if (!component)
    throw HostError("the input has " + std::to_string(input.Channels()) + " channels; the module takes " +
                    ChannelCounts(effect));

  Instance instance(effect, *component, static_cast<float>(input.sampleRate));
  RenderContext context(instance, *component);
  const std::vector<HostParameter> parameters = ListParameters(instance.Effect());
  // Settings are applied in the order given. Each one is looked up by name, and its text is
  // converted through the parameter before the update.
  for (const Setting& setting : request.settings) {
    const HostParameter& parameter = FindParameter(parameters, setting.name);
    UpdateParameter(instance.Effect(), parameter, NormalizedFromText(instance.Effect(), parameter, setting.text));
  }

  AudioThread audioThread;
  ProgressBar progress(err, input.Frames(), ProgressBar::Wanted(input.Frames(), input.sampleRate));
  // The flag passed is the inverse of request.raw. The callback forwards the number of frames done
  // to the progress bar.
  RenderOutcome outcome = RenderOffline(context, instance.Controller(), audioThread, input, request.block,
                                        !request.raw, [&](int64_t done) { progress.Update(done); });
  progress.Finish();

  RenderResult result;
  result.summary.frames = outcome.output.Frames();
  result.summary.sampleRate = input.sampleRate;
  result.summary.channels = outcome.output.Channels();
  result.summary.latency = outcome.latency;
  result.summary.block = request.block;
  result.summary.raw = request.raw;
  // Values are read after rendering, so the summary shows where the parameters ended up.
  result.summary.params = ReadFinalValues(instance.Effect(), parameters);
  result.output = std::move(outcome.output);
  return result;
}

namespace {

// Renders the input, writes the output file and prints the summary.
int RenderAndReport(const RenderRequest& request, const AudioBuffer& input, const std::string& inputPath,
                    const std::string& outputPath, bool json, std::ostream& out, std::ostream& err) {
  // The file paths are filled in here because RenderThroughModule works only on buffers and does
  // not know them.
  RenderResult result = RenderThroughModule(request, input, err);
  WriteFloatWav(outputPath, result.output);
  result.summary.input = inputPath;
  result.summary.output = outputPath;
  if (json)
    out << RenderSummaryJson(result.summary).dump(2) << '\n';
  else
    PrintRenderSummary(out, result.summary);
  return 0;
}

} // namespace

int RenderCommand(const RenderRequest& request, const std::string& inputPath, const std::string& outputPath,
                  bool json, std::ostream& out, std::ostream& err) {
  const AudioBuffer input = ReadAudioFile(inputPath);
  // Files with more than two channels are refused before the module is loaded.
  if (input.Channels() > 2)
    throw HostError(inputPath + " has " + std::to_string(input.Channels()) + " channels; only mono and stereo files render");
  return RenderAndReport(request, input, inputPath, outputPath, json, out, err);
}

// Built once on first use. These pairs go through the same name lookup and text conversion as
// --set values.
const std::vector<Setting>& DemoSettings() {
  static const std::vector<Setting> settings = {
      {"Low Boost", "5"},  {"Low Atten", "3"}, {"High Boost", "4"},
      {"High Atten", "2"}, {"Output", "-2"},   {"High Freqency", "4"},
  };
  return settings;
}

int DemoCommand(const std::string& modulePath, const std::string& outDir, bool json, std::ostream& out,
                std::ostream& err) {
  std::error_code error;
  // The error_code form reports failure without throwing, so the failure can become a HostError. A
  // folder that already exists is not an error.
  std::filesystem::create_directories(outDir, error);
  if (error)
    throw HostError("cannot make the folder " + outDir + ": " + error.message());
  const std::string inputPath = (std::filesystem::path(outDir) / "demo-in.wav").string();
  const std::string outputPath = (std::filesystem::path(outDir) / "demo-out.wav").string();

  const AudioBuffer input = MakeDemoSignal();
  // The input file is written before rendering, so it stays in the folder even if the render then
  // throws.
  WriteFloatWav(inputPath, input);
  // Block and raw keep RenderRequest's defaults; only the module path and settings are set here.
  RenderRequest request;
  request.modulePath = modulePath;
  request.settings = DemoSettings();
  return RenderAndReport(request, input, inputPath, outputPath, json, out, err);
}

} // namespace orvel::host
