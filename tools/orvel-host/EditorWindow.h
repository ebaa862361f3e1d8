#pragma once

#include "tools/orvel-host/Commands.h"
#include "tools/orvel-host/EditorObject.h"
#include "tools/orvel-host/PluginSession.h"

namespace orvel::host {

// The editor command's live window: the editor in a window of the host until it is closed (or
// for the request's seconds), printing what the host hears from it and applying standard input's
// lines as automation. Only the X11 build has it; elsewhere it throws HostError.
int ShowEditorWindow(const EditorRequest& request, PluginSession& session, EditorObject& editor,
                     const Console& console);

} // namespace orvel::host
