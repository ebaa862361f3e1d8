#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace orvel::host::testing {

struct ChildRun {
  int code = -1; // the exit code; -1 when the child did not exit normally
  std::string out;
  std::string err;
  long peakKilobytes = 0; // the child's largest resident set
};

inline std::string FileTextOf(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

// Runs a program with arguments, from a working folder when given, its output and errors kept
// in files beside each other until it ends, and measures its peak memory.
inline ChildRun RunChild(const std::vector<std::string>& arguments, const std::string& folder = {}) {
  char outName[] = "/tmp/orvel-child-out-XXXXXX";
  char errName[] = "/tmp/orvel-child-err-XXXXXX";
  const int outFile = mkstemp(outName);
  const int errFile = mkstemp(errName);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, outFile, STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, errFile, STDERR_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  if (!folder.empty())
    posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
  std::vector<char*> argv;
  for (const std::string& argument : arguments)
    argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  ChildRun run;
  pid_t child = 0;
  if (posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ) == 0) {
    int status = 0;
    rusage usage{};
    if (wait4(child, &status, 0, &usage) == child) {
      run.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
      run.peakKilobytes = usage.ru_maxrss;
    }
  }
  posix_spawn_file_actions_destroy(&actions);
  close(outFile);
  close(errFile);
  run.out = FileTextOf(outName);
  run.err = FileTextOf(errName);
  std::remove(outName);
  std::remove(errName);
  return run;
}

// Under the sanitizers memory and speed are theirs, not the program's.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
inline constexpr bool kSanitized = true;
#else
inline constexpr bool kSanitized = false;
#endif

} // namespace orvel::host::testing
