#pragma once

#include <cstdint>
#include <ostream>

namespace orvel::host {

// A one-line progress bar redrawn in place; it draws nothing when disabled. Main thread.
class ProgressBar {
public:
  ProgressBar(std::ostream& out, int64_t total, bool enabled) : mOut(out), mTotal(total), mEnabled(enabled) {}
  ~ProgressBar() { Finish(); }
  ProgressBar(const ProgressBar&) = delete;
  ProgressBar& operator=(const ProgressBar&) = delete;

  void Update(int64_t done);
  // Clears the line.
  void Finish();

  // Worth drawing: the error stream is a terminal and the audio is longer than a few seconds.
  static bool Wanted(int64_t frames, double sampleRate);

private:
  std::ostream& mOut;
  const int64_t mTotal;
  const bool mEnabled;
  bool mDrawn = false;
  int mLastPercent = -1;
};

} // namespace orvel::host
