/*
 * Parses the orvel-host command line with CLI11 and dispatches to the command functions. RunCli
 * builds the app and each subcommand; one CommonOptions, one settings list and one ProgressOptions
 * are bound to every subcommand that takes them, which works because at most one subcommand is
 * parsed. An unknown leading word is caught before CLI11 runs. Parse errors and UsageError end in
 * Misused with kExitUsage, and HostError or any other exception ends in Fail with kExitFailure,
 * each printing to err.
 */
#include "tools/orvel-host/Cli.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <sstream>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

#include "tools/orvel-host/Commands.h"
#include "tools/orvel-host/HostError.h"
#include "tools/orvel-host/OutputFile.h"
#include "tools/orvel-host/PluginSession.h"

namespace orvel::host {

namespace {

// What the editor draws at: its draw scale's range, and the screens it knows.
constexpr float kSmallestScale = 0.5f;
// These ranges are applied after parsing by Limited, with a warning, rather than refused by the
// validators.
constexpr float kLargestScale = 2.0f;
constexpr int32_t kSmallestDpi = 96;
constexpr int32_t kLargestDpi = 384;

// Both the unknown-command check and Hint read this list, so a subcommand missing from it is
// refused as unknown before CLI11 sees it.
const std::vector<std::string> kCommands = {"describe", "params", "render", "state", "demo", "editor"};

constexpr const char* kFooter = R"(
Exit codes: 0 success, 1 a failure while working (a file, the module, the plug-in),
2 a command line that cannot be done (an unknown option, command or parameter, a bad value).
Run 'orvel-host COMMAND --help' for a command's options.)";

// One instance is bound to the app and to all subcommands, so --json works before or after the
// command word.
struct CommonOptions {
  std::string module;
  bool json = false;
  bool quiet = false;
};

void AddCommonOptions(CLI::App& command, CommonOptions& options) {
  command
      .add_option(
          "--module", options.module,
          "The plug-in module file to load (default: $ORVEL_MODULE, else the one built beside this host)")
      ->type_name("PATH");
  command.add_flag("--json", options.json, "Print the report as JSON");
  command.add_flag("-q,--quiet", options.quiet, "Print no report, and nothing on standard error but errors");
}

// The settings vector is shared by every command that takes --set; a null statePath leaves --state
// out.
void AddSettingOptions(CLI::App& command, std::vector<std::string>& settings, std::string* statePath) {
  command
      .add_option(
          "--set", settings,
          "Set a parameter as `params` shows it, e.g. --set \"Output=-2dB\" or --set \"Oversampling=on\"; "
          "repeatable")
      ->type_name("NAME=TEXT")
      ->allow_extra_args(false);
  if (statePath)
    command
        .add_option("--state", *statePath,
                    "Restore a saved state file (from `state save`) before the settings")
        ->type_name("FILE");
}

struct ProgressOptions {
  bool on = false;
  bool off = false;
  // The flags exclude each other, so at most one is set; with neither, the mode is Automatic.
  ProgressBar::Mode Mode() const {
    return on ? ProgressBar::Mode::On : off ? ProgressBar::Mode::Off : ProgressBar::Mode::Automatic;
  }
};

void AddProgressOptions(CLI::App& command, ProgressOptions& options) {
  CLI::Option* on = command.add_flag("--progress", options.on,
                                     "Show progress, speed and time left (default: when on a terminal)");
  CLI::Option* off = command.add_flag("--no-progress", options.off, "Show no progress");
  on->excludes(off);
}

// A finite number above zero; CLI11's own check would name its limits in 300 digits and let NaN by.
CLI::Validator PositiveFiniteNumber(const char* what) {
  return CLI::Validator(
      [what](const std::string& text) {
        double number = 0.0;
        // Example: "nan" and "inf" parse but fail isfinite, "0" and "-1" fail the sign test, and
        // an empty result means the value passes.
        return CLI::detail::lexical_cast(text, number) && std::isfinite(number) && number > 0.0
                   ? std::string()
                   : std::string("takes ") + what + " above 0, not \"" + text + "\"";
      },
      "");
}

// A value the editor limits to its range, limited here with the warning --set gives.
template <typename T> T Limited(const char* option, T value, T low, T high, const Console& console) {
  // Example: --dpi 500 becomes 384, with the warning "--dpi 500 is outside 96 .. 384; limited to
  // 384".
  const T limited = std::clamp(value, low, high);
  if (limited != value) {
    std::ostringstream warning;
    warning << option << ' ' << value << " is outside " << low << " .. " << high << "; limited to "
            << limited;
    console.Warn(warning.str());
  }
  return limited;
}

std::string Hint(int argc, const char* const* argv) {
  // The first argument that is a command word picks the help page named in the hint.
  for (int i = 1; i < argc; ++i)
    if (std::find(kCommands.begin(), kCommands.end(), argv[i]) != kCommands.end())
      return "see 'orvel-host " + std::string(argv[i]) + " --help'";
  return "see 'orvel-host --help'";
}

int Fail(std::ostream& err, const std::string& message) {
  err << "orvel-host: error: " << message << '\n';
  return kExitFailure;
}

// Misused differs from Fail in its exit code and in the hint appended after the message.
int Misused(std::ostream& err, const std::string& message, const std::string& hint) {
  err << "orvel-host: error: " << message << "; " << hint << '\n';
  return kExitUsage;
}

std::vector<Setting> ParsedSettings(const std::vector<std::string>& texts) {
  std::vector<Setting> settings;
  for (const std::string& text : texts)
    settings.push_back(ParseSetting(text));
  return settings;
}

// Example: the six commands come out as "describe, params, render, state, demo or editor".
std::string CommandList() {
  std::string list;
  for (size_t i = 0; i < kCommands.size(); ++i)
    list += (i == 0 ? "" : i + 1 == kCommands.size() ? " or " : ", ") + kCommands[i];
  return list;
}

} // namespace

int RunCli(int argc, const char* const* argv, std::ostream& out, std::ostream& err) {
  CLI::App app("A stand-in host that loads the Orvel plug-in module through its exports and drives it.",
               "orvel-host");
  // At most one subcommand may be given; with none and no --version, dispatch ends in the "a
  // command is needed" error.
  app.require_subcommand(0, 1);
  // A path such as /tmp/out.wav is a path on Windows too.
  app.allow_windows_style_options(false);
  app.footer(kFooter);
  CommonOptions common;
  bool version = false;
  app.add_flag("--version", version, "Print the version of orvel-host and of the module");
  AddCommonOptions(app, common);

  CLI::App* describe = app.add_subcommand("describe", "Register the module and print what it declared");
  AddCommonOptions(*describe, common);

  ParamsRequest paramsRequest;
  std::vector<std::string> settingTexts;
  CLI::App* params = app.add_subcommand(
      "params", "List the host parameters: range, unit, default and current value (after --state and --set)");
  AddSettingOptions(*params, settingTexts, &paramsRequest.statePath);
  AddCommonOptions(*params, common);

  RenderRequest renderRequest;
  ProgressOptions progress;
  CLI::App* render = app.add_subcommand("render", "Render a mono or stereo audio file through the plug-in");
  render
      ->add_option("IN", renderRequest.inputPath,
                   "Input audio file (WAV, AIFF, FLAC, ...: what libsndfile reads)")
      ->required();
  render
      ->add_option(
          "OUT", renderRequest.outputPath,
          "Output file; its extension picks the container (else the input's), in the input's encoding "
          "(32-bit float for integer input where the container holds floats)")
      ->required();
  AddSettingOptions(*render, settingTexts, &renderRequest.statePath);
  render
      ->add_option("--block", renderRequest.block,
                   "Frames per block (default 512; at most the file's length)")
      ->type_name("N")
      ->check(CLI::Validator(
          [](const std::string& text) {
            // A value past int32_t fails lexical_cast, which is where the message's upper bound
            // comes from.
            int32_t frames = 0;
            return CLI::detail::lexical_cast(text, frames) && frames >= 1
                       ? std::string()
                       : "takes a whole number of frames from 1 to 2147483647, not \"" + text + "\"";
          },
          ""));
  render->add_flag("--raw", renderRequest.raw,
                   "Write the plug-in's output as it came, not aligned by its latency");
  render
      ->add_option("--format", renderRequest.encoding,
                   "The output's encoding: pcm16, pcm24, pcm32, float or double")
      ->type_name("ENCODING");
  AddProgressOptions(*render, progress);
  AddCommonOptions(*render, common);

  std::string outDir = "out";
  CLI::App* demo =
      app.add_subcommand("demo", "Render the built-in test signal into OUTDIR/demo-in.wav and demo-out.wav");
  demo->add_option("OUTDIR", outDir, "Folder for the two files (default: out)");
  AddProgressOptions(*demo, progress);
  AddCommonOptions(*demo, common);

  std::string stateFile;
  CLI::App* state =
      app.add_subcommand("state", "Save the plug-in's state to a file, or show what a file holds");
  state->require_subcommand(1);
  CLI::App* stateSave = state->add_subcommand("save", "Write the saved state, after the settings, into FILE");
  stateSave->add_option("FILE", stateFile, "The state file to write")->required();
  AddSettingOptions(*stateSave, settingTexts, nullptr);
  AddCommonOptions(*stateSave, common);
  CLI::App* stateShow =
      state->add_subcommand("show", "Restore FILE into a fresh instance and list its parameters");
  stateShow->add_option("FILE", stateFile, "The state file to read")->required();
  AddCommonOptions(*stateShow, common);

  EditorRequest editorRequest;
  CLI::App* editor = app.add_subcommand(
      "editor", "Open the plug-in's editor: headless into a PNG file, or in a window on $DISPLAY");
  CLI::Option* png = editor
                         ->add_option("--png", editorRequest.pngPath,
                                      "Save what the editor draws, at its window's pixel size")
                         ->type_name("FILE");
  CLI::Option* window = editor->add_flag(
      "--window", editorRequest.window,
      "Show the editor in a window until it is closed, printing the parameter changes the host receives; "
      "lines NAME=TEXT on standard input are applied as host automation");
  // A picture and a window exclude each other; --scale and --dpi need --png, and --seconds needs
  // --window.
  png->excludes(window);
  editor
      ->add_option("--scale", editorRequest.scale,
                   "The draw scale of the picture (default 1; the editor keeps it within its range)")
      ->type_name("S")
      ->check(PositiveFiniteNumber("a number"))
      ->needs(png);
  editor
      ->add_option("--dpi", editorRequest.dpi,
                   "The screen's DPI for the picture, 96 to 384 (default 96; others are limited to that)")
      ->type_name("D")
      ->check(CLI::Validator(
          [](const std::string& text) {
            int32_t dpi = 0;
            // Any positive DPI passes here; Limited later brings it within 96 .. 384.
            return CLI::detail::lexical_cast(text, dpi) && dpi >= 1
                       ? std::string()
                       : "takes a whole number of dots per inch from 1 up, not \"" + text + "\"";
          },
          ""))
      ->needs(png);
  editor->add_option("--seconds", editorRequest.seconds, "Close the window after this many seconds")
      ->type_name("N")
      ->check(PositiveFiniteNumber("a number of seconds"))
      ->needs(window);
  AddSettingOptions(*editor, settingTexts, nullptr);
  AddCommonOptions(*editor, common);

  // CLI11 would only say that the word was not expected; name the commands.
  if (argc >= 2 && argv[1][0] != '-' &&
      std::find(kCommands.begin(), kCommands.end(), argv[1]) == kCommands.end()) {
    // A word starting with '-' is left to CLI11. Here the suggestion from NearestNames is added
    // only when it returns one, and the full command list always is.
    const std::vector<std::string> nearest = NearestNames(kCommands, argv[1]);
    return Misused(err,
                   std::string("unknown command \"") + argv[1] + "\"" +
                       (nearest.empty() ? "" : "; did you mean " + nearest.front() + "?") +
                       " (commands: " + CommandList() + ")",
                   Hint(argc, argv));
  }

  try {
    app.parse(argc, argv);
  } catch (const CLI::Success& help) {
    // Help requests arrive as CLI::Success, and app.exit prints them and gives the exit code.
    return app.exit(help, out, err);
  } catch (const CLI::ParseError& error) {
    return Misused(err, error.what(), Hint(argc, argv));
  }

  // Quiet runs report nothing; their exit code says how it went.
  std::ostringstream unread;
  // When quiet, the report stream is a buffer that is never read, so commands can write their
  // reports without checking.
  const Console console{common.quiet ? unread : out, err, common.quiet, common.json};
  try {
    // The module is resolved before any command runs, so a bad --module fails every command,
    // --version included.
    const std::string module = ModuleFile(common.module);
    // --version is checked first, so it wins over any subcommand also given.
    if (version)
      return VersionCommand(module, console);
    if (describe->parsed())
      return DescribeCommand(module, console);
    if (params->parsed()) {
      paramsRequest.modulePath = module;
      paramsRequest.settings = ParsedSettings(settingTexts);
      return ParamsCommand(paramsRequest, console);
    }
    if (render->parsed()) {
      renderRequest.modulePath = module;
      renderRequest.settings = ParsedSettings(settingTexts);
      renderRequest.progress = progress.Mode();
      return RenderCommand(renderRequest, console);
    }
    if (demo->parsed())
      return DemoCommand(module, outDir, progress.Mode(), console);
    if (stateSave->parsed())
      return StateSaveCommand(module, stateFile, ParsedSettings(settingTexts), console);
    if (stateShow->parsed())
      return StateShowCommand(module, stateFile, console);
    if (editor->parsed()) {
      // With neither --png nor --window, this UsageError gives exit code 2.
      if (editorRequest.pngPath.empty() && !editorRequest.window)
        throw UsageError("editor needs --png FILE or --window");
      // Limiting happens before the command runs, so the command sees only values within range.
      editorRequest.scale = Limited("--scale", editorRequest.scale, kSmallestScale, kLargestScale, console);
      editorRequest.dpi = Limited("--dpi", editorRequest.dpi, kSmallestDpi, kLargestDpi, console);
      editorRequest.modulePath = module;
      editorRequest.settings = ParsedSettings(settingTexts);
      return EditorCommand(editorRequest, console);
    }
    return Misused(err, "a command is needed: " + CommandList(), Hint(argc, argv));
  } catch (const Interrupted& interruption) {
    // Interrupted carries its own exit code.
    return interruption.ExitCode();
  } catch (const UsageError& error) {
    // A UsageError's own hint, when it has one, replaces the generic pointer to help.
    return Misused(err, error.what(), error.Hint().empty() ? Hint(argc, argv) : error.Hint());
  } catch (const HostError& error) {
    return Fail(err, error.what());
  } catch (const std::exception& error) {
    // Any other exception still exits with kExitFailure and a message, rather than escaping
    // RunCli.
    return Fail(err, std::string("unexpected failure: ") + error.what());
  }
}

} // namespace orvel::host
