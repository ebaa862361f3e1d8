/*
 * Redraws one terminal line in place by starting each draw with a carriage return. Update
 * throttles redraws and builds either a bar with figures for a known total or a running line for a
 * stream. Draw blanks out what remains of a longer earlier line, and Finish, which the destructor
 * also calls, clears the line.
 */
#include "tools/orvel-host/ProgressBar.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>

namespace orvel::host {

namespace {

constexpr int kBarWidth = 24;
constexpr double kRedrawSeconds = 0.25;
// Speed and time left wait for this much measured time, so the first figures are not noise.
constexpr double kSettleSeconds = 0.2;

double SteadySeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

std::string TimeText(double seconds) {
  // Rounds to whole seconds and shows negatives as zero: 65.6 becomes 66 and prints 1:06, while
  // 3725 prints 1:02:05.
  const auto whole = static_cast<long>(std::max(0.0, seconds) + 0.5);
  char text[32];
  if (whole >= 3600)
    std::snprintf(text, sizeof text, "%ld:%02ld:%02ld", whole / 3600, whole / 60 % 60, whole % 60);
  else
    std::snprintf(text, sizeof text, "%ld:%02ld", whole / 60, whole % 60);
  return text;
}

} // namespace

// A sample rate of zero or less becomes 1 so the divisions by it stay finite. mStart reads mClock,
// which is initialised first because it is declared first.
ProgressBar::ProgressBar(std::ostream& out, int64_t totalFrames, double sampleRate, bool enabled, Clock clock)
    : mOut(out), mTotal(totalFrames), mSampleRate(sampleRate > 0.0 ? sampleRate : 1.0), mEnabled(enabled),
      mClock(clock ? std::move(clock) : Clock(SteadySeconds)), mStart(mClock()) {}

void ProgressBar::Update(int64_t framesDone) {
  if (!mEnabled)
    return;
  const double now = mClock();
  // Redraws at most every 0.25 seconds, except that reaching or passing a known total always
  // draws, so the final state shows.
  if (mLastDraw >= 0.0 && now - mLastDraw < kRedrawSeconds && (mTotal <= 0 || framesDone < mTotal))
    return;
  mLastDraw = now;
  if (mTotal <= 0) {
    Draw(StreamLine(framesDone, now));
    return;
  }
  const int64_t done = std::clamp<int64_t>(framesDone, 0, mTotal);
  const double share = static_cast<double>(done) / static_cast<double>(mTotal);
  const int filled = static_cast<int>(share * kBarWidth);
  std::string line = "rendering [" + std::string(static_cast<size_t>(filled), '#') +
                     std::string(static_cast<size_t>(kBarWidth - filled), ' ') + "] ";
  char figures[96];
  std::snprintf(figures, sizeof figures, "%3d%% %s of %s", static_cast<int>(share * 100.0),
                TimeText(static_cast<double>(done) / mSampleRate).c_str(),
                TimeText(static_cast<double>(mTotal) / mSampleRate).c_str());
  line += figures;
  const double elapsed = now - mStart;
  // At 48 kHz with 240000 of 480000 frames done after 1 second, the bar fills 12 of 24 cells and
  // shows 50% 0:05 of 0:10, 5.0x real time and 0:01 left. With nothing done these figures are
  // skipped, which keeps the speed from being zero.
  if ((elapsed >= kSettleSeconds || done == mTotal) && done > 0 && elapsed > 0.0) {
    const double speed = static_cast<double>(done) / mSampleRate / elapsed;
    const double left = static_cast<double>(mTotal - done) / mSampleRate / speed;
    std::snprintf(figures, sizeof figures, ", %.1fx real time, %s left", speed, TimeText(left).c_str());
    line += figures;
  }
  Draw(line);
}

// A stream of unknown length: the audio time done, the time it took and the speed.
std::string ProgressBar::StreamLine(int64_t framesDone, double now) const {
  const double elapsed = now - mStart;
  const double audio = static_cast<double>(std::max<int64_t>(framesDone, 0)) / mSampleRate;
  std::string line = "rendering " + TimeText(audio) + " of audio in " + TimeText(elapsed);
  if (elapsed >= kSettleSeconds && framesDone > 0) {
    char speed[48];
    std::snprintf(speed, sizeof speed, ", %.1fx real time", audio / elapsed);
    line += speed;
  }
  return line;
}

void ProgressBar::Draw(std::string line) {
  const size_t width = line.size();
  // Pads with blanks to cover the tail of a longer earlier line, but records only the new text's
  // width.
  if (width < mDrawnWidth)
    line += std::string(mDrawnWidth - width, ' ');
  mOut << '\r' << line << std::flush;
  mDrawnWidth = width;
}

void ProgressBar::Finish() {
  if (mDrawnWidth == 0)
    return;
  mOut << '\r' << std::string(mDrawnWidth, ' ') << '\r' << std::flush;
  mDrawnWidth = 0;
}

bool ProgressBar::Wanted(Mode mode, bool quiet) {
  if (mode != Mode::Automatic)
    return mode == Mode::On;
  // In automatic mode the bar is on only when not quiet and standard error is a terminal.
  return !quiet && isatty(STDERR_FILENO) == 1;
}

} // namespace orvel::host
