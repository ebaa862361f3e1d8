// File names as people give them, on every platform: letters beyond ASCII, and names starting
// with a slash, which are paths and no options.
#include <filesystem>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "tests/e2e/CliRun.h"
#include "tests/e2e/ModuleFixture.h"
#include "tests/support/TestFolder.h"
#include "tools/orvel-host/AudioFile.h"
#include "tools/orvel-host/FilePath.h"

namespace orvel::host {
namespace {

using testing::CliRun;
using testing::RunCommand;

class FileNames : public ::testing::Test {
protected:
  void SetUp() override { folder = support::MakeTestFolder("orvel-names-"); }
  void TearDown() override { std::filesystem::remove_all(folder); }
  // UTF-8, as a command line gives it.
  std::string PathOf(const std::string& name) const { return Utf8Path(folder) + "/" + name; }
  // Names are turned back into UTF-8 so that they compare with the literal names the test wrote.
  std::set<std::string> Names() const {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
      names.insert(Utf8Path(entry.path().filename()));
    return names;
  }

  std::filesystem::path folder;
  const std::string module = ORVEL_MODULE_PATH;
};

TEST_F(FileNames, NamesBeyondAsciiAreReadAndWrittenUnderThoseNames) {
  // Paths come from PathOf as UTF-8 strings joined with '/', the same bytes a command line passes,
  // whatever the platform's native path encoding is.
  WriteFloatWav(PathOf("\xc3\xbc"
                       "ber.wav"),
                testing::Noise(2, 2000)); // über
  // With --json the output names the written file, so the non-ASCII name must come back unchanged.
  const CliRun render = RunCommand({"render",
                                    PathOf("\xc3\xbc"
                                           "ber.wav"),
                                    PathOf("caf\xc3\xa9.wav"), "--json", "--module", module}); // café
  ASSERT_EQ(render.code, 0) << render.err;
  EXPECT_NE(render.out.find("caf\xc3\xa9.wav"), std::string::npos) << render.out;
  // The rendered file keeps the 2000 frames of the input.
  EXPECT_EQ(ReadAudioFile(PathOf("caf\xc3\xa9.wav")).Frames(), 2000);
  // State save and state show must reach the same non-ASCII file, and -4 comes back as -4.00dB.
  const CliRun saved = RunCommand({"state", "save",
                                   PathOf("stra\xc3\x9f"
                                          "e.state"),
                                   "--set", "Output=-4", "--module", module}); // straße
  ASSERT_EQ(saved.code, 0) << saved.err;
  const CliRun shown = RunCommand({"state", "show",
                                   PathOf("stra\xc3\x9f"
                                          "e.state"),
                                   "--module", module});
  ASSERT_EQ(shown.code, 0) << shown.err;
  EXPECT_NE(shown.out.find("-4.00dB"), std::string::npos) << shown.out;
  const CliRun picture = RunCommand({"editor", "--png",
                                     PathOf("\xc3\xb1"
                                            ".png"),
                                     "--module", module}); // ñ
  ASSERT_EQ(picture.code, 0) << picture.err;
  // Exactly these four files exist: each name was written as given, and no copy under a changed
  // name appeared.
  EXPECT_EQ(Names(), (std::set<std::string>{"\xc3\xbc"
                                            "ber.wav",
                                            "caf\xc3\xa9.wav",
                                            "stra\xc3\x9f"
                                            "e.state",
                                            "\xc3\xb1"
                                            ".png"}));
}

// CLI11 would take "/out.wav" for a Windows-style option there.
TEST_F(FileNames, ANameStartingWithASlashIsAPath) {
  WriteFloatWav(PathOf("in.wav"), testing::Noise(1, 500));
  // The folder does not exist, so the command fails with 1. An error naming the argument as a file
  // it cannot write shows that the argument was read as a path.
  const CliRun run =
      RunCommand({"render", PathOf("in.wav"), "/no-such-folder-for-orvel/out.wav", "--module", module});
  EXPECT_EQ(run.code, 1) << run.err;
  EXPECT_NE(run.err.find("cannot write /no-such-folder-for-orvel/out.wav"), std::string::npos) << run.err;
}

} // namespace
} // namespace orvel::host
