#include <algorithm>
#include <filesystem>
#include <system_error>

#include "tools/orvel-host/AudioFile.h"
#include "tools/orvel-host/AudioThread.h"
#include "tools/orvel-host/Commands.h"
#include "tools/orvel-host/HostError.h"
#include "tools/orvel-host/PluginSession.h"
#include "tools/orvel-host/RenderContext.h"
#include "tools/orvel-host/Reports.h"
#include "tools/orvel-host/StateChunk.h"
#include "tools/orvel-host/StreamRender.h"

namespace orvel::host {

namespace {

class FileSource final : public FrameSource {
public:
  explicit FileSource(AudioFileReader& reader) : mReader(reader) {}
  int64_t Read(float* const* channels, int64_t frames) override { return mReader.Read(channels, frames); }

private:
  AudioFileReader& mReader;
};

class FileSink final : public FrameSink {
public:
  explicit FileSink(AudioFileWriter& writer) : mWriter(writer) {}
  void Write(const float* const* channels, int64_t frames) override { mWriter.Write(channels, frames); }

private:
  AudioFileWriter& mWriter;
};

bool SameFile(const std::string& a, const std::string& b) {
  std::error_code error;
  return std::filesystem::equivalent(a, b, error);
}

} // namespace

int RenderCommand(const RenderRequest& request, const Console& console) {
  if (request.block < 1)
    throw UsageError("--block takes a number of frames from 1 up, not " + std::to_string(request.block));
  AudioFileReader reader(request.inputPath);
  if (reader.Channels() > 2)
    throw HostError(request.inputPath + " has " + std::to_string(reader.Channels()) +
                    " channels; orvel-host renders mono and stereo files only");
  if (reader.Frames() == 0)
    throw HostError(request.inputPath + " holds no audio frames; there is nothing to render");
  if (SameFile(request.inputPath, request.outputPath))
    throw UsageError("the output " + request.outputPath + " is the input file; name another output");
  const int format = OutputFormat(request.outputPath, reader.Format(), request.encoding, reader.Channels(),
                                  reader.SampleRate());

  PluginSession session(request.modulePath, reader.Channels(), static_cast<float>(reader.SampleRate()),
                        console);
  if (!request.statePath.empty())
    RestoreSavedChunk(session.Effect(), ReadStateFile(request.statePath));
  ApplySettings(session.Effect(), session.Parameters(), request.settings, console);
  // Blocks longer than the file would only cost memory.
  const auto block = static_cast<int32_t>(
      reader.Frames() > 0 ? std::min<int64_t>(request.block, reader.Frames()) : request.block);
  RenderContext context(session.GetInstance(), session.Component());
  AudioThread audioThread;

  AudioFileWriter writer(request.outputPath, format, reader.Channels(), reader.SampleRate());
  StreamOutcome outcome;
  try {
    ProgressBar progress(console.err, reader.Frames(), reader.SampleRate(),
                         ProgressBar::Wanted(request.progress, console.quiet));
    FileSource source(reader);
    FileSink sink(writer);
    outcome = RenderStream(context, session.GetInstance().Controller(), audioThread, source, sink, block,
                           !request.raw, [&](int64_t done) { progress.Update(done); });
    progress.Finish();
    writer.Close();
  } catch (...) {
    std::error_code error;
    std::filesystem::remove(request.outputPath, error);
    throw;
  }

  RenderSummary summary;
  summary.input = request.inputPath;
  summary.output = request.outputPath;
  summary.inputFormat = FormatName(reader.Format());
  summary.outputFormat = FormatName(format);
  summary.state = request.statePath;
  summary.frames = outcome.frames;
  summary.sampleRate = reader.SampleRate();
  summary.channels = reader.Channels();
  summary.latency = outcome.latency;
  summary.block = block;
  summary.raw = request.raw;
  summary.params = ReadFinalValues(session.Effect(), session.Parameters());
  if (console.json)
    console.out << DumpJson(RenderSummaryJson(summary)) << '\n';
  else
    PrintRenderSummary(console.out, summary);
  return kExitSuccess;
}

} // namespace orvel::host
