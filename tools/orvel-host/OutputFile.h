#pragma once

#include <string>
#include <utility>
#include <vector>

namespace orvel::host {

// A file of the tool's written under a temporary name in the target's folder and renamed over the
// target only when complete, so that a failure, SIGINT, SIGTERM or SIGHUP (Ctrl-C on Windows)
// leaves an existing target byte for byte and no temporary file behind. A target that is a
// symbolic link is written where the link points; the link stays. Main thread.
class OutputFile {
public:
  // Throws HostError for a target that is a folder or an existing file that is not a regular
  // one (a FIFO, a device), or when the temporary file cannot be made. Messages say
  // "cannot write <shown>"; shown is the target unless given ("the picture to x.png").
  explicit OutputFile(const std::string& target, std::string shown = {});
  // Removes the temporary file unless it was committed; whoever wrote it has closed it by then.
  ~OutputFile();
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  // How messages name the output; where the writer writes, UTF-8.
  const std::string& Name() const { return mName; }
  const std::string& TemporaryPath() const { return mTemporary; }
  // Renames the finished temporary file over the target; throws HostError when it cannot, or
  // when an interruption came before.
  void Commit();

private:
  std::string mName;
  std::string mTarget;
  std::string mTemporary;
  int mSlot = -1; // the signal handler's, POSIX
  bool mCommitted = false;
};

// On POSIX a signal removes the temporary files and ends the process at once with exit code
// 128 + the signal. On Windows Ctrl-C only sets a flag: this throws Interrupted once it came, and
// the long commands ask between blocks.
void StopIfInterrupted();

// The exit a signal asks for, carried out of a command by unwinding.
class Interrupted {
public:
  explicit Interrupted(int exitCode) : mExitCode(exitCode) {}
  int ExitCode() const { return mExitCode; }

private:
  int mExitCode;
};

// Throws UsageError when output is the same file as one of what a command reads (through hard
// and symbolic links too), each named by its role ("the input", "the module").
void RefuseOutputAmongInputs(const std::string& output,
                             const std::vector<std::pair<std::string, std::string>>& inputs);

// The file that target names for writing: where a symbolic link points, else target. Throws
// HostError, naming the output as shown, for a folder or an existing file that is not a regular
// one.
std::string WritableTarget(const std::string& target, const std::string& shown);

} // namespace orvel::host
