#pragma once

namespace iplug::igraphics {

// One line on the standard error stream, for what the editor could not do (a missing bitmap, an
// undecodable image, a window that would not open). Any thread.
void Trace(const char* format, ...) __attribute__((format(printf, 1, 2)));

} // namespace iplug::igraphics
