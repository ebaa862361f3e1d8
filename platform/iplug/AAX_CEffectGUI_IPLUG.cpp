/*
 * Bridges the host's AAX editor calls to the plug-in. Initialize takes a reference to the effect
 * and finds its IPluginBase, and every later call goes through that. SetViewContainer builds a
 * View that holds a reference to the host container and, when the container offers one, to its run
 * loop. It then gives the plug-in the container's resize and parameter-press callbacks and opens
 * the editor in the container's native parent; a null container tears all this down again.
 * Separately, OpenHeadless opens the editor with no window, GetPixelSize and SavePng read from it,
 * and Close ends that mode.
 */
#include "platform/iplug/AAX_CEffectGUI_IPLUG.h"

#include <utility>

#include "platform/igraphics/IGraphics.h"
#include "platform/iplug/IPluginBase.h"

namespace iplug {

// The timer pump was registered on the run loop, so it goes before the loop's reference is
// released.
AAX_CEffectGUI_IPLUG::View::~View() {
  timerPump.reset();
  if (runLoop)
    runLoop->Release();
  if (container)
    container->Release();
}

// Close and CloseView run before the effect is released, because both reach the plug-in through
// mDelegate, which is that same effect object.
AAX_CEffectGUI_IPLUG::~AAX_CEffectGUI_IPLUG() {
  Close();
  if (mView)
    CloseView();
  if (mEffect)
    mEffect->Release();
}

acfResult AAX_CEffectGUI_IPLUG::QueryInterface(const acfIID& iid, void** out) {
  if (!out)
    return ACF_E_POINTER;
  if (iid == IID_AAX_IEffectGUI || iid == IID_IACFUnknown) {
    *out = static_cast<AAX_IACFEffectGUI*>(this);
    InternalAddRef();
    return ACF_OK;
  }
  if (iid == IID_IEditorSnapshot) {
    *out = static_cast<IEditorSnapshot*>(this);
    InternalAddRef();
    return ACF_OK;
  }
  *out = nullptr;
  return ACF_E_NOINTERFACE;
}

AAX_Result AAX_CEffectGUI_IPLUG::Initialize(IACFUnknown* effectParameters) {
  // A second Initialize is refused, so the effect reference taken here is held at most once and
  // released only by the destructor.
  if (!effectParameters || mEffect)
    return AAX_ERROR_NULL_OBJECT;
  void* parameters = nullptr;
  if (effectParameters->QueryInterface(IID_AAX_IEffectParameters, &parameters) != ACF_OK || !parameters)
    return AAX_ERROR_NULL_OBJECT;
  auto* effect = static_cast<AAX_IACFEffectParameters*>(parameters);
  // The reference from QueryInterface is kept only when the effect is an IPluginBase; otherwise it
  // is released at once.
  mDelegate = dynamic_cast<IPluginBase*>(effect);
  if (!mDelegate) {
    effect->Release();
    return AAX_ERROR_NULL_OBJECT;
  }
  mEffect = effect;
  return AAX_SUCCESS;
}

AAX_Result AAX_CEffectGUI_IPLUG::SetViewContainer(AAX_IViewContainer* container) {
  if (!container) {
    CloseView();
    return AAX_SUCCESS;
  }
  if (!mDelegate)
    return AAX_ERROR_NULL_OBJECT;
  if (container->GetType() != kNativeViewType)
    return AAX_ERROR_INVALID_ARGUMENT;
  void* const parent = container->GetPtr();
  if (!parent)
    return AAX_ERROR_NULL_OBJECT;
  // Any headless editor is closed before the editor opens in the host's view.
  Close();

  auto view = std::make_unique<View>();
  container->AddRef();
  view->container = container;
  void* runLoop = nullptr;
  if (container->QueryInterface(IID_IRunLoop, &runLoop) == ACF_OK && runLoop) {
    view->runLoop = static_cast<IRunLoop*>(runLoop);
    view->timerPump = RunLoopTimerPump::Register(*view->runLoop);
  }
  // The editor moves from the old view (if any) to the new one before the old one is let go.
  std::swap(mView, view);
  // The callbacks keep a raw container pointer. The View's reference keeps the container alive,
  // and CloseView clears these callbacks before the View lets that reference go.
  mDelegate->mHostViewResizeFunc = [container](int width, int height) {
    container->SetViewSize(static_cast<float>(width), static_cast<float>(height));
  };
  mDelegate->mHostViewPressFunc = [container](const char* paramID, uint32_t modifiers) {
    AAX_CBoolean claimed = 0;
    return container->OfferParameterPress(paramID, modifiers, &claimed) == AAX_SUCCESS && claimed != 0;
  };
  if (mDelegate->HasEditor())
    mDelegate->OpenWindow(parent, mView->runLoop);
  return AAX_SUCCESS;
}

AAX_Result AAX_CEffectGUI_IPLUG::GetViewSize(float* width, float* height) const {
  if (!width || !height)
    return AAX_ERROR_NULL_OBJECT;
  if (!mDelegate)
    return AAX_ERROR_NULL_OBJECT;
  *width = static_cast<float>(mDelegate->GetEditorWidth());
  *height = static_cast<float>(mDelegate->GetEditorHeight());
  return AAX_SUCCESS;
}

AAX_Result AAX_CEffectGUI_IPLUG::OpenHeadless(int32_t dpi, float scale) {
  if (!mDelegate)
    return AAX_ERROR_NULL_OBJECT;
  if (mView)
    return AAX_ERROR_INVALID_ARGUMENT;
  if (!mDelegate->HasEditor())
    return AAX_ERROR_NULL_OBJECT;
  igraphics::IGraphics* const graphics = mDelegate->OpenHeadless(dpi);
  if (!graphics)
    return AAX_ERROR_NULL_OBJECT;
  mHeadless = true;
  // Keeps the editor's current width and height and applies only the host's scale.
  graphics->Resize(graphics->Width(), graphics->Height(), scale);
  return AAX_SUCCESS;
}

AAX_Result AAX_CEffectGUI_IPLUG::GetPixelSize(int32_t* width, int32_t* height) const {
  // Answers only in headless mode; with a host view open, or with none, the caller gets a
  // null-object error.
  const igraphics::IGraphics* const graphics = mHeadless ? mDelegate->GetUI() : nullptr;
  if (!graphics || !width || !height)
    return AAX_ERROR_NULL_OBJECT;
  *width = graphics->WindowWidth();
  *height = graphics->WindowHeight();
  return AAX_SUCCESS;
}

AAX_Result AAX_CEffectGUI_IPLUG::SavePng(const char* path) {
  igraphics::IGraphics* const graphics = mHeadless ? mDelegate->GetUI() : nullptr;
  if (!graphics || !path)
    return AAX_ERROR_NULL_OBJECT;
  return graphics->SaveHeadlessPng(path) ? AAX_SUCCESS : AAX_ERROR_INVALID_ARGUMENT;
}

// Ends only headless mode; an editor in a host view stays open until CloseView.
AAX_Result AAX_CEffectGUI_IPLUG::Close() {
  if (mHeadless) {
    mHeadless = false;
    mDelegate->CloseWindow();
  }
  return AAX_SUCCESS;
}

void AAX_CEffectGUI_IPLUG::CloseView() {
  if (mDelegate) {
    // Closes the editor window before the callbacks are cleared and the View drops its container
    // and run loop.
    mDelegate->CloseWindow();
    mDelegate->mHostViewResizeFunc = nullptr;
    mDelegate->mHostViewPressFunc = nullptr;
  }
  mView.reset();
}

} // namespace iplug
