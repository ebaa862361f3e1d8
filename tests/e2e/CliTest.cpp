// The orvel-host command line: its error roads in-process, its exit codes and main roads through
// the built binary.
#include <dlfcn.h>
#include <sndfile.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "TestPaths.h"
#include "tests/e2e/ChildProcess.h"
#include "tests/e2e/CliRun.h"
#include "tests/e2e/ModuleFixture.h"
#include "tests/support/TestFolder.h"
#include "tools/orvel-host/AudioFile.h"
#include "tools/orvel-host/Cli.h"
#include "tools/orvel-host/Reports.h"
#include "tools/orvel-host/Settings.h"
#include "tools/orvel-host/StateChunk.h"

namespace orvel::host {
namespace {

using testing::ChildRun;
using testing::RunChild;

using testing::CliRun;
using testing::RunCommand;

// Runs the built host as a child process, its path put first as argv[0], so the exit code and
// standard error are what a shell would see.
ChildRun RunBinary(std::vector<std::string> arguments, const std::string& folder = {}) {
  arguments.insert(arguments.begin(), ORVEL_HOST_PATH);
  return RunChild(arguments, folder);
}

// Builds the label for SCOPED_TRACE; every argument is followed by one space, the last included.
std::string Joined(const std::vector<std::string>& arguments) {
  std::string text;
  for (const std::string& argument : arguments)
    text += argument + " ";
  return text;
}

// A shared library that is no plug-in module: the C maths library this program uses.
std::string MathLibraryPath() {
  // dladdr maps the address of sin to the file of the loaded library that holds it; the path is
  // empty when dladdr fails or names no file.
  Dl_info info{};
  double (*const sine)(double) = &::sin;
  return dladdr(reinterpret_cast<void*>(sine), &info) && info.dli_fname ? info.dli_fname : "";
}

// Writes the bytes exactly as given, NULs included, so tests can lay down empty or malformed
// files.
void WriteBytes(const std::string& path, const std::string& bytes) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  std::fwrite(bytes.data(), 1, bytes.size(), file);
  std::fclose(file);
}

// Each test gets a fresh folder holding a 4000-frame mono file with an impulse at frame 1000 and a
// 3000-frame stereo noise file; TearDown removes the folder and all it holds.
class HostCli : public ::testing::Test {
protected:
  void SetUp() override {
    folder = support::MakeTestFolder("orvel-cli-");
    WriteFloatWav(PathOf("mono.wav"), testing::Impulse(1, 4000, 1000));
    WriteFloatWav(PathOf("stereo.wav"), testing::Noise(2, 3000));
  }
  void TearDown() override { std::filesystem::remove_all(folder); }
  std::string PathOf(const std::string& name) const { return (folder / name).string(); }

