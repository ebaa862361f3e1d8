#pragma once

namespace iplug::os {

// The loaded library that holds the framework. On Windows it is the instance handle that the
// library's entry point (DllMain) received, with which the editor registers its window class and
// finds the library's resources; null until the entry point has run. Elsewhere it is the address
// at which the library is mapped.
void* ModuleHandle();

} // namespace iplug::os
