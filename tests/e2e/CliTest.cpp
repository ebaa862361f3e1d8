// The orvel-host command line: its error paths in-process, its main paths through the built binary.
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/e2e/ModuleFixture.h"
#include "tests/support/SystemServices.h"
#include "tools/orvel-host/Cli.h"
#include "tools/orvel-host/Commands.h"
#include "tools/orvel-host/Reports.h"
#include "tools/orvel-host/Wav.h"

namespace orvel::host {
namespace {

struct CliRun {
  int code;
  std::string out;
  std::string err;
};

CliRun RunCommand(std::vector<std::string> arguments) {
  arguments.insert(arguments.begin(), "orvel-host");
  std::vector<const char*> argv;
  for (const std::string& argument : arguments)
    argv.push_back(argument.c_str());
  std::ostringstream out;
  std::ostringstream err;
  const int code = RunCli(static_cast<int>(argv.size()), argv.data(), out, err);
  return {code, out.str(), err.str()};
}

class HostCli : public ::testing::Test {
protected:
  void SetUp() override {
    folder = std::filesystem::temp_directory_path() /
             ("orvel-cli-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::create_directories(folder);
    WriteFloatWav(PathOf("mono.wav"), testing::Impulse(1, 4000, 1000));
    WriteFloatWav(PathOf("stereo.wav"), testing::Noise(2, 3000));
    WriteFloatWav(PathOf("three.wav"), testing::Noise(3, 100));
  }
  void TearDown() override { std::filesystem::remove_all(folder); }
  std::string PathOf(const char* name) const { return (folder / name).string(); }

  std::filesystem::path folder;
  const std::string module = ORVEL_MODULE_PATH;
};

TEST_F(HostCli, FailsWithOneLineAndANonZeroCode) {
  struct Case {
    std::vector<std::string> arguments;
    const char* says;
  };
  const Case cases[] = {
      {{}, "a command is needed"},
      {{"frobnicate"}, "unknown command \"frobnicate\""},
      {{"describe", "--module", PathOf("no-such-module.so")}, "cannot load the module"},
      {{"describe", "--module", PathOf("mono.wav")}, "cannot load the module"},
      {{"params", "--module", orvel::test::kSystemLibrary}, "lacks the export ACFRegisterPlugin"},
      {{"render", PathOf("missing.wav"), PathOf("out.wav"), "--module", module}, "cannot read"},
      {{"render", PathOf("three.wav"), PathOf("out.wav"), "--module", module}, "has 3 channels"},
      {{"render", PathOf("mono.wav"), PathOf("out.wav"), "--block", "0", "--module", module}, "--block must be at least 1"},
      {{"render", PathOf("mono.wav"), PathOf("out.wav"), "--block", "many", "--module", module}, "--block"},
      {{"render", PathOf("mono.wav"), PathOf("out.wav"), "--set", "Treble=3", "--module", module},
       "unknown parameter \"Treble\""},
      {{"render", PathOf("mono.wav"), PathOf("out.wav"), "--set", "Output=loud", "--module", module},
       "\"Output\" does not take the text \"loud\""},
      {{"render", PathOf("mono.wav"), PathOf("out.wav"), "--set", "Output", "--module", module}, "NAME=TEXT"},
      {{"render", PathOf("mono.wav"), PathOf("no-such-folder/out.wav"), "--module", module}, "cannot write"},
      {{"render", PathOf("mono.wav")}, "OUT"},
  };
  for (const Case& c : cases) {
    std::string command;
    for (const std::string& argument : c.arguments)
      command += argument + " ";
    SCOPED_TRACE(command);
    const CliRun run = RunCommand(c.arguments);
    EXPECT_NE(run.code, 0);
    EXPECT_EQ(run.err.rfind("orvel-host: error: ", 0), 0u) << run.err;
    EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << run.err;
    EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
  }
  EXPECT_FALSE(std::filesystem::exists(PathOf("out.wav")));
}

TEST_F(HostCli, TakesTheModuleFromTheEnvironmentUnlessGivenOne) {
  orvel::test::SetEnvironment("ORVEL_MODULE", PathOf("elsewhere.so").c_str());
  const CliRun fromEnvironment = RunCommand({"describe"});
  const CliRun given = RunCommand({"describe", "--module", module});
  orvel::test::SetEnvironment("ORVEL_MODULE", nullptr);
  EXPECT_NE(fromEnvironment.code, 0);
  EXPECT_NE(fromEnvironment.err.find("elsewhere.so"), std::string::npos) << fromEnvironment.err;
  EXPECT_EQ(given.code, 0) << given.err;
}

TEST_F(HostCli, RenderWritesTheAlignedFileAndItsSummary) {
  const CliRun run = RunCommand({"render", PathOf("stereo.wav"), PathOf("out.wav"), "--set", "Output=-6dB", "--set",
                          "High Freqency=4", "--block", "100", "--json", "--module", module});
  ASSERT_EQ(run.code, 0) << run.err;
  const Json summary = Json::parse(run.out);
  EXPECT_EQ(summary["frames"], 3000);
  EXPECT_EQ(summary["sampleRate"], 48000.0);
  EXPECT_EQ(summary["channels"], 2);
  EXPECT_EQ(summary["latency"], 16);
  EXPECT_EQ(summary["block"], 100);
  ASSERT_EQ(summary["params"].size(), 11u);
  EXPECT_EQ(summary["params"].begin().key(), "Low Boost");
  EXPECT_EQ(summary["paramText"]["Output"], "-6.00dB");
  EXPECT_EQ(summary["paramText"]["High Freqency"], "4");
  if (summary["paramSource"] == "state chunk") {
    EXPECT_EQ(summary["params"]["Output"], -6.0);
    EXPECT_EQ(summary["params"]["High Freqency"], 4.0);
  } else {
    EXPECT_EQ(summary["params"]["Output"], 0.25);
  }

  const AudioBuffer written = ReadAudioFile(PathOf("out.wav"));
  EXPECT_EQ(written.Frames(), 3000);
  EXPECT_EQ(written.Channels(), 2);
}

TEST_F(HostCli, RawRenderKeepsThePluginsDelay) {
  ASSERT_EQ(RunCommand({"render", PathOf("mono.wav"), PathOf("aligned.wav"), "--module", module}).code, 0);
  const CliRun raw = RunCommand({"render", PathOf("mono.wav"), PathOf("raw.wav"), "--raw", "--module", module});
  ASSERT_EQ(raw.code, 0) << raw.err;
  EXPECT_NE(raw.out.find("latency     16"), std::string::npos) << raw.out;
  EXPECT_LE(testing::PeakMiss(ReadAudioFile(PathOf("aligned.wav")).channels[0], 1000), 1);
  EXPECT_LE(testing::PeakMiss(ReadAudioFile(PathOf("raw.wav")).channels[0], 1016), 1);
}

TEST_F(HostCli, DescribeAndParamsPrintTheirJson) {
  const CliRun describe = RunCommand({"describe", "--json", "--module", module});
  ASSERT_EQ(describe.code, 0) << describe.err;
  const Json registration = Json::parse(describe.out);
  for (const char* key : {"result", "effectId", "names", "categories", "procedures", "manufacturer", "packageNames",
                          "packageVersion", "components"})
    EXPECT_TRUE(registration.contains(key)) << key;
  EXPECT_EQ(registration["effectId"], "com.MorrowQuill.aax.Orvel");
  ASSERT_EQ(registration["components"].size(), 2u);
  EXPECT_EQ(registration["components"][1]["properties"][1], Json::array({51, 0x00010002}));
  EXPECT_EQ(registration["components"][0]["declarations"][3]["call"], "AddMIDINode");
  EXPECT_EQ(registration["components"][0]["declarations"][3]["field"], 7);

  const CliRun params = RunCommand({"params", "--json", "--module", module});
  ASSERT_EQ(params.code, 0) << params.err;
  const Json list = Json::parse(params.out);
  ASSERT_EQ(list.size(), 12u);
  EXPECT_EQ(list[0], Json::parse(R"({"id": "", "name": "Master Bypass", "type": "bool", "steps": 2,
    "discrete": true, "automatable": true, "normalized": 0.0, "text": "bypass"})"));
  EXPECT_EQ(list[6]["text"], "0.00dB");
}

// The built binary, as the README runs it.
int RunBinary(const std::string& arguments, std::string& out) {
  return orvel::test::RunProgram(ORVEL_HOST_PATH, arguments, out);
}

TEST_F(HostCli, TheBinaryRendersTheDemoAndRefusesBadInput) {
  std::string out;
  ASSERT_EQ(RunBinary("demo " + (folder / "demo").string() + " --json --module " + module, out), 0) << out;
  const Json summary = Json::parse(out);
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

  out.clear();
  EXPECT_EQ(RunBinary("render " + PathOf("missing.wav") + " " + PathOf("x.wav") + " --module " + module, out), 1);
  EXPECT_EQ(out.rfind("orvel-host: error: cannot read", 0), 0u) << out;
}

TEST(HostSettings, SplitAtTheFirstEqualsSign) {
  EXPECT_EQ(ParseSetting("Output=-2").name, "Output");
  EXPECT_EQ(ParseSetting("Output=-2").text, "-2");
  EXPECT_EQ(ParseSetting("A=b=c").text, "b=c");
  EXPECT_EQ(ParseSetting("High Freqency=").text, "");
  EXPECT_THROW(ParseSetting("=3"), HostError);
  EXPECT_THROW(ParseSetting("Output"), HostError);
}

} // namespace
} // namespace orvel::host
