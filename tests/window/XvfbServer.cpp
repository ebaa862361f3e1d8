/*
 * Starts a private Xvfb server for tests and stops it on demand. Start walks display numbers,
 * skipping any whose lock file names a live process. On the rest it spawns Xvfb one number at a
 * time and waits until the server accepts connections and its lock file names the spawned pid.
 * Kill sends SIGTERM and waits, and the destructor calls it, so each instance ends its process
 * once. SharedXvfbServer keeps one server per test program, started on first call and named in
 * DISPLAY, and a global test environment destroys it when the program's tests end.
 */
#include "window/XvfbServer.h"

#include <gtest/gtest.h>

// After GoogleTest: Xlib's macros (None, Bool) would clash with its names.
#include <X11/Xlib.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

// environ is passed to posix_spawnp so that Xvfb inherits this process's environment.
extern char** environ;

namespace orvel_test {

namespace {

constexpr int kDisplaysToTry = 64;
constexpr auto kStartTimeout = std::chrono::seconds(10);

std::string LockFile(int display) {
  return "/tmp/.X" + std::to_string(display) + "-lock";
}

// The server writes its process id into the display's lock file.
pid_t LockOwner(int display) {
  // A missing or unreadable file leaves pid at 0, which Start treats as no owner.
  std::ifstream lock(LockFile(display));
  long pid = 0;
  lock >> pid;
  return static_cast<pid_t>(pid);
}

pid_t Spawn(int display) {
  const std::string name = ":" + std::to_string(display);
  // -noreset keeps the server from resetting when its last client disconnects. argv points into
  // args, which outlives the spawn call.
  std::vector<std::string> args{"Xvfb", name, "-screen", "0", "1280x1024x24", "-nolisten", "tcp", "-noreset"};
  std::vector<char*> argv;
  for (std::string& arg : args)
    argv.push_back(arg.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t pid = -1;
  const int failed = posix_spawnp(&pid, "Xvfb", &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  return failed ? -1 : pid;
}

void Reap(pid_t pid) {
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
}

enum class StartResult { kAccepting, kExited, kTimedOut };

// Waits until the server on `display` accepts connections and is the one we started.
StartResult WaitUntilAccepting(pid_t pid, int display) {
  const std::string name = ":" + std::to_string(display);
  const auto deadline = std::chrono::steady_clock::now() + kStartTimeout;
  while (std::chrono::steady_clock::now() < deadline) {
    if (waitpid(pid, nullptr, WNOHANG) == pid)
      return StartResult::kExited; // the number was taken
    if (Display* connection = XOpenDisplay(name.c_str())) {
      XCloseDisplay(connection);
      // A connection alone is not proof, since another server could hold the number, so the lock
      // owner must also be the spawned pid.
      if (LockOwner(display) == pid)
        return StartResult::kAccepting;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return StartResult::kTimedOut;
}

class SharedServerEnvironment final : public testing::Environment {
public:
  void TearDown() override { Server().reset(); }
  static std::unique_ptr<XvfbServer>& Server() {
    static std::unique_ptr<XvfbServer> server;
    return server;
  }
};

// Registered during static initialisation. GoogleTest owns the environment and calls its TearDown
// after all tests.
[[maybe_unused]] testing::Environment* const kSharedServerEnvironment =
    testing::AddGlobalTestEnvironment(new SharedServerEnvironment);

} // namespace

bool XvfbServer::Installed() {
  const char* path = std::getenv("PATH");
  std::stringstream dirs(path ? path : "/usr/bin:/bin");
  for (std::string dir; std::getline(dirs, dir, ':');)
    if (!dir.empty() && access((dir + "/Xvfb").c_str(), X_OK) == 0)
      return true;
  return false;
}

std::unique_ptr<XvfbServer> XvfbServer::Start() {
  // Spread test programs that start at the same moment over different numbers.
  const int first = 100 + static_cast<int>(getpid() % 400);
  // For pid 1234, first is 134, and numbers 134 to 197 are tried.
  for (int display = first; display < first + kDisplaysToTry; ++display) {
    // A lock left by a server that has ended is no obstacle: the next server takes it over.
    const pid_t owner = LockOwner(display);
    // kill with signal 0 only checks that the lock's owner still exists.
    if (owner > 0 && kill(owner, 0) == 0)
      continue;
    const pid_t pid = Spawn(display);
    // A spawn failure returns null at once, without trying further numbers.
    if (pid < 0)
      return nullptr;
    const StartResult result = WaitUntilAccepting(pid, display);
    if (result == StartResult::kAccepting)
      return std::unique_ptr<XvfbServer>(new XvfbServer(pid, ":" + std::to_string(display)));
    // An exited child was already reaped by WaitUntilAccepting; a timed-out one is killed and
    // reaped before the next number.
    if (result == StartResult::kTimedOut)
      Reap(pid);
  }
  return nullptr;
}

XvfbServer::~XvfbServer() {
  Kill();
}

void XvfbServer::Kill() {
  // mPid of -1 marks a stopped server, so a second Kill, or the destructor after Kill, does
  // nothing.
  if (mPid < 0)
    return;
  kill(mPid, SIGTERM);
  waitpid(mPid, nullptr, 0);
  mPid = -1;
}

XvfbServer* SharedXvfbServer() {
  std::unique_ptr<XvfbServer>& server = SharedServerEnvironment::Server();
  // A failed start leaves the pointer null, so the next call tries again.
  if (!server) {
    server = XvfbServer::Start();
    if (server)
      setenv("DISPLAY", server->DisplayName().c_str(), 1);
  }
  return server.get();
}

} // namespace orvel_test