  std::filesystem::path folder;
  const std::string module = ORVEL_MODULE_PATH;
};

TEST_F(HostCli, TheBinaryExitsWithZeroOneOrTwo) {
  struct Case {
    std::vector<std::string> arguments;
    int code;
  };
  // Exit code 0 is success; 2 is a usage error, such as no command, an unknown command or option,
  // or a value the option cannot take; 1 is a failure at run time, such as a missing input file or
  // module.
  const Case cases[] = {
      {{"--help"}, 0},
      {{"render", "--help"}, 0},
      {{"--version", "--module", module}, 0},
      {{"params", "--module", module}, 0},
      {{}, 2},
      {{"frobnicate"}, 2},
      {{"describe", "--bogus"}, 2},
      {{"--block", "abc"}, 2},
      {{"render", PathOf("mono.wav"), PathOf("out.wav"), "--block", "abc"}, 2},
      {{"render", PathOf("mono.wav")}, 2},
      {{"render", PathOf("mono.wav"), PathOf("out.wav"), "--set", "Low Boost=abc", "--module", module}, 2},
      {{"render", PathOf("missing.wav"), PathOf("out.wav"), "--module", module}, 1},
      {{"describe", "--module", PathOf("missing.so")}, 1},
      {{"--version", "--module", PathOf("missing.so")}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Joined(c.arguments));
    const ChildRun run = RunBinary(c.arguments);
    EXPECT_EQ(run.code, c.code) << run.err;
    if (c.code == 0) {
      EXPECT_EQ(run.err, "");
    } else {
      // Every failure writes one line to standard error, starting with the tool's error prefix.
      EXPECT_EQ(run.err.rfind("orvel-host: error: ", 0), 0u) << run.err;
      // The first newline must be the last character, so the message is exactly one line, ending
      // in its only newline.
      EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << run.err;
    }
    if (c.code == 2) {
      // Usage errors also point the reader to the help.
      EXPECT_NE(run.err.find("see 'orvel-host"), std::string::npos) << run.err;
    }
  }
}

TEST_F(HostCli, VersionNamesTheToolAndTheModule) {
  const ChildRun run = RunBinary({"--version", "--module", module});
  ASSERT_EQ(run.code, 0) << run.err;
  // The tool's own version must open the output, on its first line; the module's name, version and
  // path follow later in the text.
  EXPECT_EQ(run.out.rfind("orvel-host 1.0.0\n", 0), 0u) << run.out;
  EXPECT_NE(run.out.find("Orvel 1.0.0 by Morrow Quill"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find(module), std::string::npos) << run.out;

  // The JSON form is run in-process and must report the module's version, name and manufacturer as
  // fields.
  const CliRun json = RunCommand({"--version", "--json", "--module", module});
  ASSERT_EQ(json.code, 0) << json.err;
  const Json version = Json::parse(json.out);
  EXPECT_EQ(version["version"], "1.0.0");
  EXPECT_EQ(version["name"], "Orvel");
  EXPECT_EQ(version["manufacturer"], "Morrow Quill");
}

// Quiet is for scripts that read the exit code: no report, no warning, the file still written.
TEST_F(HostCli, QuietPrintsNothingButErrors) {
  // Each command gets -q and the module appended; Output=99 lies outside the parameter's -12 to 12
  // dB range, so without -q it would warn about the limit.
  for (const std::vector<std::string>& command : std::vector<std::vector<std::string>>{
           {"render", PathOf("stereo.wav"), PathOf("q.wav"), "--set", "Output=99"},
           {"params"},
           {"state", "save", PathOf("q.state")},
           {"--version"}}) {
    std::vector<std::string> arguments = command;
    arguments.insert(arguments.end(), {"-q", "--module", module});
    SCOPED_TRACE(Joined(arguments));
    const CliRun run = RunCommand(arguments);
    EXPECT_EQ(run.code, 0);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "");
  }
  // Quiet changes only what is printed: the render still writes all 3000 frames.
  EXPECT_EQ(ReadAudioFile(PathOf("q.wav")).Frames(), 3000);
  // Errors are still printed under -q, with exit code 1.
  const CliRun failed =
      RunCommand({"render", PathOf("missing.wav"), PathOf("r.wav"), "-q", "--module", module});
  EXPECT_EQ(failed.code, 1);
  EXPECT_NE(failed.err.find("error: cannot read"), std::string::npos);
}

// Every bad input gets one line, a clear reason and its exit code, and leaves no output behind.
TEST_F(HostCli, RefusesBadInputWithOneLineAndItsCode) {
  // Sets up one bad input of each kind: a folder, a file of header bytes and filler that
  // libsndfile must refuse, a file of zero frames, a three-channel file, an empty file nobody may
  // read, and a state file one byte past the largest the host accepts.
  std::filesystem::create_directories(folder / "a-folder");
  WriteBytes(PathOf("corrupt.wav"),
             std::string("RIFF\x24\x00\x00\x00WAVEfmt ", 16) + std::string(40, '\xff'));
  WriteFloatWav(PathOf("empty.wav"), testing::Silence(2, 0));
  WriteFloatWav(PathOf("three.wav"), testing::Noise(3, 100));
  WriteBytes(PathOf("locked.wav"), "");
  std::filesystem::permissions(PathOf("locked.wav"), std::filesystem::perms::none);
  WriteBytes(PathOf("huge.state"), std::string(kLargestStateFile + 1, '\0'));
  // Builds a render of the given input to out.wav with the module, extra arguments appended last.
  const auto render = [&](const std::string& input, std::vector<std::string> more = {}) {
    std::vector<std::string> arguments = {"render", input, PathOf("out.wav"), "--module", module};
    arguments.insert(arguments.end(), more.begin(), more.end());
    return arguments;
  };
  struct Case {
    std::vector<std::string> arguments;
    int code;
    std::string says;
  };
  // Each case pairs a command with its exit code and a piece of the message it must contain;
  // near-miss parameter names get a suggestion, and a name with no near match gets the whole list
  // of parameters.
  std::vector<Case> cases = {
      {render(PathOf("missing.wav")), 1, "cannot read " + PathOf("missing.wav") + ": no such file"},
      {render(PathOf("a-folder")), 1, "it is a folder"},
      {render(PathOf("corrupt.wav")), 1, "not an audio file that libsndfile reads"},
      {render(PathOf("empty.wav")), 1, "holds no audio frames"},
      {render(PathOf("three.wav")), 1, "has 3 channels; orvel-host renders mono and stereo files only"},
      {render(PathOf("mono.wav"), {"--bogus"}), 2, "--bogus"},
      {render(PathOf("mono.wav"), {"--block", "abc"}), 2, "--block: takes a whole number of frames"},
      {render(PathOf("mono.wav"), {"--block", "0"}), 2, "--block"},
      {render(PathOf("mono.wav"), {"--set", "Low Boost=abc"}), 2,
       "parameter \"Low Boost\" does not take \"abc\": give a number from 0.00 to 10.00"},
      {render(PathOf("mono.wav"), {"--set", "Output=loud"}), 2, "give a number from -12.00dB to 12.00dB"},
      {render(PathOf("mono.wav"), {"--set", "Low Bost=3"}), 2,
       "unknown parameter \"Low Bost\"; did you mean \"Low Boost\""},
      {render(PathOf("mono.wav"), {"--set", "High Frequency=3"}), 2, "did you mean \"High Freqency\""},
      {render(PathOf("mono.wav"), {"--set", "Treble=3"}), 2, "the parameters are \"Master Bypass\", "},
      {render(PathOf("mono.wav"), {"--set", "Output"}), 2, "--set takes NAME=TEXT"},
      {render(PathOf("mono.wav"), {"--format", "mp3"}), 2,
       "--format takes pcm16, pcm24, pcm32, float or double"},
      {render(PathOf("mono.wav"), {"--state", PathOf("missing.state")}), 1, "no such file"},
      {render(PathOf("mono.wav"), {"--state", PathOf("huge.state")}), 1, "more than the 1 MiB"},
      {{"render", PathOf("mono.wav"), PathOf("mono.wav"), "--module", module}, 2, "is the input file"},
      {{"render", PathOf("mono.wav"), PathOf("out.flac"), "--format", "float", "--module", module},
       2,
       "FLAC (Free Lossless Audio Codec) files cannot hold 32-bit float samples"},
      {{"render", PathOf("mono.wav"), PathOf("no-such-folder/out.wav"), "--module", module},
       1,
       "cannot write"},
      {{"render", PathOf("mono.wav")}, 2, "OUT"},
      {{"describe", "--module", PathOf("mono.wav")}, 1, "cannot load the module " + PathOf("mono.wav")},
      {{"params", "--module", MathLibraryPath()}, 1, "lacks the export ACFRegisterPlugin"},
      {{}, 2, "a command is needed: describe, params, render, state, demo or editor"},
      {{"rendr"}, 2, "unknown command \"rendr\"; did you mean render?"},
      {{"state"}, 2, "A subcommand is required"},
      {{"state", "show", PathOf("a-folder"), "--module", module}, 1, "it is a folder"},
  };
  // Permissions bind everyone but the superuser.
  if (geteuid() != 0)
    cases.push_back({render(PathOf("locked.wav")), 1, "permission denied"});
  // Besides its code and its one line, every refusal must print nothing to standard output and
  // leave neither out.wav nor out.flac behind.
  for (const Case& c : cases) {
    SCOPED_TRACE(Joined(c.arguments));
    const CliRun run = RunCommand(c.arguments);
    EXPECT_EQ(run.code, c.code) << run.err;
    EXPECT_EQ(run.err.rfind("orvel-host: error: ", 0), 0u) << run.err;
    EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << run.err;
    EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
    EXPECT_EQ(run.out, "");
    EXPECT_FALSE(std::filesystem::exists(PathOf("out.wav")));
    EXPECT_FALSE(std::filesystem::exists(PathOf("out.flac")));
  }
}

// A value past the parameter's range is limited, not refused: 50 for Low Boost becomes its maximum
// of 10.00, with a warning, and the run still exits 0.
TEST_F(HostCli, LimitsAValueOutsideItsRangeWithAWarningUnlessQuiet) {
  const CliRun run = RunCommand({"render", PathOf("mono.wav"), PathOf("out.wav"), "--set", "Low Boost=50",
                                 "--json", "--module", module});
  ASSERT_EQ(run.code, 0) << run.err;
  EXPECT_EQ(run.err, "orvel-host: warning: Low Boost=50 is outside 0.00 .. 10.00; limited to 10.00\n");
  EXPECT_EQ(Json::parse(run.out)["paramText"]["Low Boost"], "10.00");

  // -q suppresses the same warning entirely.
  const CliRun quiet = RunCommand(
      {"render", PathOf("mono.wav"), PathOf("out.wav"), "--set", "Low Boost=50", "-q", "--module", module});
  ASSERT_EQ(quiet.code, 0) << quiet.err;
  EXPECT_EQ(quiet.err, "");
}

// ORVEL_MODULE names the module when --module is absent; a --module given on the command line
// takes precedence over it.
TEST_F(HostCli, TakesTheModuleFromTheEnvironmentUnlessGivenOne) {
  setenv("ORVEL_MODULE", PathOf("elsewhere.so").c_str(), 1);
  const CliRun fromEnvironment = RunCommand({"describe"});
  const CliRun given = RunCommand({"describe", "--module", module});
  // Unset right after both runs so later tests in this process see no ORVEL_MODULE.
  unsetenv("ORVEL_MODULE");
  EXPECT_EQ(fromEnvironment.code, 1);
  // The path from the environment is used as given, so its missing file is what the error names.
  EXPECT_NE(fromEnvironment.err.find("elsewhere.so: no such file"), std::string::npos) << fromEnvironment.err;
  EXPECT_EQ(given.code, 0) << given.err;
}

// A bare file name is a file in the working folder, never a name for the loader to search for.
TEST_F(HostCli, OpensExactlyTheModuleFileNamed) {
  // Both runs start in the module's own folder: one names it by bare file name, the other by a
  // path through the parent folder and back, and both must load it.
  const std::filesystem::path modulePath(module);
  const ChildRun relative =
      RunBinary({"describe", "--module", modulePath.filename().string()}, modulePath.parent_path().string());
  EXPECT_EQ(relative.code, 0) << relative.err;
  const ChildRun dotted =
      RunBinary({"describe", "--module",
                 "../" + modulePath.parent_path().filename().string() + "/" + modulePath.filename().string()},
                modulePath.parent_path().string());
  EXPECT_EQ(dotted.code, 0) << dotted.err;

  // A name the system library search could resolve is still taken as a file in the working folder,
  // so the error gives that full path and calls it missing.
  const ChildRun searched = RunBinary({"describe", "--module", "libm.so.6"}, folder.string());
  EXPECT_EQ(searched.code, 1);
  EXPECT_EQ(searched.err,
            "orvel-host: error: cannot load the module " + PathOf("libm.so.6") + ": no such file\n");
}

// The summary must report the input's frame count, rate and channels, the module's 16-frame
// latency, the block asked for, and values taken from the state chunk, with each setting shown
// both as text and as a number.
TEST_F(HostCli, RenderWritesTheAlignedFileAndItsSummary) {
  const CliRun run = RunCommand({"render", PathOf("stereo.wav"), PathOf("out.wav"), "--set", "Output=-6dB",
                                 "--set", "High Freqency=4", "--block", "100", "--json", "--module", module});
  ASSERT_EQ(run.code, 0) << run.err;
  const Json summary = Json::parse(run.out);
  EXPECT_EQ(summary["frames"], 3000);
  EXPECT_EQ(summary["sampleRate"], 48000.0);
  EXPECT_EQ(summary["channels"], 2);
  EXPECT_EQ(summary["latency"], 16);
  EXPECT_EQ(summary["block"], 100);
  EXPECT_EQ(summary["inputFormat"], "WAV (Microsoft), 32-bit float");
  EXPECT_EQ(summary["outputFormat"], "WAV (Microsoft), 32-bit float");
  ASSERT_EQ(summary["params"].size(), 11u);
  EXPECT_EQ(summary["params"].begin().key(), "Low Boost");
  EXPECT_EQ(summary["paramText"]["Output"], "-6.00dB");
  EXPECT_EQ(summary["paramText"]["High Freqency"], "4");
  EXPECT_EQ(summary["paramSource"], "state chunk");
  EXPECT_EQ(summary["params"]["Output"], -6.0);
  EXPECT_EQ(summary["params"]["High Freqency"], 4.0);

  // The written file keeps all 3000 frames even though the module delays the audio by 16 frames.
  const AudioBuffer written = ReadAudioFile(PathOf("out.wav"));
  EXPECT_EQ(written.Frames(), 3000);
  EXPECT_EQ(written.Channels(), 2);
}

// Without --format the output is written as float whatever the input held, except in FLAC, which
// gets 24-bit PCM; an explicit --format overrides this, and the sample rate and frame count carry
// over in every case.
TEST_F(HostCli, WritesTheContainerAndEncodingAsked) {
  AudioBuffer audio = testing::Noise(2, 2000, 0.4f);
  {
    // The writer is closed within its own block, so the input file is complete before any render
    // reads it.
    AudioFileWriter writer(PathOf("in.aiff"), SF_FORMAT_AIFF | SF_FORMAT_PCM_24, 2, 44100);
    const float* channels[] = {audio.channels[0].data(), audio.channels[1].data()};
    writer.Write(channels, 2000);
    writer.Close();
  }
  struct Case {
    const char* output;
    std::vector<std::string> more;
    int format;
  };
  const Case cases[] = {
      {"same.aiff", {}, SF_FORMAT_AIFF | SF_FORMAT_FLOAT},
      {"as.wav", {}, SF_FORMAT_WAV | SF_FORMAT_FLOAT},
      {"as.flac", {}, SF_FORMAT_FLAC | SF_FORMAT_PCM_24},
      {"chosen.wav", {"--format", "pcm16"}, SF_FORMAT_WAV | SF_FORMAT_PCM_16},
      {"wide.aiff", {"--format", "double"}, SF_FORMAT_AIFF | SF_FORMAT_DOUBLE},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.output);
    std::vector<std::string> arguments = {"render", PathOf("in.aiff"), PathOf(c.output), "--module", module};
    arguments.insert(arguments.end(), c.more.begin(), c.more.end());
    const CliRun run = RunCommand(arguments);
    ASSERT_EQ(run.code, 0) << run.err;
    AudioFileReader written(PathOf(c.output));
    EXPECT_EQ(written.Format(), c.format);
    EXPECT_EQ(written.SampleRate(), 44100);
    EXPECT_EQ(written.Frames(), 2000);
  }
}

