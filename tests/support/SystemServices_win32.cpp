/*
 * Implements RunProgram on Windows. The child gets one inherited pipe for both its output and its
 * errors, and the parent drains that pipe before it waits and reads the exit code.
 */
#include "tests/support/SystemServices.h"

#include <windows.h>

#include <algorithm>
#include <cstdlib>

namespace orvel::test {

int RunProgram(const std::string& program, const std::string& arguments, std::string& output) {
  SECURITY_ATTRIBUTES inheritable{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  HANDLE readEnd = nullptr;
  HANDLE writeEnd = nullptr;
  if (!CreatePipe(&readEnd, &writeEnd, &inheritable, 0))
    return -1;
  // Only the write end is inherited. If the child also held the read end, the pipe could never
  // report its end.
  SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);

  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
  startup.hStdOutput = writeEnd;
  startup.hStdError = writeEnd;
  std::string path = program;
  // Backslashes are used for the program path, and quotes keep any spaces in it together. The
  // arguments pass unchanged.
  std::replace(path.begin(), path.end(), '/', '\\');
  std::string commandLine = "\"" + path + "\" " + arguments;
  PROCESS_INFORMATION process{};
  const BOOL started = CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr,
                                      nullptr, &startup, &process);
  // The parent closes its own copy of the write end, so ReadFile fails or reads 0 once the child's
  // copies close. Without this the loop would never end.
  CloseHandle(writeEnd);
  if (!started) {
    CloseHandle(readEnd);
    return -1;
  }
  char buffer[4096];
  DWORD read = 0;
  while (ReadFile(readEnd, buffer, sizeof buffer, &read, nullptr) && read > 0)
    output.append(buffer, read);
  CloseHandle(readEnd);
  // The parent waits only after the pipe is drained, so a child blocked on a full pipe cannot
  // stall this wait.
  WaitForSingleObject(process.hProcess, INFINITE);
  DWORD code = 0;
  const bool ended = GetExitCodeProcess(process.hProcess, &code) != 0;
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return ended ? static_cast<int>(code) : -1;
}

void SetEnvironment(const char* name, const char* value) {
  // The C runtime's copy, which getenv reads; an empty value removes the variable.
  _putenv_s(name, value ? value : "");
}

const char* const kSystemLibrary = "kernel32.dll";

} // namespace orvel::test
