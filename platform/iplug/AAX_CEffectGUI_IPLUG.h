#pragma once

#include <memory>

#include "platform/aax/AAX_IACFEffectParameters.h"
#include "platform/aax/CACFUnknown.h"
#include "platform/iplug/RunLoop.h"
#include "platform/iplug/RunLoopTimerPump.h"

namespace iplug {

class IPluginBase;

// The kind of native window the editor opens in on this system.
#ifdef _WIN32
inline constexpr int32_t kNativeViewType = AAX_eViewContainer_Type_HWND;
#else
inline constexpr int32_t kNativeViewType = AAX_eViewContainer_Type_XWindow;
#endif

// The editor object that creation procedure 1 makes: it connects the host's view to the
// instance's editor delegate. Every call but Initialize comes on the thread that owns the view.
class AAX_CEffectGUI_IPLUG final : public AAX_IACFEffectGUI, public CACFUnknown {
public:
  AAX_CEffectGUI_IPLUG() = default;
  // Takes the view away first when the host has not.
  ~AAX_CEffectGUI_IPLUG() override;

  acfResult QueryInterface(const acfIID& iid, void** out) override;
  acfUInt32 AddRef() override { return InternalAddRef(); }
  acfUInt32 Release() override { return InternalRelease(); }

  // Keeps a reference to the instance until the editor object goes away.
  AAX_Result Initialize(IACFUnknown* effectParameters) override;
  // With a container: keeps it and the run loop it offers, pumps the framework's timers of this
  // thread from that run loop, and opens the editor in the container's native window when the
  // plug-in has one. With null: closes the editor and lets all of that go. AAX_ERROR_NULL_OBJECT
  // before Initialize or for a container without a window; AAX_ERROR_INVALID_ARGUMENT for a
  // container of another system's kind. Handing a new container while one is held moves the
  // editor into it.
  AAX_Result SetViewContainer(AAX_IViewContainer* container) override;
  // The editor's size in points.
  AAX_Result GetViewSize(float* width, float* height) const override;

private:
  // What is held while the host shows a view: the container, its run loop and the timer pump.
  struct View {
    View() = default;
    View(const View&) = delete;
    View& operator=(const View&) = delete;
    // The pump goes first, then the run loop, then the container.
    ~View();
    AAX_IViewContainer* container = nullptr;
    IRunLoop* runLoop = nullptr;
    std::unique_ptr<RunLoopTimerPump> timerPump;
  };

  void CloseView();

  IACFUnknown* mEffect = nullptr;
  IPluginBase* mDelegate = nullptr;
  std::unique_ptr<View> mView;
};

} // namespace iplug