// Every container the extension names is what is written, and what reads back; the lossy ones
// need only hold about as many frames.
TEST_F(HostCli, TheExtensionPicksTheContainerAndOthersAreRefused) {
  struct Case {
    const char* name;
    int container;
    bool lossy;
  };
  const Case cases[] = {
      {"o.wav", SF_FORMAT_WAV, false},  {"o.w64", SF_FORMAT_W64, false},   {"o.rf64", SF_FORMAT_RF64, false},
      {"o.aif", SF_FORMAT_AIFF, false}, {"o.AIFF", SF_FORMAT_AIFF, false}, {"o.flac", SF_FORMAT_FLAC, false},
      {"o.caf", SF_FORMAT_CAF, false},  {"o.au", SF_FORMAT_AU, false},     {"o.ogg", SF_FORMAT_OGG, true},
      {"o.opus", SF_FORMAT_OGG, true},  {"o.mp3", SF_FORMAT_MPEG, true},
  };
  // One second of stereo at 48000 frames gives the lossy encoders enough audio to work with.
  WriteFloatWav(PathOf("long.wav"), testing::Noise(2, 48000));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> arguments = {"render", PathOf("long.wav"), PathOf(c.name), "--module", module};
    // FLAC holds no floats.
    if (c.container == SF_FORMAT_FLAC)
      arguments.insert(arguments.end(), {"--format", "pcm24"});
    const CliRun run = RunCommand(arguments);
    ASSERT_EQ(run.code, 0) << run.err;
    AudioFileReader written(PathOf(c.name));
    // SF_FORMAT_TYPEMASK keeps only the container bits, so the check ignores the encoding.
    EXPECT_EQ(written.Format() & SF_FORMAT_TYPEMASK, c.container);
    const AudioBuffer audio = ReadAudioFile(PathOf(c.name));
    // Lossy containers need only come within 2000 frames of the 48000 put in; lossless ones must
    // match exactly.
    if (c.lossy)
      EXPECT_NEAR(static_cast<double>(audio.Frames()), 48000.0, 2000.0);
    else
      EXPECT_EQ(audio.Frames(), 48000);
  }
  // An extension the host does not know is a usage error that lists the accepted extensions and
  // writes no file.
  for (const char* name : {"o.mp4", "o.xyz", "o.raw"}) {
    const CliRun run = RunCommand({"render", PathOf("stereo.wav"), PathOf(name), "--module", module});
    EXPECT_EQ(run.code, 2) << name;
    EXPECT_NE(run.err.find("name the output with one of .wav, .w64, .rf64"), std::string::npos) << run.err;
    EXPECT_FALSE(std::filesystem::exists(PathOf(name)));
  }
}

