#pragma once

#include <cstdint>

// Counts allocations, lock operations and system calls made by the thread that is inside a
// watched span (the render callback). The program interposes the C library's functions for
// them; nothing is counted outside a span or on other threads.
namespace orvel::validation {

struct WatchCounts {
  int64_t allocations = 0;
  int64_t locks = 0;
  int64_t systemCalls = 0;
};

// Begins and ends the calling thread's watched span.
void BeginWatch();
void EndWatch();
WatchCounts Watched();
void ResetWatch();

} // namespace orvel::validation
