#pragma once

namespace iplug::os {

// The loaded module that holds the framework, as kept in one process-wide variable: on Windows the
// instance handle that the library's entry point (DllMain) received, elsewhere the address at which
// the library was mapped, kept at load. The editor registers its window class and finds the
// module's resources with it.
void* ModuleHandle();

} // namespace iplug::os