// The count of samples limited to full scale is the count of float samples beyond it.
TEST_F(HostCli, IntegerOutputsCountTheSamplesLimitedToFullScale) {
  // Output=12 is the maximum boost, enough to push part of this noise past full scale.
  WriteFloatWav(PathOf("loud.wav"), testing::Noise(2, 20000, 0.9f));
  const std::vector<std::string> loud = {"--set", "Output=12", "--json", "--module", module};
  std::vector<std::string> asFloat = {"render", PathOf("loud.wav"), PathOf("loud-float.wav")};
  asFloat.insert(asFloat.end(), loud.begin(), loud.end());
  const CliRun floats = RunCommand(asFloat);
  ASSERT_EQ(floats.code, 0) << floats.err;
  // A float output carries no limitedSamples field, and its peak may exceed 0 dBFS.
  EXPECT_EQ(Json::parse(floats.out)["limitedSamples"], nullptr) << "floats hold any level";
  EXPECT_GT(Json::parse(floats.out)["peakDbfs"].get<double>(), 0.0);
  // Counts the samples in the float render whose magnitude exceeds 1.0; the 16-bit render of the
  // same input must report exactly this many as limited.
  int64_t beyond = 0;
  for (const auto& channel : ReadAudioFile(PathOf("loud-float.wav")).channels)
    beyond += std::count_if(channel.begin(), channel.end(), [](float x) { return std::fabs(x) > 1.0f; });
  ASSERT_GT(beyond, 0);

  std::vector<std::string> asInteger = {"render", PathOf("loud.wav"), PathOf("loud16.wav"), "--format",
                                        "pcm16"};
  asInteger.insert(asInteger.end(), loud.begin(), loud.end());
  const CliRun integers = RunCommand(asInteger);
  ASSERT_EQ(integers.code, 0) << integers.err;
  const Json summary = Json::parse(integers.out);
  EXPECT_EQ(summary["limitedSamples"], beyond);
  // Integer output is limited at full scale, so its peak is exactly 0 dBFS, and the warning names
  // both the count and the file.
  EXPECT_EQ(summary["peakDbfs"], 0.0);
  EXPECT_NE(integers.err.find("warning: " + std::to_string(beyond) + " samples of " + PathOf("loud16.wav") +
                              " were limited to full scale"),
            std::string::npos)
      << integers.err;

  // A render at the module's defaults has nothing to limit: the text report shows a count of 0 and
  // standard error stays empty.
  const CliRun quiet = RunCommand(
      {"render", PathOf("stereo.wav"), PathOf("soft16.wav"), "--format", "pcm16", "--module", module});
  ASSERT_EQ(quiet.code, 0) << quiet.err;
  EXPECT_NE(quiet.out.find("limited     0 samples to full scale"), std::string::npos) << quiet.out;
  EXPECT_EQ(quiet.err, "");
}

