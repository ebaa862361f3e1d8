#include <unistd.h>

#include <chrono>
#include <cmath>
#include <exception>
#include <string>
#include <utility>
#include <vector>

#include "tools/orvel-host/EditorWindow.h"
#include "tools/orvel-host/HostError.h"
#include "tools/orvel-host/HostWindow.h"
#include "tools/orvel-host/InputLines.h"
#include "tools/orvel-host/PluginSession.h"
#include "tools/orvel-host/Reports.h"
#include "tools/orvel-host/host-side/HostRunLoop.h"
#include "tools/orvel-host/host-side/HostViewContainer.h"

namespace orvel::host {

namespace {

// How long the window's loop waits at most before it looks at the log and the clock again.
constexpr std::chrono::milliseconds kLoopSlice{20};

// The modifier keys of an offered press by name: "shift", "ctrl", "alt".
std::vector<std::string> PressModifiers(int64_t bits) {
  std::vector<std::string> names;
  for (const auto& [bit, name] :
       {std::pair{AAX_eViewModifiers_Shift, "shift"}, std::pair{AAX_eViewModifiers_Ctrl, "ctrl"},
        std::pair{AAX_eViewModifiers_Alt, "alt"}})
    if (bits & bit)
      names.emplace_back(name);
  return names;
}

// What the host tells and hears while the window is open, one line each on the console's out:
// the editor's gestures as the host's automation received them, and the host's own changes.
class ChangeLog {
public:
  ChangeLog(PluginSession& session, const Console& console) : mSession(session), mConsole(console) {}

  void Print(const std::string& event, const HostParameter& parameter, const std::string& text = {},
             const std::vector<std::string>& modifiers = {}) {
    if (mConsole.json) {
      Json line{{"event", event}, {"name", parameter.name}};
      if (!text.empty())
        line["text"] = text;
      if (!modifiers.empty())
        line["modifiers"] = modifiers;
      mConsole.out << line.dump() << '\n';
    } else {
      mConsole.out << event << ' ' << parameter.name;
      for (const std::string& modifier : modifiers)
        mConsole.out << " +" << modifier;
      mConsole.out << (text.empty() ? "" : " = " + text) << '\n';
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
      const HostParameter* const parameter =
          call.object == "automation" || call.object == "view" ? ParameterOf(call) : nullptr;
      if (!parameter)
        continue;
      if (call.method == "OfferParameterPress")
        Print("press", *parameter, {}, PressModifiers(call.Integer("modifiers").value_or(0)));
      else if (call.method == "PostSetValueRequest")
        Print("set", *parameter, TextAt(mSession.Effect(), *parameter, call.Number("value").value_or(0.0)));
      else if (call.method == "PostTouchRequest")
        Print("touch", *parameter);
      else if (call.method == "PostReleaseRequest")
        Print("release", *parameter);
    }
  }

private:
  const HostParameter* ParameterOf(const RecordedCall& call) const {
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
    const ssize_t count = read(fd, buffer, sizeof buffer);
    if (count <= 0) {
      mEnded = true;
      return;
    }
    mLines.Add(
        std::string_view(buffer, static_cast<size_t>(count)), [&](const std::string& line) { Apply(line); },
        [&] { mConsole.Warn("ignored a line of standard input longer than 64 KiB"); });
  }
  bool Ended() const { return mEnded; }

private:
  void Apply(const std::string& line) {
    if (line.find_first_not_of(" \t\r") == std::string::npos)
      return;
    try {
      const Setting setting = ParseSetting(line);
      const HostParameter& parameter = FindParameter(mSession.Parameters(), setting.name);
      UpdateParameter(mSession.Effect(), parameter,
                      NormalizedFromText(mSession.Effect(), parameter, setting.text, mConsole));
      mChanges.Print("automation", parameter, CurrentText(mSession.Effect(), parameter));
    } catch (const std::exception& error) {
      mConsole.Warn(std::string("ignored \"") + line + "\": " + error.what());
    }
  }

  PluginSession& mSession;
  ChangeLog& mChanges;
  const Console& mConsole;
  InputLines mLines;
  bool mEnded = false;
};

class WindowEvents final : public iplug::IFdHandler {
public:
  explicit WindowEvents(HostWindow& window) : mWindow(window) {}
  void OnFdReady(int) override { mWindow.ProcessEvents(); }

private:
  HostWindow& mWindow;
};

} // namespace

int ShowEditorWindow(const EditorRequest& request, PluginSession& session, EditorObject& editor,
                     const Console& console) {
  float width = 0.f;
  float height = 0.f;
  CheckEditorResult(editor.GUI().GetViewSize(&width, &height), "GetViewSize");
  HostRunLoop runLoop;
  HostWindow window("Orvel", static_cast<int>(std::lround(width)), static_cast<int>(std::lround(height)));
  HostViewContainer view = HostViewContainer::ForXWindow(window.Id(), &runLoop);
  view.RecordPressesIn(&session.GetInstance().Services().Log());
  // The window takes the size the editor tells the view: at opening (its screen's scale) and at
  // every resize.
  const auto followView = [&] {
    if (view.ViewWidth() > 0.f && view.ViewHeight() > 0.f)
      window.Resize(static_cast<int>(std::lround(view.ViewWidth())),
                    static_cast<int>(std::lround(view.ViewHeight())));
  };
  WindowEvents windowEvents(window);
  ChangeLog changes(session, console);
  AutomationInput input(session, changes, console);
  runLoop.RegisterFd(window.Fd(), &windowEvents);
  runLoop.RegisterFd(STDIN_FILENO, &input);
  session.GetInstance().Services().Log().Clear();
  CheckEditorResult(editor.GUI().SetViewContainer(&view), "SetViewContainer");
  followView();
  if (console.json)
    console.out << Json{{"event", "window"}, {"id", window.Id()}}.dump() << '\n';
  else
    console.out << "window 0x" << std::hex << window.Id() << std::dec << ": close it to end\n";
  console.out.flush();

  const auto start = std::chrono::steady_clock::now();
  const auto limit = std::chrono::duration<double>(request.seconds);
  bool inputOpen = true;
  while (!window.Closed() && !window.Lost() &&
         (request.seconds <= 0.0 || std::chrono::steady_clock::now() - start < limit)) {
    runLoop.RunOnce(kLoopSlice);
    // Xlib may hold events it read along with a reply; the descriptor would not show them.
    window.ProcessEvents();
    if (inputOpen && input.Ended()) {
      runLoop.UnregisterFd(&input);
      inputOpen = false;
    }
    followView();
    changes.PrintReceived();
  }
  // Taking the view away ends the editor's open gestures, which the log then shows.
  editor.GUI().SetViewContainer(nullptr);
  runLoop.UnregisterFd(&input);
  runLoop.UnregisterFd(&windowEvents);
  changes.PrintReceived();
  if (window.Lost())
    throw HostError("the connection to the X server was lost");
  if (window.Closed()) {
    if (console.json)
      console.out << Json{{"event", "window closed"}}.dump() << '\n';
    else
      console.out << "window closed\n";
    console.out.flush();
  }
  return kExitSuccess;
}

} // namespace orvel::host
