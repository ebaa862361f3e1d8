// `orvel-host editor` on every platform: the headless picture at the window's pixel size, and the
// answers when it cannot be made.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "TestPaths.h"
#include "tests/e2e/CliRun.h"

namespace orvel::host {
namespace {

using testing::CliRun;
using testing::RunCommand;

// valid stays false, with both sizes 0, when the file is too short or does not start with the PNG
// signature followed by an IHDR chunk.
struct PngSize {
  bool valid = false;
  uint32_t width = 0;
  uint32_t height = 0;
};

// The size from the PNG signature and header chunk, without decoding the picture.
PngSize ReadPngSize(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  // The 24 bytes cover the 8-byte signature, the 4-byte chunk length, the IHDR type, and then the
  // width and height words at offsets 16 and 20.
  unsigned char head[24] = {};
  if (!file.read(reinterpret_cast<char*>(head), sizeof head))
    return {};
  const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  if (!std::equal(signature, signature + 8, head) || std::string(head + 12, head + 16) != "IHDR")
    return {};
  // PNG stores numbers big-endian, so the bytes 00 00 04 01 give 4*256 + 1 = 1025.
  const auto word = [&](int at) {
    return uint32_t{head[at]} << 24 | uint32_t{head[at + 1]} << 16 | uint32_t{head[at + 2]} << 8 |
           head[at + 3];
  };
  return {true, word(16), word(20)};
}

class EditorCommand : public ::testing::Test {
protected:
  void SetUp() override {
    // The steady-clock count in the name keeps the folders of separate runs apart.
    folder = std::filesystem::temp_directory_path() /
             ("orvel-editor-command-" +
              std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
    std::filesystem::create_directories(folder);
  }
  void TearDown() override { std::filesystem::remove_all(folder); }
  CliRun Editor(std::vector<std::string> arguments) {
    // Prepends the subcommand and the module so that each case lists only its own options.
    arguments.insert(arguments.begin(), {"editor", "--module", ORVEL_MODULE_PATH});
    return RunCommand(arguments);
  }

  std::filesystem::path folder;
};

TEST_F(EditorCommand, SavesThePictureAtTheWindowsPixelSize) {
  struct Case {
    std::vector<std::string> arguments;
    uint32_t width;
    uint32_t height;
  };
  // Scale 1.5 turns 1025 x 351 into 1537.5 x 526.5, which is truncated to 1537 x 526, while 192
  // dpi doubles the default size.
  const Case cases[] = {{{}, 1025, 351}, {{"--dpi", "192"}, 2050, 702}, {{"--scale", "1.5"}, 1537, 526}};
  for (const Case& c : cases) {
    // Every case writes the same file, so each case's picture is checked before the next case
    // overwrites it.
    const std::filesystem::path png = folder / "editor.png";
    std::vector<std::string> arguments{"--png", png.string()};
    arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
    const CliRun run = Editor(arguments);
    // Shows both output streams of the run with any failure in this case.
    SCOPED_TRACE(run.out + run.err);
    ASSERT_EQ(run.code, 0);
    EXPECT_NE(run.out.find("(" + std::to_string(c.width) + " x " + std::to_string(c.height) + " pixels)"),
              std::string::npos);
    const PngSize size = ReadPngSize(png);
    ASSERT_TRUE(size.valid);
    EXPECT_EQ(size.width, c.width);
    EXPECT_EQ(size.height, c.height);
  }
}

TEST_F(EditorCommand, FailsWithExitOneWhenThePictureCannotBeWritten) {
  // The parent folder does not exist, so writing fails and the command exits with 1, not a usage
  // code.
  const CliRun run = Editor({"--png", (folder / "missing-folder" / "editor.png").string()});
  EXPECT_EQ(run.code, 1);
  EXPECT_NE(run.err.find("cannot write the picture"), std::string::npos) << run.err;
}

#if defined(_WIN32)
TEST_F(EditorCommand, SaysThatTheLiveWindowIsNotAvailableOnWindows) {
  const CliRun run = Editor({"--window"});
  EXPECT_EQ(run.code, 1);
  EXPECT_NE(run.err.find("live window (--window) is not available"), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("--png FILE"), std::string::npos) << run.err;
  EXPECT_EQ(run.out, "");
}
#endif

} // namespace
} // namespace orvel::host