// Every value text of every stepped parameter, as the editor shows it and in other letter case
// and spacing, sets the value the host shows for it.
TEST_F(HostCli, SelectorsTakeTheirValueTexts) {
  // Walks every parameter's value texts, so the test covers whatever stepped parameters the module
  // lists.
  const Json list = Json::parse(RunCommand({"params", "--json", "--module", module}).out);
  int texts = 0;
  for (const Json& parameter : list)
    for (const Json& value : parameter["valueTexts"]) {
      const std::string name = parameter["name"];
      const std::string text = value["text"];
      std::string spaced;
      // Puts a space before each character that is not a digit, so "20Hz" becomes "20 H z",
      // checking that spacing does not matter.
      for (const char c : text)
        spaced += std::isdigit(static_cast<unsigned char>(c)) ? std::string(1, c) : std::string(" ") + c;
      for (const std::string& typed : {text, spaced}) {
        SCOPED_TRACE(name + "=" + typed);
        const CliRun run = RunCommand({"params", "--json", "--set", name + "=" + typed, "--module", module});
        ASSERT_EQ(run.code, 0) << run.err;
        for (const Json& shown : Json::parse(run.out)) {
          if (shown["name"] == name) {
            // After each setting, the host's text for that parameter must equal the entry's value
            // field.
            EXPECT_EQ(shown["text"], value["value"]);
          }
        }
      }
      ++texts;
    }
  // 16 is the sum of each stepped parameter's count of value texts, in the order the message names
  // them.
  EXPECT_EQ(texts, 4 + 7 + 3 + 2) << "Low Frequency, High Freqency, High Atten Freqency, Oversampling";

  const CliRun text = RunCommand({"params", "--module", module});
  // The text listing shows each value text after its step number.
  EXPECT_NE(text.out.find("values:  0 20Hz  1 30Hz  2 60Hz  3 100Hz"), std::string::npos) << text.out;
  // A text that is neither a number in range nor one of the value texts is refused, and the
  // message lists the texts accepted.
  const CliRun wrong = RunCommand({"params", "--set", "Low Frequency=70Hz", "--module", module});
  EXPECT_EQ(wrong.code, 2);
  EXPECT_NE(wrong.err.find("or one of 20Hz, 30Hz, 60Hz, 100Hz"), std::string::npos) << wrong.err;
}

