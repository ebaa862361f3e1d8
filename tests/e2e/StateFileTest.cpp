// Saved state files: written by `state save`, read by `state show` and `render --state`.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <limits>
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
#include "tools/orvel-host/StateChunk.h"

namespace orvel::host {
namespace {

using testing::CliRun;

// Appends the module option after the caller's arguments, so every command runs against the module
// under test. The vector is taken by value, so the caller's list is left as it was.
CliRun RunHost(std::vector<std::string> arguments) {
  arguments.insert(arguments.end(), {"--module", ORVEL_MODULE_PATH});
  return testing::RunCommand(std::move(arguments));
}

// Reads the file through FileTextOf and copies each char into an unsigned byte, so the result
// compares directly with a chunk held as std::vector<unsigned char>.
std::vector<unsigned char> FileBytes(const std::string& path) {
  const std::string text = testing::FileTextOf(path);
  return {text.begin(), text.end()};
}

// Each test gets a fresh folder holding in.wav, two channels of 6000 frames of noise, for the
// render commands. TearDown removes the folder together with everything the test wrote into it.
class StateFiles : public ::testing::Test {
protected:
  void SetUp() override {
    folder = support::MakeTestFolder("orvel-state-");
    WriteFloatWav(PathOf("in.wav"), testing::Noise(2, 6000));
  }
  void TearDown() override { std::filesystem::remove_all(folder); }
  std::string PathOf(const std::string& name) const { return (folder / name).string(); }
  // Plants arbitrary bytes as a state file, so tests can hand the host chunks that no save would
  // produce.
  void Write(const std::string& name, const std::vector<unsigned char>& bytes) {
    WriteStateFile(PathOf(name), bytes);
  }

