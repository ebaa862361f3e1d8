#pragma once

#include <string>

// What the end-to-end tests ask of the operating system, on POSIX and on Windows alike.
namespace orvel::test {

// Runs a program with its arguments (one command line, split as the system's shell splits it) and
// collects what it prints, errors included. Returns its exit code, or -1 when it did not end normally.
int RunProgram(const std::string& program, const std::string& arguments, std::string& output);

// Sets an environment variable of this process; a null value removes it.
void SetEnvironment(const char* name, const char* value);

// A library of the system that every process can load and that is no plug-in module.
extern const char* const kSystemLibrary;

} // namespace orvel::test