// Beyond a double is beyond the range: limited, with the warning, not refused.
TEST_F(HostCli, NumbersBeyondADoubleAreLimited) {
  struct Case {
    const char* setting;
    const char* shown;
  };
  // 1e309 and -1e309 overflow a double and -1e-400... rather 1e-400 underflows it; each is limited
  // to the nearest bound of the range, 12.00dB, -12.00dB or 0.00, with a warning, not refused.
  const Case cases[] = {
      {"Output=1e309", "12.00dB"}, {"Output=-1e309dB", "-12.00dB"}, {"Low Boost=1e-400", "0.00"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.setting);
    const CliRun run = RunCommand({"params", "--json", "--set", c.setting, "--module", module});
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_NE(run.err.find("is beyond what a double holds; limited to " + std::string(c.shown)),
              std::string::npos)
        << run.err;
  }
}

// The impulse at frame 1000 must peak within one frame of 1000 in the aligned render and of 1016,
// 1000 plus the 16-frame latency, in the raw one.
TEST_F(HostCli, RawRenderKeepsThePluginsDelay) {
  ASSERT_EQ(RunCommand({"render", PathOf("mono.wav"), PathOf("aligned.wav"), "--module", module}).code, 0);
  const CliRun raw =
      RunCommand({"render", PathOf("mono.wav"), PathOf("raw.wav"), "--raw", "--module", module});
  ASSERT_EQ(raw.code, 0) << raw.err;
  EXPECT_NE(raw.out.find("latency     16"), std::string::npos) << raw.out;
  EXPECT_LE(testing::PeakMiss(ReadAudioFile(PathOf("aligned.wav")).channels[0], 1000), 1);
  EXPECT_LE(testing::PeakMiss(ReadAudioFile(PathOf("raw.wav")).channels[0], 1016), 1);
}

// A block far longer than the file costs no more than the file: the block is its length.
TEST_F(HostCli, BoundsTheBlockByTheFilesLength) {
  // A block of 100000000 frames on a 20000-frame file is cut to 20000, the file's length.
  WriteFloatWav(PathOf("short.wav"), testing::Noise(2, 20000));
  const ChildRun run = RunBinary({"render", PathOf("short.wav"), PathOf("out.wav"), "--block", "100000000",
                                  "--json", "--module", module});
  ASSERT_EQ(run.code, 0) << run.err;
  EXPECT_EQ(Json::parse(run.out)["block"], 20000);
  // Peak resident memory stays under 64 MiB (64 * 1024 KB), checked only outside the sanitizers.
  if (!testing::kSanitized) {
    EXPECT_LT(run.peakKilobytes, 64 * 1024);
  }
  const ChildRun whole =
      RunBinary({"render", PathOf("short.wav"), PathOf("whole.wav"), "--block", "20000", "--module", module});
  ASSERT_EQ(whole.code, 0) << whole.err;
  // Rendering with the cut block gives the same samples as asking for a 20000-frame block
  // outright.
  EXPECT_EQ(ReadAudioFile(PathOf("out.wav")).channels, ReadAudioFile(PathOf("whole.wav")).channels);
}

