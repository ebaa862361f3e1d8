#include "dsp/FloatingPointMode.h"

#if defined(__x86_64__) || defined(_M_X64)
#include <xmmintrin.h>

bool DefaultFloatingPointMode() {
  // MXCSR without its sticky status flags: all exceptions masked, nearest, no FTZ or DAZ.
  constexpr unsigned kStatusFlags = 0x3F;
  constexpr unsigned kDefaultControl = 0x1F80;
  return (_mm_getcsr() & ~kStatusFlags) == kDefaultControl;
}
#else
bool DefaultFloatingPointMode() {
  return false;
}
#endif
