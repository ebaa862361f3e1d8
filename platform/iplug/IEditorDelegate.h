#pragma once

#include <memory>
#include <vector>

#include "platform/iplug/IParam.h"

namespace iplug {

// Where a parameter change comes from.
enum class ParamChangeSource : int {
  kReset = 0,
  kHost = 1,
  kPreset = 2,
  kUI = 3,
  kEditorDelegate = 4,
  kRecompile = 5,
  kUnknown = 6,
};

// Owns the parameters and dispatches their changes; the editor's controls talk to it.
class IEditorDelegate {
public:
  explicit IEditorDelegate(int nParams);
  IEditorDelegate(const IEditorDelegate&) = delete;
  IEditorDelegate& operator=(const IEditorDelegate&) = delete;
  virtual ~IEditorDelegate();

  int NParams() const { return static_cast<int>(mParams.size()); }
  // Null for an index outside 0 .. NParams() - 1.
  IParam* GetParam(int paramIdx);
  const IParam* GetParam(int paramIdx) const;

  // The change dispatch; the parameter already holds its new value. Runs on the thread that
  // delivers the change.
  void OnParamChange(int paramIdx, ParamChangeSource source, int sampleOffset = -1);
  // The plug-in's per-parameter change handler.
  virtual void OnParamChange(int /*paramIdx*/) {}
  // The per-parameter editor notice that follows a reset.
  virtual void OnParamChangeUI(int /*paramIdx*/, ParamChangeSource /*source*/) {}
  // Every parameter in index order, as after a state read.
  void OnParamReset(ParamChangeSource source);

  // A value for the editor's controls; the base drops it.
  virtual void SendParameterValueFromDelegate(int /*paramIdx*/, double /*value*/, bool /*normalized*/) {}
  // After a state restore, on the chunk call's thread: every parameter's normalised value is due
  // to the editor's controls, in index order.
  virtual void OnRestoreState() = 0;

  // Editor gestures toward the host, on the editor's thread: start, each new value, end.
  void BeginInformHostOfParamChangeFromUI(int paramIdx) { BeginInformHostOfParamChange(paramIdx); }
  // Stores the control's value, tells the host and dispatches the change with source UI.
  void SendParameterValueFromUI(int paramIdx, double normalizedValue);
  void EndInformHostOfParamChangeFromUI(int paramIdx) { EndInformHostOfParamChange(paramIdx); }

protected:
  // The host side of the gestures; the base has no host.
  virtual void BeginInformHostOfParamChange(int /*paramIdx*/) {}
  virtual void InformHostOfParamChange(int /*paramIdx*/, double /*normalizedValue*/) {}
  virtual void EndInformHostOfParamChange(int /*paramIdx*/) {}

private:
  std::vector<std::unique_ptr<IParam>> mParams;
};

} // namespace iplug
