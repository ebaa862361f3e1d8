/*
 * Runs the editor command on POSIX. The editor object comes from the session's registered editor
 * procedure and is then either drawn headless into a PNG or shown in an X window. While the window
 * is open, a run loop polls the window's descriptor and standard input. Lines from standard input
 * become automation changes. The calls the editor makes on the host's automation are read from the
 * session's call log and printed after each loop slice.
 */
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <exception>
#include <string>

#include "platform/aax/AAX_IACFEffectParameters.h"
#include "platform/iplug/EditorSnapshot.h"
#include "tools/orvel-host/Commands.h"
#include "tools/orvel-host/HostError.h"
#include "tools/orvel-host/HostWindow.h"
#include "tools/orvel-host/PluginSession.h"
#include "tools/orvel-host/Reports.h"
#include "tools/orvel-host/host-side/HostRunLoop.h"
#include "tools/orvel-host/host-side/HostViewContainer.h"

namespace orvel::host {

namespace {

constexpr float kEditorSampleRate = 48000.0f;
constexpr int kEditorChannels = 2;
// How long the window's loop waits at most before it looks at the log and the clock again.
constexpr std::chrono::milliseconds kLoopSlice{20};

// The instance's editor object from creation procedure 1, initialised with the instance.
class EditorObject {
public:
  explicit EditorObject(PluginSession& session) {
    const AAX_CCreateObjectProc create =
        session.GetHost().RegisteredEffect().Procedure(kAAX_ProcPtrID_Create_EffectGUI);
    if (!create)
      throw HostError("the module registered no creation procedure 1 (no editor)");
    mObject = create();
    if (!mObject)
      throw HostError("creation procedure 1 made no object");
    // The single Release in Release() balances this AddRef.
    mObject->AddRef();
    void* gui = nullptr;
    if (mObject->QueryInterface(IID_AAX_IEffectGUI, &gui) != ACF_OK || !gui) {
      // The constructor is about to throw, so no destructor will run; the reference is given back
      // here instead.
      mObject->Release();
      throw HostError("the object of creation procedure 1 is no editor object");
    }
    mGUI = static_cast<AAX_IACFEffectGUI*>(gui);
    // Initialize receives the session's effect, the same instance that EditorCommand applied the
    // settings to before creating this object.
    const AAX_Result result = mGUI->Initialize(&session.Effect());
    if (result != AAX_SUCCESS) {
      // Both references are dropped here, because a throwing constructor gets no destructor call.
      Release();
      throw HostError("the editor object's Initialize failed with result " + std::to_string(result));
    }
  }
  ~EditorObject() { Release(); }
  EditorObject(const EditorObject&) = delete;
  EditorObject& operator=(const EditorObject&) = delete;

  AAX_IACFEffectGUI& GUI() { return *mGUI; }
  // Null when the editor object offers no snapshot; the caller releases it.
  iplug::IEditorSnapshot* Snapshot() {
    void* snapshot = nullptr;
    if (mObject->QueryInterface(iplug::IID_IEditorSnapshot, &snapshot) != ACF_OK)
      return nullptr;
    return static_cast<iplug::IEditorSnapshot*>(snapshot);
  }

private:
  // Gives back the editor interface before the object and then nulls both, so a second call does
  // nothing.
  void Release() {
    if (mGUI)
      mGUI->Release();
    if (mObject)
      mObject->Release();
    mGUI = nullptr;
    mObject = nullptr;
  }