TEST_F(HostCli, ProgressIsShownWhenAskedWithSpeedAndTimeLeft) {
  const ChildRun shown =
      RunBinary({"render", PathOf("stereo.wav"), PathOf("out.wav"), "--progress", "--module", module});
  ASSERT_EQ(shown.code, 0) << shown.err;
  // Progress redraws its line with a carriage return and ends at 100% with the speed and no time
  // left.
  EXPECT_NE(shown.err.find("\rrendering ["), std::string::npos) << shown.err;
  EXPECT_NE(shown.err.find("100% 0:00 of 0:00"), std::string::npos) << shown.err;
  EXPECT_NE(shown.err.find("x real time, 0:00 left"), std::string::npos) << shown.err;

  // Standard error is a file here, so no progress unless asked; and never when told not to.
  for (const std::vector<std::string>& more :
       std::vector<std::vector<std::string>>{{}, {"--no-progress"}, {"-q"}}) {
    // Each variant adds nothing, --no-progress or -q to the same render, and must leave standard
    // error empty.
    std::vector<std::string> arguments = {"render", PathOf("stereo.wav"), PathOf("out.wav"), "--module",
                                          module};
    arguments.insert(arguments.end(), more.begin(), more.end());
    const ChildRun run = RunBinary(arguments);
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(run.err, "") << Joined(more);
  }
  // Giving both flags is a usage error, exit 2, found before the missing x.wav could give exit 1.
  EXPECT_EQ(RunBinary({"render", "x.wav", "y.wav", "--progress", "--no-progress"}).code, 2);
}

// Names that are not UTF-8 reach JSON with their odd bytes escaped, after the file is written.
TEST_F(HostCli, ReportsAnyFileNameInJson) {
  // The input name holds bytes that are not valid UTF-8; the render must still succeed, the JSON
  // must show those bytes escaped as text, and the output must exist.
  const std::string odd = PathOf(std::string("caf\xE9-\xFF.wav"));
  std::filesystem::copy_file(PathOf("mono.wav"), odd);
  const CliRun run = RunCommand({"render", odd, PathOf("out.wav"), "--json", "--module", module});
  ASSERT_EQ(run.code, 0) << run.err;
  const Json summary = Json::parse(run.out);
  EXPECT_EQ(summary["input"], PathOf("caf\\xE9-\\xFF.wav"));
  EXPECT_TRUE(std::filesystem::exists(PathOf("out.wav")));
}

TEST_F(HostCli, DescribeAndParamsPrintTheirJson) {
  const CliRun describe = RunCommand({"describe", "--json", "--module", module});
  ASSERT_EQ(describe.code, 0) << describe.err;
  // The registration JSON must carry every top-level key listed, whatever the values.
  const Json registration = Json::parse(describe.out);
  for (const char* key : {"result", "effectId", "names", "categories", "procedures", "manufacturer",
                          "packageNames", "packageVersion", "components", "calls"})
    EXPECT_TRUE(registration.contains(key)) << key;
  EXPECT_EQ(registration["effectId"], "com.MorrowQuill.aax.Orvel");
  ASSERT_EQ(registration["components"].size(), 2u);
  // Property 51 of the second component must appear with its number, name and value exactly as
  // given.
  EXPECT_EQ(registration["components"][1]["properties"][1],
            Json::parse(R"({"number": 51, "name": "mMainInputStemFormat", "value": 65538})"));
  // Property number 300 has no name, so its name field is null.
  EXPECT_EQ(registration["components"][0]["properties"][4]["name"], nullptr) << "300 has no name";
  EXPECT_EQ(registration["components"][0]["declarations"][3]["call"], "component.AddMIDINode");
  EXPECT_EQ(registration["components"][0]["declarations"][3]["field"], 7);

  const CliRun params = RunCommand({"params", "--json", "--module", module});
  ASSERT_EQ(params.code, 0) << params.err;
  const Json list = Json::parse(params.out);
  // params lists 12 parameters; the first, Master Bypass, has an empty id and is a two-step switch
  // whose range is given as texts, with no numeric bounds.
  ASSERT_EQ(list.size(), 12u);
  EXPECT_EQ(list[0], Json::parse(R"({"id": "", "name": "Master Bypass", "type": "bool", "steps": 2,
    "discrete": true, "automatable": true, "switch": true, "min": "bypass", "max": "on", "minValue": null,
    "maxValue": null, "unit": "", "default": "bypass", "defaultNormalized": 0.0, "text": "bypass",
    "normalized": 0.0, "valueTexts": []})"));
  // Entry 6, Output, gives its bounds and default as text that carries the dB unit.
  EXPECT_EQ(list[6]["min"], "-12.00dB");
  EXPECT_EQ(list[6]["max"], "12.00dB");
  EXPECT_EQ(list[6]["unit"], "dB");
  EXPECT_EQ(list[6]["default"], "0.00dB");
}

