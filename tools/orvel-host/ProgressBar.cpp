#include "tools/orvel-host/ProgressBar.h"

#include <unistd.h>

#include <algorithm>
#include <string>

namespace orvel::host {

namespace {

constexpr int kWidth = 40;
constexpr double kShortestSeconds = 5.0;

} // namespace

void ProgressBar::Update(int64_t done) {
  if (!mEnabled || mTotal <= 0)
    return;
  const int percent = static_cast<int>(std::clamp<int64_t>(done * 100 / mTotal, 0, 100));
  if (percent == mLastPercent)
    return;
  mLastPercent = percent;
  const int filled = percent * kWidth / 100;
  mOut << "\rrendering [" << std::string(static_cast<size_t>(filled), '#')
       << std::string(static_cast<size_t>(kWidth - filled), ' ') << "] " << percent << "%" << std::flush;
  mDrawn = true;
}

void ProgressBar::Finish() {
  if (!mDrawn)
    return;
  mOut << "\r" << std::string(kWidth + 20, ' ') << "\r" << std::flush;
  mDrawn = false;
}

bool ProgressBar::Wanted(int64_t frames, double sampleRate) {
  return isatty(STDERR_FILENO) == 1 && static_cast<double>(frames) > kShortestSeconds * sampleRate;
}

} // namespace orvel::host
