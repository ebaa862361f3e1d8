/*
 * Holds an instance's editor object. The constructor takes creation procedure 1 from the
 * registered effect, keeps a reference to the object it makes, queries the editor interface and
 * initializes it with the session's effect. The destructor releases both references. Snapshot asks
 * the same object for a further interface used for headless drawing.
 */
#include "tools/orvel-host/EditorObject.h"

#include "tools/orvel-host/HostError.h"

namespace orvel::host {

EditorObject::EditorObject(PluginSession& session) {
  const AAX_CCreateObjectProc create =
      session.GetHost().RegisteredEffect().Procedure(kAAX_ProcPtrID_Create_EffectGUI);
  if (!create)
    throw HostError("the module registered no creation procedure 1 (no editor)");
  mObject = create();
  if (!mObject)
    throw HostError("creation procedure 1 made no object");
  // This reference is the one Release gives back later. The failed query below releases it itself,
  // because the constructor then throws and no destructor runs.
  mObject->AddRef();
  void* gui = nullptr;
  if (mObject->QueryInterface(IID_AAX_IEffectGUI, &gui) != ACF_OK || !gui) {
    mObject->Release();
    throw HostError("the object of creation procedure 1 is no editor object");
  }
  mGUI = static_cast<AAX_IACFEffectGUI*>(gui);
  const AAX_Result result = mGUI->Initialize(&session.Effect());
  if (result != AAX_SUCCESS) {
    Release();
    throw HostError("the editor object's Initialize failed with result " + std::to_string(result));
  }
}

EditorObject::~EditorObject() {
  Release();
}

iplug::IEditorSnapshot* EditorObject::Snapshot() {
  void* snapshot = nullptr;
  // A failed query returns null. A successful one hands the caller a reference to release.
  if (mObject->QueryInterface(iplug::IID_IEditorSnapshot, &snapshot) != ACF_OK)
    return nullptr;
  return static_cast<iplug::IEditorSnapshot*>(snapshot);
}

void EditorObject::Release() {
  if (mGUI)
    mGUI->Release();
  if (mObject)
    mObject->Release();
  mGUI = nullptr;
  mObject = nullptr;
}

void CheckEditorResult(AAX_Result result, const std::string& what) {
  if (result != AAX_SUCCESS)
    throw HostError("the editor's " + what + " failed with result " + std::to_string(result));
}

} // namespace orvel::host
