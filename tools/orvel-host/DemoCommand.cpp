/*
 * Makes the demo: creates the output folder, writes the fixed test signal there as demo-in.wav,
 * and renders it with the demo settings into demo-out.wav through RenderCommand, whose exit code
 * it returns.
 */
#include <filesystem>
#include <system_error>

#include "tools/orvel-host/AudioFile.h"
#include "tools/orvel-host/Commands.h"
#include "tools/orvel-host/DemoSignal.h"
#include "tools/orvel-host/FilePath.h"
#include "tools/orvel-host/HostError.h"

namespace orvel::host {

const std::vector<Setting>& DemoSettings() {
  // This vector is built once, on the first call, and every call returns the same vector.
  static const std::vector<Setting> settings = {
      {"Low Boost", "5"},  {"Low Atten", "3"}, {"High Boost", "4"},
      {"High Atten", "2"}, {"Output", "-2"},   {"High Freqency", "4"},
  };
  return settings;
}

int DemoCommand(const std::string& modulePath, const std::string& outDir, ProgressBar::Mode progress,
                const Console& console) {
  std::error_code error;
  std::filesystem::create_directories(SystemPath(outDir), error);
  // create_directories also succeeds when the folder already exists, so only a real failure lands
  // here.
  if (error)
    throw HostError("cannot make the folder " + outDir + ": " + error.message());
  RenderRequest request;
  request.modulePath = modulePath;
  request.inputPath = Utf8Path(SystemPath(outDir) / "demo-in.wav");
  request.outputPath = Utf8Path(SystemPath(outDir) / "demo-out.wav");
  request.settings = DemoSettings();
  request.progress = progress;
  WriteFloatWav(request.inputPath, MakeDemoSignal());
  return RenderCommand(request, console);
}

} // namespace orvel::host
