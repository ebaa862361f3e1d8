// The lines of standard input that the editor's window takes as automation.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tools/orvel-host/InputLines.h"

namespace orvel::host {
namespace {

struct Collected {
  std::vector<std::string> lines;
  int dropped = 0;
};

Collected Split(const std::vector<std::string>& pieces) {
  Collected collected;
  InputLines input;
  for (const std::string& piece : pieces)
    input.Add(
        piece, [&](const std::string& line) { collected.lines.push_back(line); },
        [&] { ++collected.dropped; });
  return collected;
}

TEST(HostInputLines, SplitsAtLineEndsWhereverTheBytesBreak) {
  const Collected collected = Split({"Output=", "-3\r\nLow Boost=2\n\nBy", "pass=on\n", "unfinished"});
  EXPECT_EQ(collected.lines, (std::vector<std::string>{"Output=-3", "Low Boost=2", "", "Bypass=on"}));
  EXPECT_EQ(collected.dropped, 0);
}

// A line past the limit, in one piece or many, is dropped whole and said once; the next line
// counts again.
TEST(HostInputLines, DropsALineTooLongOnceAndGoesOn) {
  const std::string limit(InputLines::kLongestLine, 'x');
  const std::string chunk(4096, 'y');
  std::vector<std::string> endless(40, chunk);
  endless.push_back("tail\nOutput=1\n");
  const Collected collected = Split(endless);
  EXPECT_EQ(collected.lines, (std::vector<std::string>{"Output=1"}));
  EXPECT_EQ(collected.dropped, 1);

  const Collected atLimit = Split({limit + "\n", limit + "z\nBypass=off\n"});
  EXPECT_EQ(atLimit.lines, (std::vector<std::string>{limit, "Bypass=off"}));
  EXPECT_EQ(atLimit.dropped, 1);
}

} // namespace
} // namespace orvel::host
