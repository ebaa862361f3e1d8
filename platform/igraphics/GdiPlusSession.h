#pragma once

namespace iplug::igraphics {

// GDI+ started once per process, at the first bitmap or editor that needs it (never from the
// library's entry point, where starting it is not allowed). False when it cannot start.
bool GdiPlusReady();

} // namespace iplug::igraphics