  IACFUnknown* mObject = nullptr;
  AAX_IACFEffectGUI* mGUI = nullptr;
};

// Turns a failed editor result into a HostError that names the call and gives the numeric result.
void Check(AAX_Result result, const std::string& what) {
  if (result != AAX_SUCCESS)
    throw HostError("the editor's " + what + " failed with result " + std::to_string(result));
}

int SavePicture(const EditorRequest& request, EditorObject& editor, const Console& console) {
  iplug::IEditorSnapshot* const snapshot = editor.Snapshot();
  if (!snapshot)
    throw HostError("the editor object cannot draw without a window");
  int32_t width = 0;
  int32_t height = 0;
  AAX_Result result = snapshot->OpenHeadless(request.dpi, request.scale);
  if (result == AAX_SUCCESS)
    result = snapshot->GetPixelSize(&width, &height);
  // SavePng runs only after a successful opening and sizing. The snapshot is closed and released
  // before any check, so it is given back on every path.
  const AAX_Result saved = result == AAX_SUCCESS ? snapshot->SavePng(request.pngPath.c_str()) : result;
  snapshot->Close();
  snapshot->Release();
  // An opening failure is reported ahead of a save failure; when opening failed, saved holds that
  // same failure.
  Check(result, "headless opening");
  if (saved != AAX_SUCCESS)
    throw HostError("cannot write the picture to \"" + request.pngPath + "\"");
  if (console.json)
    console.out << DumpJson(Json{{"file", request.pngPath}, {"width", width}, {"height", height}}) << '\n';
  else
    console.out << "wrote " << request.pngPath << " (" << width << " x " << height << " pixels)\n";
  return kExitSuccess;
}

// What the host tells and hears while the window is open, one line each on the console's out:
// the editor's gestures as the host's automation received them, and the host's own changes.
class ChangeLog {
public:
  ChangeLog(PluginSession& session, const Console& console) : mSession(session), mConsole(console) {}

  // Writes one line per event: a JSON object with event, name and optional text, or plain text
  // such as "touch Low Boost". The flush makes a reader on a pipe see each event as it happens.
  void Print(const std::string& event, const HostParameter& parameter, const std::string& text = {}) {
    if (mConsole.json) {
      Json line{{"event", event}, {"name", parameter.name}};
      if (!text.empty())
        line["text"] = text;
      mConsole.out << line.dump() << '\n';
    } else {
      mConsole.out << event << ' ' << parameter.name << (text.empty() ? "" : " = " + text) << '\n';
    }
    mConsole.out.flush();
  }

  // The automation calls that came since the last look.
  void PrintReceived() {
    CallLog& log = mSession.GetInstance().Services().Log();
    const std::vector<RecordedCall> calls = log.Calls();
    if (calls.empty())
      return;
    log.Clear();
    for (const RecordedCall& call : calls) {
      // Calls on other objects, or whose id matches no parameter, are skipped.
      const HostParameter* const parameter = call.object == "automation" ? ParameterOf(call) : nullptr;
      if (!parameter)
        continue;
      if (call.method == "PostSetValueRequest")
        Print("set", *parameter, TextAt(mSession.Effect(), *parameter, call.Number("value").value_or(0.0)));
      else if (call.method == "PostTouchRequest")
        Print("touch", *parameter);
      else if (call.method == "PostReleaseRequest")
        Print("release", *parameter);
    }
  }

private:
  const HostParameter* ParameterOf(const RecordedCall& call) const {
    // This is a linear search by id. It returns null when the call has no id argument or no
    // parameter matches.
    const std::optional<std::string> id = call.TextArgument("id");
    for (const HostParameter& parameter : mSession.Parameters())
      if (id && parameter.id == *id)
        return &parameter;
    return nullptr;
  }

  PluginSession& mSession;
  const Console& mConsole;
};

// Lines "NAME=TEXT" on standard input become host automation changes; a line that cannot be
// done is a warning, and the end of the input only ends the reading.
class AutomationInput final : public iplug::IFdHandler {
public:
  AutomationInput(PluginSession& session, ChangeLog& changes, const Console& console)
      : mSession(session), mChanges(changes), mConsole(console) {}

  void OnFdReady(int fd) override {
    char buffer[4096];
    // read returns 0 at the end of input and a negative count on error; both end the reading.
    const ssize_t count = read(fd, buffer, sizeof buffer);
    if (count <= 0) {
      mEnded = true;
      return;
    }
    // Bytes gather in mPending, and only complete lines are applied. For example, reading
    // "Output=-2\nLow" applies "Output=-2" and keeps "Low" for the next read.
    mPending.append(buffer, static_cast<size_t>(count));
    for (size_t end = mPending.find('\n'); end != std::string::npos; end = mPending.find('\n')) {
      const std::string line = mPending.substr(0, end);
      mPending.erase(0, end + 1);
      Apply(line);
    }
  }
  bool Ended() const { return mEnded; }

private:
  void Apply(const std::string& line) {
    // A line of only spaces, tabs or carriage returns is skipped.
    if (line.find_first_not_of(" \t\r") == std::string::npos)
      return;
    // Any std::exception from parsing, lookup or conversion becomes a warning, so a bad line never
    // ends the window.
    try {
      const Setting setting = ParseSetting(line);
      const HostParameter& parameter = FindParameter(mSession.Parameters(), setting.name);
      UpdateParameter(mSession.Effect(), parameter,
                      NormalizedFromText(mSession.Effect(), parameter, setting.text, mConsole));
      // The echoed text is read back from the effect after the update, not the text as typed.
      mChanges.Print("automation", parameter, CurrentText(mSession.Effect(), parameter));
    } catch (const std::exception& error) {
      mConsole.Warn(std::string("ignored \"") + line + "\": " + error.what());
    }
  }

