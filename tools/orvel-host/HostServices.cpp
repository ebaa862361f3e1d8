/*
 * Keeps every trace and failed assertion the module reports under one mutex, so any thread may
 * report, and echoes each to the log when one was given. Null texts are stored as empty strings,
 * and the readers return copies taken under the same lock.
 */
#include "tools/orvel-host/HostServices.h"

#include <cstdio>

namespace orvel::host {

// Only the host-services and base-unknown IIDs are answered here; any other IID, or a null out,
// goes to NoInterface.
acfResult HostServices::QueryInterface(const acfIID& iid, void** out) {
  if (out && (iid == IID_AAX_IHostServices || iid == IID_IACFUnknown))
    return HandOut(this, out);
  return NoInterface(out);
}

void HostServices::Trace(int32_t priority, const char* message) {
  const std::lock_guard guard(mLock);
  mTraces.push_back({priority, message ? message : ""});
  if (mLog) {
    // Fixed text plus at most eight hex digits of the priority; for example 0x80000000 needs 33
    // bytes with the terminator, well inside 48.
    char prefix[48];
    std::snprintf(prefix, sizeof prefix, "orvel-host: trace [0x%X]: ", static_cast<unsigned>(priority));
    *mLog << prefix << mTraces.back().message << '\n';
  }
}

void HostServices::HandleAssertFailure(const char* file, int32_t line, const char* note, int32_t flags) {
  const std::lock_guard guard(mLock);
  mAssertions.push_back({file ? file : "", line, note ? note : "", flags});
  if (mLog) {
    // Printed from the stored copy, so the log shows the same substituted empty strings the
    // readers get.
    const AssertionReport& report = mAssertions.back();
    *mLog << "orvel-host: assertion failed at " << report.file << ':' << report.line << ": " << report.note
          << " (flags " << report.flags << ")\n";
  }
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
