#pragma once

#include <cstdint>
#include <functional>
#include <ostream>
#include <string>

namespace orvel::host {

// A one-line progress display redrawn in place, a few times a second: the share done, the audio
// time done of the whole, the speed in multiples of real time and the time left; for a stream of
// unknown length (a total of 0 or less) the audio time done, the time taken and the speed. It
// draws nothing when disabled. Main thread.
class ProgressBar {
public:
  // Seconds on a steady clock; replaceable for tests.
  using Clock = std::function<double()>;

  ProgressBar(std::ostream& out, int64_t totalFrames, double sampleRate, bool enabled, Clock clock = {});
  ~ProgressBar() { Finish(); }
  ProgressBar(const ProgressBar&) = delete;
  ProgressBar& operator=(const ProgressBar&) = delete;

  void Update(int64_t framesDone);
  // Clears the line.
  void Finish();

  enum class Mode { Automatic, On, Off };
  // On when asked, off when asked or quiet, else on when the error stream is a terminal.
  static bool Wanted(Mode mode, bool quiet);

private:
  std::string StreamLine(int64_t framesDone, double now) const;
  void Draw(std::string line);

  std::ostream& mOut;
  const int64_t mTotal;
  const double mSampleRate;
  const bool mEnabled;
  const Clock mClock;
  const double mStart;
  double mLastDraw = -1.0;
  size_t mDrawnWidth = 0;
};

} // namespace orvel::host
