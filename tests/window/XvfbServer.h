#pragma once

#include <sys/types.h>

#include <memory>
#include <string>

namespace orvel_test {

// A virtual X server of the test's own, on a free display number, ended when this goes.
class XvfbServer {
public:
  // Whether an Xvfb program is on the PATH.
  static bool Installed();
  // Tries display numbers until a server of ours accepts connections on one; null when none did.
  static std::unique_ptr<XvfbServer> Start();
  ~XvfbServer();
  XvfbServer(const XvfbServer&) = delete;
  XvfbServer& operator=(const XvfbServer&) = delete;

  // ":N"
  const std::string& DisplayName() const { return mDisplayName; }
  // Ends the server now, as the end of a session would: every connection to it is lost.
  void Kill();

private:
  XvfbServer(pid_t pid, std::string displayName) : mPid(pid), mDisplayName(std::move(displayName)) {}

  pid_t mPid;
  std::string mDisplayName;
};

// One server per test program, started on first use and set as DISPLAY; null when it could not
// be started.
XvfbServer* SharedXvfbServer();

} // namespace orvel_test
