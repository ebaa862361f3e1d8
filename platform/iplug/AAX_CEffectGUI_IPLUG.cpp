#include "platform/iplug/AAX_CEffectGUI_IPLUG.h"

#include "platform/igraphics/IGEditorDelegate.h"

namespace iplug {

AAX_CEffectGUI_IPLUG::~AAX_CEffectGUI_IPLUG() {
  if (mEffect) mEffect->Release();
}

acfResult AAX_CEffectGUI_IPLUG::QueryInterface(const acfIID& iid, void** out) {
  if (!out) return ACF_E_POINTER;
  if (iid == IID_AAX_IEffectGUI || iid == IID_IACFUnknown) {
    *out = static_cast<AAX_IACFEffectGUI*>(this);
    InternalAddRef();
    return ACF_OK;
  }
  *out = nullptr;
  return ACF_E_NOINTERFACE;
}

AAX_Result AAX_CEffectGUI_IPLUG::Initialize(IACFUnknown* effectParameters) {
  if (!effectParameters || mEffect) return AAX_ERROR_NULL_OBJECT;
  void* parameters = nullptr;
  if (effectParameters->QueryInterface(IID_AAX_IEffectParameters, &parameters) != ACF_OK || !parameters)
    return AAX_ERROR_NULL_OBJECT;
  auto* effect = static_cast<AAX_IACFEffectParameters*>(parameters);
  mDelegate = dynamic_cast<igraphics::IGEditorDelegate*>(effect);
  if (!mDelegate) {
    effect->Release();
    return AAX_ERROR_NULL_OBJECT;
  }
  mEffect = effect;
  return AAX_SUCCESS;
}

AAX_Result AAX_CEffectGUI_IPLUG::SetViewContainer(void* nativeParent) {
  return nativeParent ? AAX_ERROR_UNIMPLEMENTED : AAX_SUCCESS;
}

AAX_Result AAX_CEffectGUI_IPLUG::GetViewSize(float* width, float* height) const {
  if (!width || !height) return AAX_ERROR_NULL_OBJECT;
  if (!mDelegate) return AAX_ERROR_NULL_OBJECT;
  *width = static_cast<float>(mDelegate->GetEditorWidth());
  *height = static_cast<float>(mDelegate->GetEditorHeight());
  return AAX_SUCCESS;
}

} // namespace iplug
