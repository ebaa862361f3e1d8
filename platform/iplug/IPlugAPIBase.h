#pragma once

#include <memory>
#include <mutex>
#include <string>

#include "platform/iplug/IPlugQueue.h"
#include "platform/iplug/IPluginBase.h"
#include "platform/iplug/Timer.h"

namespace iplug {

// The host-facing part of the framework shared by all plug-in formats: the host's identity, the
// queue of host-changed values for the editor and the instance's 20 ms timer that drains it.
class IPlugAPIBase : public IPluginBase {
public:
  // One slot stays free to tell a full ring from an empty one: 512 values fit.
  static constexpr std::size_t kEditorQueueSlots = 513;
  static constexpr std::chrono::milliseconds kTimerInterval{20};

  struct ParamValueForEditor {
    int paramIdx;
    double value;
  };

  explicit IPlugAPIBase(const PlugInConfiguration& config);
  ~IPlugAPIBase() override;

  // The host's identity; version is major * 65536 + minor * 256 + patch.
  void SetHost(const char* host, int version);
  bool HostIdentified() const { return !mHostName.empty(); }
  const std::string& GetHostName() const { return mHostName; }
  int GetHostVersion() const { return mHostVersion; }

  // Host threads: queues a value for the editor's controls, dropping it when the queue is full.
  // Several host threads may call at once; the timer reads without waiting for them.
  bool QueueValueForEditor(int paramIdx, double plainValue);

private:
  // The timer's work, on the creating thread, which is the host's view thread: every queued value
  // goes to the editor delegate, then what a restore left for the editor.
  void OnTimer();

  std::string mHostName;
  int mHostVersion = 0;
  std::mutex mEditorQueueWriters;
  IPlugQueue<ParamValueForEditor, kEditorQueueSlots> mEditorQueue;
  std::unique_ptr<Timer> mTimer;
};

} // namespace iplug
