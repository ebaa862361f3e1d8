/*
 * Runs the editor command. It opens a plug-in session with two channels at 48 kHz, applies the
 * requested settings and creates the editor object. It then either hands over to the live window
 * or draws the editor headless into a PNG file.
 */
#include "tools/orvel-host/Commands.h"

#include <string>

#include "platform/iplug/EditorSnapshot.h"
#include "tools/orvel-host/EditorObject.h"
#include "tools/orvel-host/EditorWindow.h"
#include "tools/orvel-host/HostError.h"
#include "tools/orvel-host/OutputFile.h"
#include "tools/orvel-host/PluginSession.h"
#include "tools/orvel-host/Reports.h"

namespace orvel::host {

namespace {

constexpr float kEditorSampleRate = 48000.0f;
constexpr int kEditorChannels = 2;

int SavePicture(const EditorRequest& request, EditorObject& editor, const Console& console) {
  // The editor saves into the output's temporary path, and Commit is reached only after that save
  // has succeeded.
  OutputFile output(request.pngPath, "the picture to " + request.pngPath);
  iplug::IEditorSnapshot* const snapshot = editor.Snapshot();
  if (!snapshot)
    throw HostError("the editor object cannot draw without a window");
  int32_t width = 0;
  int32_t height = 0;
  AAX_Result result = snapshot->OpenHeadless(request.dpi, request.scale);
  if (result == AAX_SUCCESS)
    result = snapshot->GetPixelSize(&width, &height);
  // SavePng runs only when opening and sizing succeeded; otherwise saved carries the earlier
  // failure. Close and Release come before either result is checked, so the snapshot is given back
  // even when a step fails.
  const AAX_Result saved = result == AAX_SUCCESS ? snapshot->SavePng(output.TemporaryPath().c_str()) : result;
  snapshot->Close();
  snapshot->Release();
  // An opening failure is reported ahead of a save failure.
  CheckEditorResult(result, "headless opening");
  if (saved != AAX_SUCCESS)
    throw HostError("cannot write the picture to " + request.pngPath + ": the editor could not save it");
  output.Commit();
  if (console.json)
    console.out << DumpJson(Json{{"file", request.pngPath}, {"width", width}, {"height", height}}) << '\n';
  else
    console.out << "wrote " << request.pngPath << " (" << width << " x " << height << " pixels)\n";
  return kExitSuccess;
}

} // namespace

int EditorCommand(const EditorRequest& request, const Console& console) {
  // The picture's path is checked against the module's path before anything is loaded.
  if (!request.pngPath.empty())
    RefuseOutputAmongInputs(request.pngPath, {{"the module", request.modulePath}});
  PluginSession session(request.modulePath, kEditorChannels, kEditorSampleRate, console);
  // The settings are applied before the editor object exists, so the editor starts from them.
  ApplySettings(session.Effect(), session.Parameters(), request.settings, console);
  EditorObject editor(session);
  if (request.window)
    return ShowEditorWindow(request, session, editor, console);
  return SavePicture(request, editor, console);
}

} // namespace orvel::host
