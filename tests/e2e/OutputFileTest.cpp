// What orvel-host does to the files it writes: complete or not at all, never another file.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "tests/e2e/ChildProcess.h"
#include "tests/e2e/CliRun.h"
#include "tests/e2e/ModuleFixture.h"
#include "tests/support/TestFolder.h"
#include "tools/orvel-host/AudioFile.h"

namespace orvel::host {
namespace {

using testing::CliRun;
using testing::FileTextOf;
using testing::RunCommand;

constexpr const char* kPrecious = "an earlier output that must survive";

class OutputFiles : public ::testing::Test {
protected:
  void SetUp() override {
    folder = support::MakeTestFolder("orvel-outputs-");
    WriteFloatWav(PathOf("in.wav"), testing::Noise(2, 3000));
  }
  void TearDown() override { std::filesystem::remove_all(folder); }
  std::string PathOf(const std::string& name) const { return (folder / name).string(); }

  void WritePrecious(const std::string& name) const {
    std::FILE* file = std::fopen(PathOf(name).c_str(), "wb");
    std::fputs(kPrecious, file);
    std::fclose(file);
  }
  std::set<std::string> Names() const {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
      names.insert(entry.path().filename().string());
    return names;
  }

  std::filesystem::path folder;
  const std::string module = ORVEL_MODULE_PATH;
};

// A WAV header of 16-bit stereo at 48 kHz that promises far more data than the test sends.
std::string EndlessWavHeader() {
  std::string header = std::string("RIFF\xff\xff\xff\x7f", 8) + "WAVEfmt ";
  const unsigned char format[] = {16, 0, 0, 0, 1, 0, 2, 0, 0x80, 0xbb, 0, 0, 0, 0xee, 2, 0, 4, 0, 16, 0};
  header.append(reinterpret_cast<const char*>(format), sizeof format);
  return header + std::string("data\xd0\xff\xff\x7f", 8);
}

// The binary renders from a FIFO that the test keeps open, so it is mid-render, its output
// started, when the signal comes.
TEST_F(OutputFiles, ASignalMidRenderLeavesTheEarlierOutputAndNoOtherFile) {
  for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
    SCOPED_TRACE(strsignal(signal));
    ASSERT_EQ(mkfifo(PathOf("in.fifo").c_str(), 0600), 0);
    WritePrecious("out.wav");
    const std::string errors = PathOf("../" + folder.filename().string() + ".err");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    const std::vector<std::string> arguments = {
        ORVEL_HOST_PATH, "render", PathOf("in.fifo"), PathOf("out.wav"), "--no-progress", "--module", module};
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
      argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    pid_t child = 0;
    ASSERT_EQ(posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&actions);

    const int fifo = open(PathOf("in.fifo").c_str(), O_WRONLY);
    ASSERT_GE(fifo, 0);
    const std::string audio = EndlessWavHeader() + std::string(48000 * 4, '\0');
    ASSERT_EQ(write(fifo, audio.data(), audio.size()), static_cast<ssize_t>(audio.size()));
    // The temporary output shows that the render is under way.
    const auto started = [&] { return Names().size() > 3; };
    for (int wait = 0; wait < 2000 && !started(); ++wait)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_TRUE(started()) << FileTextOf(errors);
    kill(child, signal);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    close(fifo);

    ASSERT_TRUE(WIFEXITED(status)) << FileTextOf(errors);
    EXPECT_EQ(WEXITSTATUS(status), 128 + signal);
    EXPECT_EQ(FileTextOf(PathOf("out.wav")), kPrecious);
    EXPECT_EQ(Names(), (std::set<std::string>{"in.wav", "in.fifo", "out.wav"}));
    std::filesystem::remove(PathOf("in.fifo"));
    std::filesystem::remove(errors);
  }
}

// Each output that is, under another name, a file the command reads: refused before anything
// is written, the file left as it was.
TEST_F(OutputFiles, AnOutputThatIsAnInputIsRefused) {
  std::filesystem::copy_file(module, PathOf("Orvel.so"));
  const std::string copy = PathOf("Orvel.so");
  ASSERT_EQ(RunCommand({"state", "save", PathOf("eq.state"), "--module", copy}).code, 0);
  std::filesystem::create_hard_link(PathOf("in.wav"), PathOf("in-again.wav"));
  std::filesystem::create_symlink(PathOf("in.wav"), PathOf("in-link.wav"));
  std::filesystem::create_hard_link(copy, PathOf("module.wav"));
  std::filesystem::create_hard_link(copy, PathOf("module.state"));
  std::filesystem::create_hard_link(copy, PathOf("module.png"));
  std::filesystem::create_hard_link(PathOf("eq.state"), PathOf("eq.wav"));
  const std::string moduleBytes = FileTextOf(copy);
  const std::string inputBytes = FileTextOf(PathOf("in.wav"));
  const std::string stateBytes = FileTextOf(PathOf("eq.state"));

  struct Case {
    std::vector<std::string> arguments;
    const char* says;
  };
  const Case cases[] = {
      {{"render", PathOf("in.wav"), PathOf("in-again.wav")}, "is the input file"},
      {{"render", PathOf("in.wav"), PathOf("in-link.wav")}, "is the input file"},
      {{"render", PathOf("in.wav"), PathOf("module.wav")}, "is the module"},
      {{"render", PathOf("in.wav"), PathOf("eq.wav"), "--state", PathOf("eq.state")}, "is the state file"},
      {{"state", "save", PathOf("module.state")}, "is the module"},
      {{"editor", "--png", PathOf("module.png")}, "is the module"},
  };
  for (Case c : cases) {
    c.arguments.insert(c.arguments.end(), {"--module", copy});
    SCOPED_TRACE(c.arguments[0] + " " + c.arguments[1]);
    const CliRun run = RunCommand(c.arguments);
    EXPECT_EQ(run.code, 2) << run.err;
    EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
  }
  EXPECT_EQ(FileTextOf(copy), moduleBytes);
  EXPECT_EQ(FileTextOf(PathOf("in.wav")), inputBytes);
  EXPECT_EQ(FileTextOf(PathOf("eq.state")), stateBytes);
}

// A failure after the output was begun, and outputs that are no regular files: the earlier file,
// the FIFO and what a link names stay as they were, and nothing is left beside them.
TEST_F(OutputFiles, AFailureTouchesNothingTheOutputNames) {
  AudioBuffer cd = testing::Noise(2, 3000);
  cd.sampleRate = 44100.0;
  WriteFloatWav(PathOf("cd.wav"), cd);
  WritePrecious("out.opus");
  ASSERT_EQ(mkfifo(PathOf("pipe.wav").c_str(), 0600), 0);
  std::filesystem::create_symlink(PathOf("pipe.wav"), PathOf("link.wav"));
  const std::set<std::string> before = Names();

  struct Case {
    std::vector<std::string> arguments;
    const char* says;
  };
  const Case cases[] = {
      // Opus has no 44.1 kHz: the writer fails once the output is under way.
      {{"render", PathOf("cd.wav"), PathOf("out.opus")}, "cannot write"},
      {{"render", PathOf("in.wav"), PathOf("pipe.wav")}, "not a regular file"},
      {{"render", PathOf("in.wav"), PathOf("link.wav")}, "not a regular file"},
      {{"state", "save", PathOf("pipe.wav")}, "not a regular file"},
  };
  for (Case c : cases) {
    c.arguments.insert(c.arguments.end(), {"--module", module});
    SCOPED_TRACE(c.arguments[2]);
    const CliRun run = RunCommand(c.arguments);
    EXPECT_EQ(run.code, 1) << run.err;
    EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
  }
  EXPECT_EQ(Names(), before);
  EXPECT_EQ(FileTextOf(PathOf("out.opus")), kPrecious);
  EXPECT_TRUE(std::filesystem::is_fifo(PathOf("pipe.wav")));
  EXPECT_TRUE(std::filesystem::is_symlink(PathOf("link.wav")));
}

// Through a link to a regular file the output replaces the file the link names; the link stays,
// and so do the permissions of the file it replaced.
TEST_F(OutputFiles, AnOutputThroughALinkReplacesTheLinkedFile) {
  std::filesystem::create_directories(folder / "takes");
  WritePrecious("takes/final.wav");
  chmod(PathOf("takes/final.wav").c_str(), 0640);
  std::filesystem::create_symlink(PathOf("takes/final.wav"), PathOf("current.wav"));
  const CliRun run = RunCommand({"render", PathOf("in.wav"), PathOf("current.wav"), "--module", module});
  ASSERT_EQ(run.code, 0) << run.err;
  EXPECT_TRUE(std::filesystem::is_symlink(PathOf("current.wav")));
  EXPECT_EQ(ReadAudioFile(PathOf("takes/final.wav")).Frames(), 3000);
  struct stat status {};
  ASSERT_EQ(stat(PathOf("takes/final.wav").c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 07777, 0640u);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder / "takes"), {}), 1);
}

} // namespace
} // namespace orvel::host