TEST_F(HostCli, ParamsAndDescribeReadAsTextForPeople) {
  const CliRun params = RunCommand({"params", "--set", "Output=3", "--module", module});
  ASSERT_EQ(params.code, 0) << params.err;
  EXPECT_NE(params.out.find("range"), std::string::npos) << params.out;
  // The text table shows id, name, range, unit, default and the current value, here 3.00dB after
  // --set.
  EXPECT_NE(params.out.find("\"6\"  Output               -12.00dB .. 12.00dB   dB    0.00dB    3.00dB"),
            std::string::npos)
      << params.out;
  const CliRun describe = RunCommand({"describe", "--module", module});
  ASSERT_EQ(describe.code, 0) << describe.err;
  // The text form of describe shows property 51 with its value in decimal and hex.
  EXPECT_NE(describe.out.find("  51  mMainInputStemFormat     1 (0x00000001)"), std::string::npos)
      << describe.out;
  // A property without a name appears as "(unnamed)".
  EXPECT_NE(describe.out.find(" 300  (unnamed)"), std::string::npos) << describe.out;
}

TEST_F(HostCli, TheBinaryRendersTheDemo) {
  // demo writes its own input and output into the named folder; both hold 288000 frames, and the
  // output must be all finite and differ from the input.
  const ChildRun run = RunBinary({"demo", (folder / "demo").string(), "--json", "--module", module});
  ASSERT_EQ(run.code, 0) << run.err;
  const Json summary = Json::parse(run.out);
  EXPECT_EQ(summary["frames"], 288000);
  EXPECT_EQ(summary["channels"], 2);
  EXPECT_EQ(summary["latency"], 16);
  EXPECT_EQ(summary["paramText"]["High Freqency"], "4");
  const AudioBuffer input = ReadAudioFile((folder / "demo" / "demo-in.wav").string());
  const AudioBuffer output = ReadAudioFile((folder / "demo" / "demo-out.wav").string());
  EXPECT_EQ(input.Frames(), 288000);
  EXPECT_EQ(output.Frames(), 288000);
  EXPECT_TRUE(testing::AllFinite(output));
  EXPECT_NE(output.channels, input.channels);
}

// ParseSetting splits at the first '=', so the text may itself hold '='; spaces around the name
// are trimmed and an empty text is allowed, but an empty or blank name, or no '=' at all, is a
// UsageError.
TEST(HostSettings, SplitAtTheFirstEqualsSign) {
  EXPECT_EQ(ParseSetting("Output=-2").name, "Output");
  EXPECT_EQ(ParseSetting("Output=-2").text, "-2");
  EXPECT_EQ(ParseSetting("A=b=c").text, "b=c");
  EXPECT_EQ(ParseSetting(" High Freqency =").name, "High Freqency");
  EXPECT_EQ(ParseSetting("High Freqency=").text, "");
  EXPECT_THROW(ParseSetting("=3"), UsageError);
  EXPECT_THROW(ParseSetting(" =3"), UsageError);
  EXPECT_THROW(ParseSetting("Output"), UsageError);
}

// NearestNames ignores letter case, forgives swapped letters, returns nothing when no name is
// close, and gives at most three names.
TEST(HostSettings, SuggestTheNearestNamesFirst) {
  const std::vector<std::string> names = {"Low Boost", "Low Atten", "High Freqency", "High Atten Freqency",
                                          "Low Frequency"};
  EXPECT_EQ(NearestNames(names, "Low Bost"), std::vector<std::string>{"Low Boost"});
  EXPECT_EQ(NearestNames(names, "low atten"), std::vector<std::string>{"Low Atten"});
  EXPECT_EQ(NearestNames(names, "High Frequency").front(), "High Freqency");
  EXPECT_EQ(NearestNames(names, "Hgih Freqency").front(), "High Freqency") << "swapped letters";
  EXPECT_EQ(NearestNames(names, "High Atten Frequency").front(), "High Atten Freqency");
  EXPECT_TRUE(NearestNames(names, "Treble").empty());
  EXPECT_LE(NearestNames(names, "Low").size(), 3u);
}

// SafeText keeps valid UTF-8, NULs included, and replaces each byte of an invalid or cut sequence
// with a backslash, x and two hex digits; DumpJson applies the same escaping to keys as well as to
// string values.
TEST(HostJson, EscapesBytesThatAreNotUtf8) {
  EXPECT_EQ(SafeText("plain"), "plain");
  EXPECT_EQ(SafeText("caf\xC3\xA9"), "caf\xC3\xA9") << "valid UTF-8 stays";
  EXPECT_EQ(SafeText("caf\xE9"), "caf\\xE9");
  EXPECT_EQ(SafeText("\xC3"), "\\xC3") << "a cut sequence";
  EXPECT_EQ(SafeText("\xED\xA0\x80"), "\\xED\\xA0\\x80") << "a surrogate";
  EXPECT_EQ(SafeText("\xF0\x9F\x8E\xB5"), "\xF0\x9F\x8E\xB5");
  EXPECT_EQ(SafeText(std::string("a\0b", 3)), std::string("a\0b", 3));
  Json json;
  json["caf\xE9"] = {"\xFF", 1};
  EXPECT_EQ(Json::parse(DumpJson(json)), Json::parse(R"({"caf\\xE9": ["\\xFF", 1]})"));
}

} // namespace
} // namespace orvel::host
