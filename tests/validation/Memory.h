#pragma once

#include <cstdint>
#include <fstream>

namespace orvel::validation {

// The process's resident memory in bytes, from /proc; 0 where it cannot be read.
inline int64_t ResidentBytes() {
  std::ifstream statm("/proc/self/statm");
  int64_t pages = 0, resident = 0;
  if (!(statm >> pages >> resident))
    return 0;
  return resident * 4096;
}

// The sanitizers keep freed memory in quarantine and add shadow memory, so resident memory says
// nothing there; LeakSanitizer checks for leaks instead.
#if defined(ORVEL_VALIDATION_SANITIZED)
inline constexpr bool kResidentMemoryMeaningful = false;
#else
inline constexpr bool kResidentMemoryMeaningful = true;
#endif

} // namespace orvel::validation
