#pragma once

#include "platform/aax/AAX_IACFEffectParameters.h"
#include "platform/aax/CACFUnknown.h"

namespace iplug {

namespace igraphics {
class IGEditorDelegate;
}

// The editor object that creation procedure 1 makes: it connects the host's view to the
// instance's editor delegate.
class AAX_CEffectGUI_IPLUG final : public AAX_IACFEffectGUI, public CACFUnknown {
public:
  AAX_CEffectGUI_IPLUG() = default;
  ~AAX_CEffectGUI_IPLUG() override;

  acfResult QueryInterface(const acfIID& iid, void** out) override;
  acfUInt32 AddRef() override { return InternalAddRef(); }
  acfUInt32 Release() override { return InternalRelease(); }

  // Keeps a reference to the instance until the editor object goes away.
  AAX_Result Initialize(IACFUnknown* effectParameters) override;
  // No editor window can be opened on this platform.
  AAX_Result SetViewContainer(void* nativeParent) override;
  // The editor's size in points.
  AAX_Result GetViewSize(float* width, float* height) const override;

private:
  IACFUnknown* mEffect = nullptr;
  igraphics::IGEditorDelegate* mDelegate = nullptr;
};

} // namespace iplug
