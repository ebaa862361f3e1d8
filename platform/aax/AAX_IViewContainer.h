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

protected:
  ~AAX_IViewContainer() = default;
};
