#pragma once

#include <cstdint>

#include "platform/aax/AAX.h"
#include "platform/aax/ACF.h"

// What kind of native window a view container holds.
enum AAX_EViewContainer_Type : int32_t {
  AAX_eViewContainer_Type_NULL = 0,
  AAX_eViewContainer_Type_HWND = 1,
  AAX_eViewContainer_Type_XWindow = 2,
};

// Modifier keys held at a press, as bits.
enum AAX_EViewModifiers : uint32_t {
  AAX_eViewModifiers_None = 0,
  AAX_eViewModifiers_Shift = 1u << 0,
  AAX_eViewModifiers_Ctrl = 1u << 1,
  AAX_eViewModifiers_Alt = 1u << 2,
};

// The host's view in which the editor opens, handed to the editor object with SetViewContainer
// on the thread that owns the view. A host that runs that thread on a run loop also answers
// iplug::IID_IRunLoop from QueryInterface.
struct AAX_IViewContainer : IACFUnknown {
  // An AAX_EViewContainer_Type.
  virtual int32_t GetType() const = 0;
  // The native parent window: an HWND, or an X11 Window id held in the pointer's bits.
  virtual void* GetPtr() const = 0;
  // The editor's window has a new size in pixels; the host's view follows.
  virtual AAX_Result SetViewSize(float width, float height) = 0;
  // A press on a control of the host parameter paramID, with the modifier keys held
  // (AAX_EViewModifiers), before the control sees it. *claimed = 1 takes the press from the
  // editor (the host shows its own menu, say): the control never sees it and no gesture opens.
  virtual AAX_Result OfferParameterPress(AAX_CParamID paramID, uint32_t modifiers, AAX_CBoolean* claimed) = 0;

protected:
  ~AAX_IViewContainer() = default;
};
