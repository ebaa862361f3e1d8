#pragma once

#include <cstdint>

#include "platform/aax/AAX.h"
#include "platform/aax/ACF.h"

namespace iplug {

// The editor object's picture of its editor without a window, for hosts that have no screen (a
// command-line host, tests). Reached from the editor object by QueryInterface
// (IID_IEditorSnapshot) after its Initialize; every call on one thread, the one that owns the
// editor. While a host's view shows the editor the snapshot cannot open; a view handed over
// while the snapshot is open takes the editor from it.
class IEditorSnapshot : public IACFUnknown {
public:
  // Opens the editor headless on a screen of that DPI (below 96 counts as 96) and resizes it to
  // the draw scale by the editor's resize rule (limited to its range; NaN keeps the current one).
  // Opening again keeps the editor and applies the DPI and scale anew. AAX_ERROR_NULL_OBJECT
  // before Initialize or when the plug-in has no editor; AAX_ERROR_INVALID_ARGUMENT while a
  // host's view shows it.
  virtual AAX_Result OpenHeadless(int32_t dpi, float scale) = 0;
  // The editor's size in pixels as a window would have it; AAX_ERROR_NULL_OBJECT when not open
  // or for a null pointer.
  virtual AAX_Result GetPixelSize(int32_t* width, int32_t* height) const = 0;
  // Draws what is pending and writes the picture as a PNG file. AAX_ERROR_NULL_OBJECT when not
  // open or for a null path; AAX_ERROR_INVALID_ARGUMENT when the file cannot be written.
  virtual AAX_Result SavePng(const char* path) = 0;
  // Closes the headless editor; nothing happens when it is not open.
  virtual AAX_Result Close() = 0;

protected:
  ~IEditorSnapshot() = default;
};

constexpr acfIID IID_IEditorSnapshot{
    0x4F52560A, 0x000A, 0x4000, {0x80, 0x00, 0x4D, 0x72, 0x77, 0x71, 0x00, 0x0A}};

} // namespace iplug
