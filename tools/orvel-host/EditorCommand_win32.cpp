#include "tools/orvel-host/Commands.h"

#include "tools/orvel-host/HostError.h"

namespace orvel::host {

// The editor command drives the editor through the host's X11 window and its poll(2) run loop,
// which this build does not have.
int EditorCommand(const EditorRequest&, const Console&) {
  throw HostError("the editor command is not available in the Windows build of orvel-host");
}

} // namespace orvel::host