  std::filesystem::path folder;
  // Flag and value alternate, so the list can be appended to any command. Save, render and show
  // all use it, which is what makes their results comparable.
  const std::vector<std::string> settings = {"--set", "Output=-6",      "--set", "Low Frequency=2",
                                             "--set", "High Boost=4.5", "--set", "Oversampling=on"};
};

TEST_F(StateFiles, SaveWritesTheChunkExactlyAsThePluginGivesIt) {
  std::vector<std::string> arguments = {"state", "save", PathOf("eq.state")};
  arguments.insert(arguments.end(), settings.begin(), settings.end());
  const CliRun saved = RunHost(arguments);
  ASSERT_EQ(saved.code, 0) << saved.err;

  // An in-process instance with two channels, given the same four values as text, is the reference
  // the saved file must match byte for byte.
  testing::LoadedInstance loaded(2);
  for (const auto& [name, text] : std::vector<std::pair<std::string, std::string>>{
           {"Output", "-6"}, {"Low Frequency", "2"}, {"High Boost", "4.5"}, {"Oversampling", "on"}})
    loaded.Set(name, text);
  const std::optional<std::vector<unsigned char>> chunk = SavedChunk(loaded.Effect());
  ASSERT_TRUE(chunk);
  EXPECT_EQ(FileBytes(PathOf("eq.state")), *chunk);
  // The size is asserted before the read at offset 52, so the memcpy below stays inside the chunk.
  ASSERT_EQ(chunk->size(), 100u);
  double output = 0.0;
  // The 100 bytes are 12 bytes of editor geometry followed by 11 doubles, so offset 52 is 12 + 5 ×
  // 8, the sixth value, Output. Offset 52 is not a multiple of 8, so the double is copied out
  // rather than read through a cast pointer.
  std::memcpy(&output, chunk->data() + 52, sizeof output);
  EXPECT_EQ(output, -6.0);
}

// Three renders of the same input: one from the saved state, one from the same settings on the
// command line, and one with no settings at all.
TEST_F(StateFiles, RenderWithASavedStateEqualsRenderWithTheSameSettings) {
  std::vector<std::string> save = {"state", "save", PathOf("eq.state")};
  save.insert(save.end(), settings.begin(), settings.end());
  ASSERT_EQ(RunHost(save).code, 0);
  ASSERT_EQ(
      RunHost({"render", PathOf("in.wav"), PathOf("from-state.wav"), "--state", PathOf("eq.state")}).code, 0);
  std::vector<std::string> render = {"render", PathOf("in.wav"), PathOf("from-settings.wav")};
  render.insert(render.end(), settings.begin(), settings.end());
  ASSERT_EQ(RunHost(render).code, 0);
  // The neutral render is the control. Without it, the equal outputs above could also mean that
  // neither the state nor the settings changed anything.
  ASSERT_EQ(RunHost({"render", PathOf("in.wav"), PathOf("neutral.wav")}).code, 0);

  EXPECT_EQ(FileBytes(PathOf("from-state.wav")), FileBytes(PathOf("from-settings.wav")));
  EXPECT_NE(FileBytes(PathOf("from-state.wav")), FileBytes(PathOf("neutral.wav")));
  // Settings after the state win.
  const CliRun both = RunHost({"render", PathOf("in.wav"), PathOf("both.wav"), "--state", PathOf("eq.state"),
                               "--set", "Output=3", "--json"});
  ASSERT_EQ(both.code, 0) << both.err;
  const Json summary = Json::parse(both.out);
  // Output comes from the later --set, while Low Frequency still comes from the state. A latency
  // of 80 is the oversampled latency in the streamed render tests, so Oversampling=on was also
  // taken from the state.
  EXPECT_EQ(summary["paramText"]["Output"], "3.00dB");
  EXPECT_EQ(summary["paramText"]["Low Frequency"], "2");
  EXPECT_EQ(summary["latency"], 80);
}

TEST_F(StateFiles, ShowListsTheSavedValues) {
  std::vector<std::string> save = {"state", "save", PathOf("eq.state")};
  save.insert(save.end(), settings.begin(), settings.end());
  ASSERT_EQ(RunHost(save).code, 0);
  const CliRun shown = RunHost({"state", "show", PathOf("eq.state"), "--json"});
  ASSERT_EQ(shown.code, 0) << shown.err;
  const Json report = Json::parse(shown.out);
  EXPECT_EQ(report["bytes"], 100);
  // Show lists all 11 parameters, not only the four that were set.
  ASSERT_EQ(report["params"].size(), 11u);
  // Returns a copy of the first entry whose name matches, or a default-constructed Json when none
  // does. Both returns are Json, so the lambda has a single return type.
  const auto find = [&](const std::string& name) {
    for (const Json& value : report["params"])
      if (value["name"] == name)
        return value;
    return Json();
  };
  EXPECT_EQ(find("Output")["text"], "-6.00dB");
  EXPECT_EQ(find("Output")["value"], -6.0);
  EXPECT_EQ(find("Low Frequency")["text"], "2");
  EXPECT_EQ(find("High Boost")["text"], "4.50");
  EXPECT_EQ(find("Oversampling")["text"], "1");
  EXPECT_EQ(find("Low Boost")["text"], "0.00") << "an unset value keeps its default";

  const CliRun text = RunHost({"state", "show", PathOf("eq.state")});
  ASSERT_EQ(text.code, 0) << text.err;
  // The plain form prints two spaces, the name padded to a column, the text and then the raw
  // value. Matching the exact line pins that padding.
  EXPECT_NE(text.out.find("  Output                -6.00dB     -6\n"), std::string::npos) << text.out;
}

// The plug-in's reader decides what any chunk means; the host only hands it over.
TEST_F(StateFiles, AnyFileUpToTheLimitIsHandedToThePluginAndNoneCrashes) {
  // Every 8-byte slot from offset 12 up to 92 holds a quiet NaN, 11 slots in all, while the first
  // 12 bytes stay zero.
  std::vector<unsigned char> nans(100);
  for (size_t offset = 12; offset + 8 <= nans.size(); offset += 8) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    std::memcpy(nans.data() + offset, &nan, sizeof nan);
  }
  // Same layout with 1e300 in each value slot, for the far-out-of-range case.
  std::vector<unsigned char> huge(100, 0);
  for (size_t offset = 12; offset + 8 <= huge.size(); offset += 8) {
    const double big = 1e300;
    std::memcpy(huge.data() + offset, &big, sizeof big);
  }
  struct Case {
    const char* name;
    std::vector<unsigned char> bytes;
  };
  // The lengths run from empty, through the inside of the 12 geometry bytes, exactly the geometry,
  // part of the values and one byte short of 100, to full-length NaN or huge values, longer files,
  // and exactly kLargestStateFile.
  const Case cases[] = {
      {"empty", {}},
      {"one byte", {0x7f}},
      {"short geometry", std::vector<unsigned char>(11, 0xff)},
      {"geometry only", std::vector<unsigned char>(12, 0)},
      {"part of the values", std::vector<unsigned char>(61, 0x40)},
      {"one short", std::vector<unsigned char>(99, 0x3f)},
      {"not numbers", nans},
      {"far out of range", huge},
      {"longer", std::vector<unsigned char>(4096, 0x41)},
      {"at the limit", std::vector<unsigned char>(kLargestStateFile, 0x01)},
  };
  // For every case, show must succeed, report the file's byte count and still list all 11
  // parameters, and a render with the state must succeed too.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Write("any.state", c.bytes);
    const CliRun shown = RunHost({"state", "show", PathOf("any.state"), "--json"});
    ASSERT_EQ(shown.code, 0) << shown.err;
    const Json report = Json::parse(shown.out);
    EXPECT_EQ(report["bytes"], c.bytes.size());
    EXPECT_EQ(report["params"].size(), 11u);
    const CliRun rendered =
        RunHost({"render", PathOf("in.wav"), PathOf("out.wav"), "--state", PathOf("any.state")});
    EXPECT_EQ(rendered.code, 0) << rendered.err;
  }
  // One byte past kLargestStateFile is refused, with exit code 1 and a message naming the limit.
  Write("over.state", std::vector<unsigned char>(kLargestStateFile + 1, 0));
  const CliRun over = RunHost({"state", "show", PathOf("over.state")});
  EXPECT_EQ(over.code, 1);
  EXPECT_NE(over.err.find("more than the 1 MiB a saved state may have"), std::string::npos) << over.err;
}

