/*
 * Implements RunProgram on POSIX through popen, with standard error sent into the same pipe.
 * SetEnvironment uses setenv and unsetenv.
 */
#include "tests/support/SystemServices.h"

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>

namespace orvel::test {

int RunProgram(const std::string& program, const std::string& arguments, std::string& output) {
  // The arguments are not quoted, so the shell splits them.
  const std::string command = program + " " + arguments + " 2>&1";
  std::FILE* pipe = popen(command.c_str(), "r");
  if (!pipe)
    return -1;
  char buffer[4096];
  size_t read = 0;
  while ((read = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
    output.append(buffer, read);
  const int status = pclose(pipe);
  // pclose returns a wait status. A program ended by a signal is not WIFEXITED and gives -1.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void SetEnvironment(const char* name, const char* value) {
  if (value)
    setenv(name, value, 1);
  else
    unsetenv(name);
}

const char* const kSystemLibrary = "libm.so.6";

} // namespace orvel::test
