#include "platform/igraphics/Trace.h"

#include <cstdarg>
#include <cstdio>

namespace iplug::igraphics {

void Trace(const char* format, ...) {
  char line[512];
  va_list args;
  va_start(args, format);
  std::vsnprintf(line, sizeof line, format, args);
  va_end(args);
  // One call per line, so lines from two threads do not interleave.
  std::fprintf(stderr, "IGraphics: %s\n", line);
}

} // namespace iplug::igraphics
