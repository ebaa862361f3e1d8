#include "tools/orvel-host/Cli.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <exception>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

#include "tools/orvel-host/Commands.h"
#include "tools/orvel-host/HostError.h"

#ifndef ORVEL_DEFAULT_MODULE
#define ORVEL_DEFAULT_MODULE "Orvel.so"
#endif

namespace orvel::host {

namespace {

// --module, else the environment's ORVEL_MODULE, else the module built beside this host.
std::string ModulePath(const std::string& option) {
  if (!option.empty())
    return option;
  const char* fromEnvironment = std::getenv("ORVEL_MODULE");
  return fromEnvironment && *fromEnvironment ? fromEnvironment : ORVEL_DEFAULT_MODULE;
}

void AddModuleOption(CLI::App& command, std::string& modulePath) {
  command.add_option("--module", modulePath, "The plug-in module to load (default: $ORVEL_MODULE, else the built one)")
      ->type_name("PATH");
}

int Fail(std::ostream& err, const std::string& message) {
  err << "orvel-host: error: " << message << '\n';
  return 1;
}

} // namespace

int RunCli(int argc, const char* const* argv, std::ostream& out, std::ostream& err) {
  CLI::App app("A stand-in host that loads the Orvel plug-in module through its exports and drives it.",
               "orvel-host");
  app.require_subcommand(1);

  std::string modulePath;
  bool json = false;

  CLI::App* describe = app.add_subcommand("describe", "Register the module and print what it declared");
  AddModuleOption(*describe, modulePath);
  describe->add_flag("--json", json, "Print JSON");

  CLI::App* params = app.add_subcommand("params", "Instantiate and initialise, then list the host parameters");
  AddModuleOption(*params, modulePath);
  params->add_flag("--json", json, "Print JSON");

  RenderRequest request;
  std::string inputPath;
  std::string outputPath;
  std::vector<std::string> settings;
  CLI::App* render = app.add_subcommand("render", "Render a mono or stereo file through the plug-in");
  render->add_option("IN", inputPath, "Input audio file")->required();
  render->add_option("OUT", outputPath, "Output file, 32-bit float WAV")->required();
  render->add_option("--set", settings, "Set a parameter by its display text, e.g. --set \"Output=-2\"")
      ->type_name("NAME=TEXT")
      ->allow_extra_args(false);
  render->add_option("--block", request.block, "Frames per block (default 512)")->type_name("N");
  render->add_flag("--raw", request.raw, "Write the plug-in's output as it came, not aligned by its latency");
  AddModuleOption(*render, modulePath);
  render->add_flag("--json", json, "Print JSON");

  std::string outDir = "out";
  CLI::App* demo = app.add_subcommand("demo", "Render the built-in test signal into OUTDIR/demo-in.wav and demo-out.wav");
  demo->add_option("OUTDIR", outDir, "Folder for the two files (default: out)");
  AddModuleOption(*demo, modulePath);
  demo->add_flag("--json", json, "Print JSON");

  const CLI::App* const commands[] = {describe, params, render, demo};
  // CLI11 would only say that a subcommand is required; name what was typed.
  if (argc < 2)
    return Fail(err, "a command is needed: describe, params, render or demo (see --help)");
  const bool known = std::any_of(std::begin(commands), std::end(commands),
                                 [&](const CLI::App* command) { return command->get_name() == argv[1]; });
  if (argv[1][0] != '-' && !known)
    return Fail(err, std::string("unknown command \"") + argv[1] + "\": use describe, params, render or demo");

  try {
    app.parse(argc, argv);
  } catch (const CLI::Success& help) {
    return app.exit(help, out, err);
  } catch (const CLI::ParseError& error) {
    err << "orvel-host: error: " << error.what() << '\n';
    return error.get_exit_code() != 0 ? error.get_exit_code() : 2;
  }

  try {
    const std::string module = ModulePath(modulePath);
    if (describe->parsed())
      return DescribeCommand(module, json, out, err);
    if (params->parsed())
      return ParamsCommand(module, json, out, err);
    if (render->parsed()) {
      request.modulePath = module;
      for (const std::string& setting : settings)
        request.settings.push_back(ParseSetting(setting));
      return RenderCommand(request, inputPath, outputPath, json, out, err);
    }
    return DemoCommand(module, outDir, json, out, err);
  } catch (const HostError& error) {
    return Fail(err, error.what());
  } catch (const std::exception& error) {
    return Fail(err, std::string("unexpected failure: ") + error.what());
  }
}

} // namespace orvel::host
