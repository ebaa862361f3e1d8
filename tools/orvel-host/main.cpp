/*
 * Hands the command line to RunCli with the standard output and error streams. On Windows, the
 * arguments are first rebuilt as UTF-8 from the wide command line.
 */
#include <iostream>

#include "tools/orvel-host/Cli.h"

#if defined(_WIN32)
#include <windows.h>

#include <shellapi.h>

#include <string>
#include <vector>

// The command line as UTF-8 from its wide form: the narrow one loses what the code page lacks.
int main() {
  int argc = 0;
  wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &argc);
  std::vector<std::string> arguments;
  for (int i = 0; i < argc; ++i) {
    // With input length -1, the first call returns the UTF-8 size including the terminator. The
    // string is sized one less, and the second call writes the terminator into the string's own
    // closing null.
    const int length = WideCharToMultiByte(CP_UTF8, 0, wide[i], -1, nullptr, 0, nullptr, nullptr);
    std::string text(static_cast<size_t>(length > 0 ? length - 1 : 0), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide[i], -1, text.data(), length, nullptr, nullptr);
    arguments.push_back(std::move(text));
  }
  LocalFree(wide);
  std::vector<const char*> argv;
  for (const std::string& argument : arguments)
    argv.push_back(argument.c_str());
  // Sets the console output to UTF-8 so that the UTF-8 text RunCli prints shows correctly.
  SetConsoleOutputCP(CP_UTF8);
  return orvel::host::RunCli(argc, argv.data(), std::cout, std::cerr);
}
#else
int main(int argc, char** argv) {
  return orvel::host::RunCli(argc, argv, std::cout, std::cerr);
}
#endif
