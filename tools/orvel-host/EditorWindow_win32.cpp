#include "tools/orvel-host/EditorWindow.h"

#include "tools/orvel-host/HostError.h"

namespace orvel::host {

// The live window needs the host's X11 window and poll(2) run loop; the picture works here.
int ShowEditorWindow(const EditorRequest&, PluginSession&, EditorObject&, const Console&) {
  throw HostError("the editor's live window (--window) is not available in the Windows build of "
                  "orvel-host; use --png FILE for a picture of the editor");
}

} // namespace orvel::host
