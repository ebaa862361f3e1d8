#include "platform/igraphics/IGEditorDelegate.h"

#include <algorithm>

#include "platform/igraphics/IGraphics.h"
#include "platform/iplug/IParam.h"

namespace iplug::igraphics {

IGEditorDelegate::IGEditorDelegate(int nParams) : IEditorDelegate(nParams) {}

IGEditorDelegate::~IGEditorDelegate() {
  CloseWindow();
}

void IGEditorDelegate::SetEditorSizeLimits(int minWidth, int maxWidth, int minHeight, int maxHeight) {
  mMinWidth = std::min(minWidth, maxWidth);
  mMaxWidth = std::max(minWidth, maxWidth);
  mMinHeight = std::min(minHeight, maxHeight);
  mMaxHeight = std::max(minHeight, maxHeight);
}

EditorGeometry IGEditorDelegate::GetEditorGeometry() const {
  const std::lock_guard<std::mutex> lock(mGraphicsLock);
  return mGraphics ? mGraphics->GetGeometry() : GetRememberedGeometry();
}

bool IGEditorDelegate::ResizeOpenEditor(const EditorGeometry& geometry) {
  const std::lock_guard<std::mutex> lock(mGraphicsLock);
  if (!mGraphics)
    return false;
  if (geometry.width != 0 && geometry.height != 0 && geometry.scale != 0.f)
    mGraphics->Resize(geometry.width, geometry.height, geometry.scale, true);
  return true;
}

IGraphics* IGEditorDelegate::CreateGraphics() {
  return mMakeGraphicsFunc ? mMakeGraphicsFunc() : nullptr;
}

void IGEditorDelegate::LayoutUI(IGraphics* graphics) {
  if (mLayoutFunc && graphics)
    mLayoutFunc(graphics);
}

bool IGEditorDelegate::EnsureGraphics() {
  if (mGraphics)
    return true;
  std::unique_ptr<IGraphics> graphics(CreateGraphics());
  if (!graphics)
    return false;
  const EditorGeometry remembered = GetRememberedGeometry();
  // Zero is "nothing to apply"; NaN is not zero.
  if (remembered.width != 0 && remembered.height != 0 && remembered.scale != 0.f)
    graphics->Resize(remembered.width, remembered.height, remembered.scale, true);
  const std::lock_guard<std::mutex> lock(mGraphicsLock);
  mGraphics = std::move(graphics);
  return true;
}

void* IGEditorDelegate::OpenWindow(void* parent, iplug::IRunLoop* runLoop) {
  if (mClosing || !EnsureGraphics())
    return nullptr;
  return mGraphics->OpenWindow(parent, runLoop);
}

IGraphics* IGEditorDelegate::OpenHeadless(int dpi) {
  if (mClosing || !EnsureGraphics())
    return nullptr;
  mGraphics->OpenHeadless(dpi);
  return mGraphics.get();
}

void IGEditorDelegate::CloseWindow() {
  if (mClosing || !mGraphics)
    return;
  mClosing = true;
  SetRememberedGeometry(mGraphics->GetGeometry());
  mGraphics->CloseWindow();
  std::unique_ptr<IGraphics> closed;
  {
    const std::lock_guard<std::mutex> lock(mGraphicsLock);
    closed = std::move(mGraphics);
  }
  closed.reset();
  mClosing = false;
}

void IGEditorDelegate::SendParameterValueFromDelegate(int paramIdx, double value, bool normalized) {
  const IParam* param = GetParam(paramIdx);
  if (!mGraphics || !param)
    return;
  mGraphics->SetControlValueFromDelegate(paramIdx, normalized ? value : param->ToNormalized(value));
}

} // namespace iplug::igraphics
