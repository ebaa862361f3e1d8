/*
 * Renders one mono or stereo audio file through the module into an output file. It checks the
 * request and picks the output format, then opens a session at the input's rate and channel count
 * and restores state and settings. It streams the file block by block through a render context
 * while a progress bar updates. The output is committed only after the writer closes, and a
 * summary with latency, peak and final parameter values is printed.
 */
#include <algorithm>

#include "tools/orvel-host/AudioFile.h"
#include "tools/orvel-host/AudioThread.h"
#include "tools/orvel-host/Commands.h"
#include "tools/orvel-host/HostError.h"
#include "tools/orvel-host/OutputFile.h"
#include "tools/orvel-host/PluginSession.h"
#include "tools/orvel-host/RenderContext.h"
#include "tools/orvel-host/Reports.h"
#include "tools/orvel-host/StateChunk.h"
#include "tools/orvel-host/StreamRender.h"

namespace orvel::host {

namespace {

// Adapts the audio file reader to the frame source that the stream renderer pulls from; Read
// passes on the reader's count.
class FileSource final : public FrameSource {
public:
  explicit FileSource(AudioFileReader& reader) : mReader(reader) {}
  int64_t Read(float* const* channels, int64_t frames) override { return mReader.Read(channels, frames); }

private:
  AudioFileReader& mReader;
};

// Adapts the audio file writer to the frame sink that the stream renderer pushes to.
class FileSink final : public FrameSink {
public:
  explicit FileSink(AudioFileWriter& writer) : mWriter(writer) {}
  void Write(const float* const* channels, int64_t frames) override { mWriter.Write(channels, frames); }

private:
  AudioFileWriter& mWriter;
};

// Blocks longer than this would only cost memory.
constexpr int32_t kLargestBlock = 65536;

} // namespace

int RenderCommand(const RenderRequest& request, const Console& console) {
  if (request.block < 1)
    throw UsageError("--block takes a number of frames from 1 up, not " + std::to_string(request.block));
  RefuseOutputAmongInputs(request.outputPath, {{"the input file", request.inputPath},
                                               {"the module", request.modulePath},
                                               {"the state file", request.statePath}});
  AudioFileReader reader(request.inputPath);
  if (reader.Channels() > 2)
    throw HostError(request.inputPath + " has " + std::to_string(reader.Channels()) +
                    " channels; orvel-host renders mono and stereo files only");
  if (reader.Frames() == 0)
    throw HostError(request.inputPath + " holds no audio frames; there is nothing to render");
  // The output format is settled from the input's format, channels and rate before the module is
  // loaded.
  const int format = OutputFormat(request.outputPath, reader.Format(), request.encoding, reader.Channels(),
                                  reader.SampleRate());

  PluginSession session(request.modulePath, reader.Channels(), static_cast<float>(reader.SampleRate()),
                        console);
  if (!request.statePath.empty())
    RestoreStateFile(session.Effect(), session.Parameters(), request.statePath, console);
  ApplySettings(session.Effect(), session.Parameters(), request.settings, console);
  // The block is capped at 65536 frames and, for a known length, at the file's frame count: a
  // 1000-frame file with --block 4096 renders as one 1000-frame block.
  int64_t block = std::min<int64_t>(request.block, kLargestBlock);
  if (reader.Frames() > 0)
    block = std::min(block, reader.Frames());
  RenderContext context(session.GetInstance(), session.Component());
  AudioThread audioThread;

  OutputFile output(request.outputPath);
  StreamOutcome outcome;
  WrittenLevels levels;
  // Starts as the chosen format and is replaced by the format the writer reports once closed.
  int written = format;
  {
    // The writer and the progress bar live in this scope, so both are finished and destroyed
    // before the output is committed.
    AudioFileWriter writer(output, format, reader.Channels(), reader.SampleRate());
    ProgressBar progress(console.err, reader.Frames(), reader.SampleRate(),
                         ProgressBar::Wanted(request.progress, console.quiet));
    FileSource source(reader);
    FileSink sink(writer);
    // Raw rendering keeps the plug-in's latency in the output; otherwise the output is aligned to
    // the input, as the summary states. Each progress callback redraws the bar and then calls
    // StopIfInterrupted.
    outcome = RenderStream(context, session.GetInstance().Controller(), audioThread, source, sink,
                           static_cast<int32_t>(block), !request.raw, [&](int64_t done) {
                             progress.Update(done);
                             StopIfInterrupted();
                           });
    progress.Finish();
    writer.Close();
    levels = writer.Levels();
    written = writer.Format();
  }
  // Commit follows the closed writer, so an exception out of the stream leaves the output
  // uncommitted.
  output.Commit();
  if (levels.limited > 0)
    console.Warn(std::to_string(levels.limited) + " samples of " + request.outputPath +
                 " were limited to full scale; lower Output or write --format float");

  RenderSummary summary;
  summary.input = request.inputPath;
  summary.output = request.outputPath;
  summary.inputFormat = FormatName(reader.Format());
  summary.outputFormat = FormatName(written);
  summary.state = request.statePath;
  summary.frames = outcome.frames;
  summary.sampleRate = reader.SampleRate();
  summary.channels = reader.Channels();
  summary.latency = outcome.latency;
  summary.block = static_cast<int32_t>(block);
  summary.raw = request.raw;
  summary.peak = levels.peak;
  // The limited count is kept only for formats that limit to full scale; otherwise it stays unset,
  // prints no line and shows as null in JSON.
  if (LimitsToFullScale(format))
    summary.limited = levels.limited;
  summary.params = ReadFinalValues(session.Effect(), session.Parameters());
  if (console.json)
    console.out << DumpJson(RenderSummaryJson(summary)) << '\n';
  else
    PrintRenderSummary(console.out, summary);
  return kExitSuccess;
}

} // namespace orvel::host