// A chunk cut short sets the values it holds, the one it breaks off in becomes 0, the rest keep
// theirs; the warning names them. What follows the hundred bytes is ignored, and said to be.
TEST_F(StateFiles, AStateOfAnotherLengthIsReadAsThePluginReadsItWithAWarning) {
  // High Bandwidth is set here as well, so a cut that zeroes it can be told apart from one that
  // keeps it.
  std::vector<std::string> arguments = {"state",          "save",  PathOf("eq.state"), "--set",
                                        "High Boost=4.5", "--set", "High Bandwidth=3", "--set",
                                        "Output=-6",      "--set", "Oversampling=on"};
  ASSERT_EQ(RunHost(arguments).code, 0);
  std::vector<unsigned char> full = FileBytes(PathOf("eq.state"));
  ASSERT_EQ(full.size(), 100u);
  // Each case gives the length the saved file is cut or padded to, a fragment the warning must
  // contain, and the expected values of four parameters.
  struct Case {
    size_t bytes;
    std::string warning; // empty: none
    double highBoost, highBandwidth, output, oversampling;
  };
  const std::string kept = R"("Output", "Low Frequency", "High Freqency", "High Atten Freqency", "Bypass", )"
                           R"("Oversampling" kept their values)";
  // Traced with 12 geometry bytes and 8 bytes per value. 50 bytes hold values 0 to 3 whole and
  // break 6 bytes into value 4, High Bandwidth, which becomes 0 while values 5 to 10 keep theirs.
  // At 84 bytes, Bypass (value 9) is set to 0. At 92 bytes the read breaks off at value 10,
  // Oversampling.
  const Case cases[] = {
      {100, "", 4.5, 3, -6, 1},
      {50, "holds 50 bytes, not the 100 of a saved state: \"High Bandwidth\" was set to 0; " + kept, 4.5, 0,
       0, 0},
      {84, "\"Bypass\" was set to 0; \"Oversampling\" kept its value", 4.5, 3, -6, 0},
      {92, "holds 92 bytes, not the 100 of a saved state: \"Oversampling\" was set to 0\n", 4.5, 3, -6, 0},
      {7, "height, draw scale read as 0; every parameter kept its value", 0, 10, 0, 0},
      {0, "the editor's width, height, draw scale read as 0; every parameter kept its value", 0, 10, 0, 0},
      {120, "holds 120 bytes, not the 100 of a saved state: the 20 bytes after them were ignored", 4.5, 3, -6,
       1},
  };
  // 7 bytes end inside the geometry, after the width, so height and draw scale read as 0. 0 bytes
  // also zero the width. In both cases the values stay those the instance had: 0, 10, 0 and 0.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes);
    std::vector<unsigned char> bytes = full;
    // resize truncates for the shorter cases and, for 120, pads the 20 new bytes with 0x55.
    bytes.resize(c.bytes, 0x55);
    Write("cut.state", bytes);
    const CliRun shown = RunHost({"state", "show", PathOf("cut.state"), "--json"});
    ASSERT_EQ(shown.code, 0) << shown.err;
    if (c.warning.empty())
      EXPECT_EQ(shown.err, "");
    else
      EXPECT_NE(shown.err.find("warning: the state " + PathOf("cut.state")), std::string::npos) << shown.err;
    // For the 100-byte case c.warning is empty and find returns 0, so this check holds trivially
    // there.
    EXPECT_NE(shown.err.find(c.warning), std::string::npos) << shown.err;
    const Json values = Json::parse(shown.out)["params"];
    // Parameters are taken by position: 2 is High Boost, 4 High Bandwidth, 5 Output and 10
    // Oversampling. The report must therefore keep this order.
    EXPECT_EQ(values[2]["value"], c.highBoost);
    EXPECT_EQ(values[4]["value"], c.highBandwidth);
    EXPECT_EQ(values[5]["value"], c.output);
    EXPECT_EQ(values[10]["value"], c.oversampling);
  }
}

