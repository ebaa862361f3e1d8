#include "platform/iplug/IPlugAPIBase.h"

namespace iplug {

IPlugAPIBase::IPlugAPIBase(const PlugInConfiguration& config)
    : IPluginBase(config), mTimer(std::make_unique<Timer>(kTimerInterval, [this] { OnTimer(); })) {}

IPlugAPIBase::~IPlugAPIBase() {
  // Stop before anything the callback touches goes away; a running callback is waited for.
  mTimer->Stop();
  mTimer.reset();
}

void IPlugAPIBase::SetHost(const char* host, int version) {
  mHostName = host ? host : "";
  mHostVersion = version;
}

bool IPlugAPIBase::QueueValueForEditor(int paramIdx, double plainValue) {
  const std::lock_guard<std::mutex> writer(mEditorQueueWriters);
  return mEditorQueue.Push({paramIdx, plainValue});
}

void IPlugAPIBase::OnTimer() {
  if (!HasEditor())
    return;
  ParamValueForEditor entry{};
  while (mEditorQueue.Pop(entry))
    SendParameterValueFromDelegate(entry.paramIdx, entry.value, false);
  // After the queued values: a restore's values are the parameters' current ones.
  ApplyRestoredState();
}

} // namespace iplug
