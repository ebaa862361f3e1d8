#pragma once

#include <mutex>
#include <ostream>
#include <string>
#include <vector>

#include "platform/aax/AAX_IHostServices.h"
#include "tools/orvel-host/HostUnknown.h"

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

// The host's trace and assertion services: each message goes to the log (stderr for the
// command line) and is kept for whoever drives the host. Any thread may call.
class HostServices final : public AAX_IHostServices {
public:
  // A null log keeps the messages without printing them.
  explicit HostServices(std::ostream* log) : mLog(log) {}

  acfResult QueryInterface(const acfIID& iid, void** out) override;
  acfUInt32 AddRef() override { return mReferences.Add(); }
  acfUInt32 Release() override { return mReferences.Drop(); }

  void Trace(int32_t priority, const char* message) override;
  void HandleAssertFailure(const char* file, int32_t line, const char* note, int32_t flags) override;

  std::vector<TraceMessage> Traces() const;
  std::vector<AssertionReport> Assertions() const;
  int32_t References() const { return mReferences.Count(); }

private:
  HostReferenceCount mReferences;
  std::ostream* const mLog;
  mutable std::mutex mLock;
  std::vector<TraceMessage> mTraces;
  std::vector<AssertionReport> mAssertions;
};

} // namespace orvel::host
