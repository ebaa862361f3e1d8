/*
 * Holds one parameter object per index and routes value changes among the editor, the host and the
 * plug-in's handler.
 */
#include "platform/iplug/IEditorDelegate.h"

namespace iplug {

IEditorDelegate::IEditorDelegate(int nParams) {
  // A negative count gives an empty list.
  mParams.reserve(static_cast<std::size_t>(nParams > 0 ? nParams : 0));
  for (int i = 0; i < nParams; ++i)
    mParams.push_back(std::make_unique<IParam>());
}

IEditorDelegate::~IEditorDelegate() = default;

IParam* IEditorDelegate::GetParam(int paramIdx) {
  return paramIdx >= 0 && paramIdx < NParams() ? mParams[static_cast<std::size_t>(paramIdx)].get() : nullptr;
}

const IParam* IEditorDelegate::GetParam(int paramIdx) const {
  return paramIdx >= 0 && paramIdx < NParams() ? mParams[static_cast<std::size_t>(paramIdx)].get() : nullptr;
}

void IEditorDelegate::OnParamChange(int paramIdx, ParamChangeSource, int) {
  // Source and sample offset are dropped; only the index reaches the handler.
  OnParamChange(paramIdx);
}

void IEditorDelegate::OnParamReset(ParamChangeSource source) {
  for (int i = 0; i < NParams(); ++i) {
    OnParamChange(i, source, -1);
    OnParamChangeUI(i, source);
  }
}

void IEditorDelegate::SendParameterValueFromUI(int paramIdx, double normalizedValue) {
  IParam* param = GetParam(paramIdx);
  if (!param)
    return;
  param->SetNormalized(normalizedValue);
  // The host gets the value read back after storing. For example, a stepped 0..10 parameter sent
  // 0.33 stores 3 and reports 0.3.
  InformHostOfParamChange(paramIdx, param->GetNormalized());
  OnParamChange(paramIdx, ParamChangeSource::kUI, -1);
}

} // namespace iplug
