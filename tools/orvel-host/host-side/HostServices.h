#pragma once

#include <mutex>
#include <ostream>
#include <string>
#include <vector>

#include "platform/aax/AAX_IHostServices.h"
#include "tools/orvel-host/host-side/CallLog.h"
#include "tools/orvel-host/host-side/HostUnknown.h"

namespace orvel::host {

struct TraceMessage {
  int32_t priority;
  std::string message;
};

struct AssertionReport {
  std::string file;
  int32_t line;
  std::string note;
  int32_t flags;
};

// The host's trace and assertion services. Each message is logged as "services.Trace(priority,
// message)" or "services.HandleAssertFailure(note, flags)" (the source position stays out of the
// log, so that logs compare across builds, and is kept with the report), echoed to a stream when
// given one, and kept for whoever drives the host. Any thread may call.
class HostServices final : public AAX_IHostServices {
public:
  HostServices(CallLog& log, std::ostream* echo) : mLog(log), mEcho(echo) {}

  acfResult QueryInterface(const acfIID& iid, void** out) override;
  acfUInt32 AddRef() override { return mReferences.Add(); }
  acfUInt32 Release() override { return mReferences.Drop(); }

  void Trace(int32_t priority, const char* message) override;
  void HandleAssertFailure(const char* file, int32_t line, const char* note, int32_t flags) override;

  // Null stops the echo.
  void SetEcho(std::ostream* echo);
  std::vector<TraceMessage> Traces() const;
  std::vector<AssertionReport> Assertions() const;
  int32_t References() const { return mReferences.Count(); }

private:
  CallLog& mLog;
  HostReferenceCount mReferences;
  mutable std::mutex mLock;
  std::ostream* mEcho;
  std::vector<TraceMessage> mTraces;
  std::vector<AssertionReport> mAssertions;
};

} // namespace orvel::host
