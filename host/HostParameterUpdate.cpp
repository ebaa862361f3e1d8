#include <cstdlib>

#include "plugin/Orvel.h"

AAX_Result Orvel::OnHostParamUpdate(AAX_CParamID id, double normalized, AAX_EUpdateSource) {
  if (!id)
    return AAX_ERROR_INVALID_PARAMETER_ID;
  if (const AAX_Result result = ApplyToHostParameter(id, normalized); result != AAX_SUCCESS)
    return result;

  // The master bypass's empty identifier gives -1: it has no plug-in parameter.
  const int index = std::atoi(id) - 1;
  if (iplug::IParam* param = GetParam(index)) {
    // A host echoing the parameter's own normalised value back (a granted request from a state
    // restore or the editor) leaves the value as it is: mapping it back could move the last bits.
    const double value =
        normalized == param->GetNormalized() ? param->Value() : param->SetNormalized(normalized);
    QueueValueForEditor(index, value);
    IEditorDelegate::OnParamChange(index, iplug::ParamChangeSource::kHost, -1);
  }
  return FinishHostParamUpdate(id);
}
