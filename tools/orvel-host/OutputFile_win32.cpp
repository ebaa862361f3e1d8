// Temporary outputs and Ctrl-C, Windows: the writer's handle is closed before the file is
// removed or renamed, so Ctrl-C is noticed between blocks rather than acted on at once.
#include <windows.h>

#include <atomic>
#include <string>
#include <utility>

#include "tools/orvel-host/FilePath.h"
#include "tools/orvel-host/HostError.h"
#include "tools/orvel-host/OutputFile.h"
#include "tools/orvel-host/WindowsError.h"

namespace orvel::host {

namespace {

// Zero until a console event arrives; after that it holds the exit code that StopIfInterrupted
// throws.
std::atomic<int> gInterruption{0};
std::atomic<unsigned> gTemporaryCount{0};

BOOL WINAPI NoteInterruption(DWORD event) {
  // The close event maps to 129 and every other event to 130; returning TRUE tells the console the
  // event was handled.
  gInterruption.store(event == CTRL_CLOSE_EVENT ? 129 : 130);
  return TRUE;
}

} // namespace

OutputFile::OutputFile(const std::string& target, std::string shown)
    : mName(shown.empty() ? target : std::move(shown)), mTarget(WritableTarget(target, mName)) {
  // A function-local static, so the handler is registered once however many outputs are made.
  static const bool handlerSet = SetConsoleCtrlHandler(NoteInterruption, TRUE) != 0;
  static_cast<void>(handlerSet);
  for (;;) {
    // Process id and counter make the name; on a clash the loop tries the next counter, and any
    // other failure throws.
    const std::string candidate = mTarget + ".orvel-" + std::to_string(GetCurrentProcessId()) + "-" +
                                  std::to_string(gTemporaryCount.fetch_add(1)) + ".part";
    // CREATE_NEW fails when the name exists, so an existing file is never taken over.
    const HANDLE file = CreateFileW(SystemPath(candidate).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE) {
      CloseHandle(file);
      mTemporary = candidate;
      return;
    }
    if (GetLastError() != ERROR_FILE_EXISTS)
      throw HostError("cannot write " + mName + ": " + LastWindowsError());
  }
}

OutputFile::~OutputFile() {
  if (!mCommitted)
    DeleteFileW(SystemPath(mTemporary).c_str());
}

void OutputFile::Commit() {
  // Checked first: an interruption leaves the target untouched, and the destructor deletes the
  // temporary file.
  StopIfInterrupted();
  // MOVEFILE_WRITE_THROUGH makes the call return only after the move is flushed to disk.
  if (!MoveFileExW(SystemPath(mTemporary).c_str(), SystemPath(mTarget).c_str(),
                   MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
    throw HostError("cannot write " + mName + ": " + LastWindowsError());
  mCommitted = true;
}

void StopIfInterrupted() {
  if (const int code = gInterruption.load())
    throw Interrupted(code);
}

} // namespace orvel::host
