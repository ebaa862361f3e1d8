/*
 * Receives the module's traces and assertion reports. Each one is stored under mLock, optionally
 * echoed to a stream, and then written to the shared CallLog after the lock is released.
 */
#include "tools/orvel-host/host-side/HostServices.h"

#include <cstdio>

namespace orvel::host {

acfResult HostServices::QueryInterface(const acfIID& iid, void** out) {
  if (out && (iid == IID_AAX_IHostServices || iid == IID_IACFUnknown))
    return HandOut(this, out);
  return NoInterface(out);
}

void HostServices::Trace(int32_t priority, const char* message) {
  // A null message is stored and logged as an empty string; the echo shows the priority in hex.
  const std::string text = message ? message : "";
  {
    const std::lock_guard guard(mLock);
    mTraces.push_back({priority, text});
    if (mEcho) {
      char prefix[48];
      std::snprintf(prefix, sizeof prefix, "orvel-host: trace [0x%X]: ", static_cast<unsigned>(priority));
      *mEcho << prefix << text << '\n';
    }
  }
  // Logged after mLock is released, so mLock is never held while the log's own lock is taken.
  mLog.Record(
      {"services", "Trace", std::nullopt, {{"priority", ToCallArgument(priority)}, {"message", text}}});
}

void HostServices::HandleAssertFailure(const char* file, int32_t line, const char* note, int32_t flags) {
  // A null file or note becomes an empty string. The log keeps only the note and flags, while the
  // stored report also keeps the file and line.
  const AssertionReport report{file ? file : "", line, note ? note : "", flags};
  {
    const std::lock_guard guard(mLock);
    mAssertions.push_back(report);
    if (mEcho)
      *mEcho << "orvel-host: assertion failed at " << report.file << ':' << report.line << ": " << report.note
             << " (flags " << report.flags << ")\n";
  }
  mLog.Record({"services",
               "HandleAssertFailure",
               std::nullopt,
               {{"note", report.note}, {"flags", ToCallArgument(flags)}}});
}

void HostServices::SetEcho(std::ostream* echo) {
  // A null stream turns echoing off; the stream is written to while Trace and HandleAssertFailure
  // hold the lock.
  const std::lock_guard guard(mLock);
  mEcho = echo;
}

std::vector<TraceMessage> HostServices::Traces() const {
  const std::lock_guard guard(mLock);
  return mTraces;
}

std::vector<AssertionReport> HostServices::Assertions() const {
  const std::lock_guard guard(mLock);
  return mAssertions;
}

} // namespace orvel::host