// Audio files are no states, whatever their names; each command that reads a state says so.
TEST_F(StateFiles, AnAudioFileIsNotAState) {
  // take.state is an exact copy of a WAV file. flac.state and aiff.state hold only the opening
  // bytes of those formats.
  std::filesystem::copy_file(PathOf("in.wav"), PathOf("take.state"));
  WriteFloatWav(PathOf("long.wav"), testing::Noise(2, 200000));
  std::filesystem::copy_file(PathOf("long.wav"), PathOf("long.state")); // past a state's largest
  Write("flac.state", {'f', 'L', 'a', 'C', 0, 0, 0, 34});
  Write("aiff.state", {'F', 'O', 'R', 'M', 0, 0, 0, 4, 'A', 'I', 'F', 'F'});
  // Each file is tried with each of the three commands that read a state. Every run must exit with
  // 1, name the kind of audio file and print nothing on stdout.
  for (const auto& [file, kind] : std::vector<std::pair<std::string, std::string>>{
           {"take.state", "a WAV"}, {"flac.state", "a FLAC"}, {"aiff.state", "an AIFF"}})
    for (const std::vector<std::string>& command : std::vector<std::vector<std::string>>{
             {"state", "show", PathOf(file)},
             {"params", "--state", PathOf(file)},
             {"render", PathOf("in.wav"), PathOf("out.wav"), "--state", PathOf(file)}}) {
      SCOPED_TRACE(command[0] + " " + file);
      const CliRun run = RunHost(command);
      EXPECT_EQ(run.code, 1);
      EXPECT_NE(run.err.find("not a state file: " + PathOf(file) + " starts as " + kind + " audio file does"),
                std::string::npos)
          << run.err;
      EXPECT_EQ(run.out, "");
    }
  // None of the refused renders may leave an output file behind.
  EXPECT_FALSE(std::filesystem::exists(PathOf("out.wav")));
}

// Failures at run time (a missing file, a folder, an unwritable path) exit with 1. A misspelt
// parameter and a missing FILE argument exit with 2.
TEST_F(StateFiles, SaveAndShowRefuseWhatTheyCannotDo) {
  struct Case {
    std::vector<std::string> arguments;
    int code;
    const char* says;
  };
  const Case cases[] = {
      {{"state", "show", PathOf("missing.state")}, 1, "no such file"},
      {{"state", "show", folder.string()}, 1, "it is a folder"},
      {{"state", "save", PathOf("no-folder/eq.state")}, 1, "cannot write the state"},
      {{"state", "save", PathOf("eq.state"), "--set", "Outpt=1"}, 2, "did you mean \"Output\""},
      {{"state", "show"}, 2, "FILE"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments.back());
    const CliRun run = RunHost(c.arguments);
    EXPECT_EQ(run.code, c.code) << run.err;
    EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
  }
  // No case may leave eq.state behind, including the save refused for its misspelt parameter.
  EXPECT_FALSE(std::filesystem::exists(PathOf("eq.state")));
}

} // namespace
} // namespace orvel::host
