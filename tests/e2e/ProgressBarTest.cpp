// The progress line, on a clock the test moves.
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "tools/orvel-host/ProgressBar.h"

namespace orvel::host {
namespace {

class HostProgressBar : public ::testing::Test {
protected:
  double now = 100.0;
  std::ostringstream out;
  ProgressBar::Clock clock = [this] { return now; };
  // What the last redraw shows.
  std::string Line() const {
    const std::string text = out.str();
    return text.substr(text.rfind('\r') + 1);
  }
};

TEST_F(HostProgressBar, ShowsTheShareTheTimesTheSpeedAndTheTimeLeft) {
  // Two minutes of audio at 48 kHz.
  ProgressBar bar(out, 120 * 48000, 48000.0, true, clock);
  bar.Update(0);
  EXPECT_EQ(Line(), "rendering [                        ]   0% 0:00 of 2:00");
  now += 1.0;
  bar.Update(30 * 48000);
  EXPECT_EQ(Line(), "rendering [######                  ]  25% 0:30 of 2:00, 30.0x real time, 0:03 left");
  now += 0.1;
  bar.Update(33 * 48000);
  EXPECT_EQ(Line(), "rendering [######                  ]  25% 0:30 of 2:00, 30.0x real time, 0:03 left")
      << "redrawn a few times a second, not at every block";
  now += 3.0;
  bar.Update(120 * 48000);
  EXPECT_EQ(
      Line().rfind("rendering [########################] 100% 2:00 of 2:00, 29.3x real time, 0:00 left", 0),
      0u)
      << Line();
  bar.Finish();
  EXPECT_EQ(Line(), "") << "the line is cleared";
}

// A stream that states no length (a pipe) has no share and no time left to show.
TEST_F(HostProgressBar, AStreamOfUnknownLengthShowsTheTimeDoneAndTheSpeed) {
  ProgressBar bar(out, -1, 48000.0, true, clock);
  bar.Update(0);
  EXPECT_EQ(Line(), "rendering 0:00 of audio in 0:00");
  now += 2.0;
  bar.Update(90 * 48000);
  EXPECT_EQ(Line(), "rendering 1:30 of audio in 0:02, 45.0x real time");
}

TEST_F(HostProgressBar, DrawsNothingWhenDisabled) {
  {
    ProgressBar off(out, 1000, 48000.0, false, clock);
    off.Update(500);
  }
  EXPECT_EQ(out.str(), "");
  EXPECT_TRUE(ProgressBar::Wanted(ProgressBar::Mode::On, true));
  EXPECT_FALSE(ProgressBar::Wanted(ProgressBar::Mode::Off, false));
  EXPECT_FALSE(ProgressBar::Wanted(ProgressBar::Mode::Automatic, true));
}

} // namespace
} // namespace orvel::host
