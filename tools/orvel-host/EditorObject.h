#pragma once

#include <string>

#include "platform/aax/AAX.h"
#include "platform/aax/AAX_IACFEffectParameters.h"
#include "platform/iplug/EditorSnapshot.h"
#include "tools/orvel-host/PluginSession.h"

namespace orvel::host {

// The instance's editor object from creation procedure 1, initialised with the instance. Main
// thread.
class EditorObject {
public:
  // Throws HostError when the module has no editor procedure or its object is no editor object.
  explicit EditorObject(PluginSession& session);
  ~EditorObject();
  EditorObject(const EditorObject&) = delete;
  EditorObject& operator=(const EditorObject&) = delete;

  AAX_IACFEffectGUI& GUI() { return *mGUI; }
  // Null when the editor object offers no snapshot; the caller releases it.
  iplug::IEditorSnapshot* Snapshot();

private:
  void Release();

  IACFUnknown* mObject = nullptr;
  AAX_IACFEffectGUI* mGUI = nullptr;
};

// Throws HostError naming the editor call when the result is a failure.
void CheckEditorResult(AAX_Result result, const std::string& what);

} // namespace orvel::host
