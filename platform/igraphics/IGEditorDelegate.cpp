#include "platform/igraphics/IGEditorDelegate.h"

#include <algorithm>

namespace iplug::igraphics {

IGEditorDelegate::IGEditorDelegate(int nParams) : IEditorDelegate(nParams) {}

void IGEditorDelegate::SetEditorSizeLimits(int minWidth, int maxWidth, int minHeight, int maxHeight) {
  mMinWidth = std::min(minWidth, maxWidth);
  mMaxWidth = std::max(minWidth, maxWidth);
  mMinHeight = std::min(minHeight, maxHeight);
  mMaxHeight = std::max(minHeight, maxHeight);
}

void* IGEditorDelegate::OpenWindow(void*, iplug::IRunLoop*) {
  // No graphics object can be made yet, so no window opens.
  return nullptr;
}

void IGEditorDelegate::CloseWindow() {}

void IGEditorDelegate::SendParameterValueFromDelegate(int, double, bool) {
  // Dropped: the controls that would show it exist only while the editor is open.
}

} // namespace iplug::igraphics
