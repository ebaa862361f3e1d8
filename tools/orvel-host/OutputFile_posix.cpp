// Temporary outputs and the signals that must not leave them behind, POSIX.
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <utility>

#include "tools/orvel-host/FilePath.h"
#include "tools/orvel-host/HostError.h"
#include "tools/orvel-host/OutputFile.h"

namespace orvel::host {

namespace {

// The temporary files a signal removes; the handler reads them, so they are fixed arrays.
constexpr int kSlots = 4;
// Each slot holds one NUL-terminated path shorter than kPathBytes; at most kSlots outputs are
// watched at once.
constexpr size_t kPathBytes = 4096;
char gTemporary[kSlots][kPathBytes];
// A slot's path is copied before its flag is stored, so the handler unlinks only slots whose name
// is in place.
std::atomic<bool> gInUse[kSlots];
// Handlers are installed when this count rises from 0, and the previous ones are restored when it
// falls back to 0.
int gWatching = 0;
constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP};
struct sigaction gPrevious[std::size(kSignals)];

// Uses only unlink and _exit, which may be called from a signal handler; SIGTERM exits with 128
// plus its signal number.
extern "C" void RemoveTemporariesAndLeave(int signal) {
  for (int slot = 0; slot < kSlots; ++slot)
    if (gInUse[slot].load())
      unlink(gTemporary[slot]);
  _exit(128 + signal);
}

int Watch(const std::string& path) {
  int slot = 0;
  while (slot < kSlots && gInUse[slot].load())
    ++slot;
  // Returns -1 when every slot is taken or the path with its terminator does not fit.
  if (slot == kSlots || path.size() >= kPathBytes)
    return -1;
  std::memcpy(gTemporary[slot], path.c_str(), path.size() + 1);
  gInUse[slot].store(true);
  if (gWatching++ == 0)
    for (size_t i = 0; i < std::size(kSignals); ++i) {
      struct sigaction action {};
      action.sa_handler = RemoveTemporariesAndLeave;
      sigemptyset(&action.sa_mask);
      sigaction(kSignals[i], &action, &gPrevious[i]);
    }
  return slot;
}

void Unwatch(int slot) {
  if (slot < 0)
    return;
  gInUse[slot].store(false);
  if (--gWatching == 0)
    for (size_t i = 0; i < std::size(kSignals); ++i)
      sigaction(kSignals[i], &gPrevious[i], nullptr);
}

// umask can only be read by setting it, so it is set to 0 and restored at once; a mask of 022
// gives mode 0644.
mode_t ModeForNewFile() {
  const mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

std::string Reason() {
  return std::strerror(errno);
}

} // namespace

OutputFile::OutputFile(const std::string& target, std::string shown)
    : mName(shown.empty() ? target : std::move(shown)), mTarget(WritableTarget(target, mName)) {
  const std::filesystem::path targetPath(mTarget);
  const std::filesystem::path folder = targetPath.has_parent_path() ? targetPath.parent_path() : ".";
  // Made in the signal handler's own slot, so that it knows the name from the moment the file exists.
  mSlot = Watch((folder / ("." + targetPath.filename().string() + ".orvel-XXXXXX")).string());
  if (mSlot < 0)
    throw HostError("cannot write " + mName + ": its folder's name is too long");
  // mkstemp creates a new file exclusively and writes the chosen name back into the slot's buffer.
  const int file = mkstemp(gTemporary[mSlot]);
  if (file < 0) {
    // errno is read before Unwatch, whose sigaction calls could change it.
    const std::string reason = Reason();
    Unwatch(mSlot);
    throw HostError("cannot write " + mName + ": " + reason);
  }
  mTemporary = gTemporary[mSlot];
  struct stat existing {};
  // The target's permission bits are copied when it exists, else the usual new-file mode, so the
  // rename leaves the mode a direct write would.
  fchmod(file, stat(mTarget.c_str(), &existing) == 0 ? existing.st_mode & 07777 : ModeForNewFile());
  // Closed at once; the writer opens TemporaryPath itself.
  close(file);
}

OutputFile::~OutputFile() {
  if (!mCommitted)
    unlink(mTemporary.c_str());
  // Unwatch comes after the unlink, so a signal in between still finds the name.
  Unwatch(mSlot);
}

void OutputFile::Commit() {
  // The temporary file sits in the target's folder, so rename replaces the target in one step.
  if (std::rename(mTemporary.c_str(), mTarget.c_str()) != 0)
    throw HostError("cannot write " + mName + ": " + Reason());
  mCommitted = true;
}

// Nothing to check on POSIX: the handler removes the files and exits the process itself.
void StopIfInterrupted() {}

} // namespace orvel::host