  PluginSession& mSession;
  ChangeLog& mChanges;
  const Console& mConsole;
  std::string mPending;
  bool mEnded = false;
};

class WindowEvents final : public iplug::IFdHandler {
public:
  explicit WindowEvents(HostWindow& window) : mWindow(window) {}
  // Runs when the window's descriptor is readable.
  void OnFdReady(int) override { mWindow.ProcessEvents(); }

private:
  HostWindow& mWindow;
};

int ShowWindow(const EditorRequest& request, PluginSession& session, EditorObject& editor,
               const Console& console) {
  float width = 0.f;
  float height = 0.f;
  // The window's first size is the editor's view size rounded to whole pixels; for example, 640.6
  // becomes 641.
  Check(editor.GUI().GetViewSize(&width, &height), "GetViewSize");
  HostRunLoop runLoop;
  HostWindow window("Orvel", static_cast<int>(std::lround(width)), static_cast<int>(std::lround(height)));
  HostViewContainer view = HostViewContainer::ForXWindow(window.Id(), &runLoop);
  WindowEvents windowEvents(window);
  ChangeLog changes(session, console);
  AutomationInput input(session, changes, console);
  runLoop.RegisterFd(window.Fd(), &windowEvents);
  runLoop.RegisterFd(STDIN_FILENO, &input);
  // Clearing here drops the calls made during setup, so only calls from the attached view are
  // printed.
  session.GetInstance().Services().Log().Clear();
  Check(editor.GUI().SetViewContainer(&view), "SetViewContainer");
  if (console.json)
    console.out << Json{{"event", "window"}, {"id", window.Id()}}.dump() << '\n';
  else
    console.out << "window 0x" << std::hex << window.Id() << std::dec << ": close it to end\n";
  console.out.flush();

  const auto start = std::chrono::steady_clock::now();
  const auto limit = std::chrono::duration<double>(request.seconds);
  bool inputOpen = true;
  // The loop runs until the window is closed. A seconds value of 0 or less means no time limit;
  // otherwise the clock is checked once per slice of at most 20 ms.
  while (!window.Closed() && (request.seconds <= 0.0 || std::chrono::steady_clock::now() - start < limit)) {
    runLoop.RunOnce(kLoopSlice);
    // Xlib may hold events it read along with a reply; the descriptor would not show them.
    window.ProcessEvents();
    if (inputOpen && input.Ended()) {
      // At end of input the descriptor stays readable under poll, so keeping it registered would
      // wake the loop on every pass.
      runLoop.UnregisterFd(&input);
      inputOpen = false;
    }
    // The window follows the size the editor gave its view, but only when both sides are positive.
    if (view.ViewWidth() > 0.f && view.ViewHeight() > 0.f)
      window.Resize(static_cast<int>(std::lround(view.ViewWidth())),
                    static_cast<int>(std::lround(view.ViewHeight())));
    changes.PrintReceived();
  }
  // The view is detached before the handlers go. The last PrintReceived then catches the calls
  // made while detaching.
  editor.GUI().SetViewContainer(nullptr);
  runLoop.UnregisterFd(&input);
  runLoop.UnregisterFd(&windowEvents);
  changes.PrintReceived();
  return kExitSuccess;
}

} // namespace

int EditorCommand(const EditorRequest& request, const Console& console) {
  PluginSession session(request.modulePath, kEditorChannels, kEditorSampleRate, console);
  // The settings are applied before the editor object is created, so the editor is initialized
  // with them.
  ApplySettings(session.Effect(), session.Parameters(), request.settings, console);
  EditorObject editor(session);
  if (request.window)
    return ShowWindow(request, session, editor, console);
  return SavePicture(request, editor, console);
}

} // namespace orvel::host
