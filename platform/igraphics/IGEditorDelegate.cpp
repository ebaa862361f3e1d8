/*
 * Connects the plug-in's parameters and saved state to an editor that is built on demand.
 * OpenWindow or OpenHeadless makes the graphics object through the make-graphics function, and
 * CloseWindow saves its geometry in mRememberedGeometry before destroying it. Host threads only
 * leave a restored geometry and a values flag in mRestored under mStateLock. ApplyRestoredState,
 * on the view thread, then carries them into the graphics object. The lock is released before any
 * call that can reach the host, because the host may close or query the editor from inside that
 * call.
 */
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
  // Example: limits (800, 400, 300, 600) give widths 400 to 800 and heights 300 to 600, so
  // IGraphics' clamp gets its bounds in order.
  mMinWidth = std::min(minWidth, maxWidth);
  mMaxWidth = std::max(minWidth, maxWidth);
  mMinHeight = std::min(minHeight, maxHeight);
  mMaxHeight = std::max(minHeight, maxHeight);
}

namespace {
// Zero is "nothing to apply"; NaN is not zero.
bool IsComplete(const EditorGeometry& geometry) {
  return geometry.width != 0 && geometry.height != 0 && geometry.scale != 0.f;
}
} // namespace

EditorGeometry IGEditorDelegate::OpenGeometryLocked() const {
  // The caller holds mStateLock and mGraphics is set. A restored geometry that is still pending is
  // reported as the limits will clamp it, before the resize has run.
  return mRestored.geometry ? mGraphics->LimitedGeometry(*mRestored.geometry) : mGraphics->GetGeometry();
}

EditorGeometry IGEditorDelegate::GetEditorGeometry() const {
  const std::lock_guard<std::mutex> lock(mStateLock);
  return mGraphics ? OpenGeometryLocked() : mRememberedGeometry;
}

void IGEditorDelegate::RestoreEditorGeometry(const EditorGeometry& geometry) {
  const std::lock_guard<std::mutex> lock(mStateLock);
  if (!mGraphics) {
    mRememberedGeometry = geometry;
  } else if (IsComplete(geometry)) {
    // The serial bump lets ApplyRestoredState tell whether this geometry arrived while its own
    // resize was running.
    mRestored.geometry = geometry;
    ++mRestored.serial;
  }
}

void IGEditorDelegate::OnRestoreState() {
  const std::lock_guard<std::mutex> lock(mStateLock);
  if (mGraphics)
    mRestored.values = true;
}

void IGEditorDelegate::ApplyRestoredState() {
  RestoredState restored;
  {
    const std::lock_guard<std::mutex> lock(mStateLock);
    restored = mRestored;
    // The values flag is cleared now. The geometry is cleared only after the resize, so a state
    // saved in the meantime still reports it.
    mRestored.values = false;
  }
  if (restored.geometry && mGraphics) {
    const EditorGeometry& g = *restored.geometry;
    // The host may close the editor from inside: nothing of the old graphics object is used after.
    mGraphics->Resize(g.width, g.height, g.scale, true);
    const std::lock_guard<std::mutex> lock(mStateLock);
    // A restore that arrived during the resize bumped the serial, so its geometry stays for the
    // next tick.
    if (mRestored.serial == restored.serial)
      mRestored.geometry.reset();
  }
  if (restored.values)
    for (int i = 0; i < NParams(); ++i)
      SendParameterValueFromDelegate(i, GetParam(i)->GetNormalized(), true);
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
  {
    // A restore from now on finds the editor open; the remembered geometry goes the same road.
    const std::lock_guard<std::mutex> lock(mStateLock);
    mGraphics = std::move(graphics);
    if (IsComplete(mRememberedGeometry)) {
      mRestored.geometry = mRememberedGeometry;
      ++mRestored.serial;
    }
  }
  ApplyRestoredState();
  // This can be null again when the host closed the editor inside the resize that
  // ApplyRestoredState made.
  return mGraphics != nullptr;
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
  // This is set before the host is reached, so a CloseWindow, OpenWindow or OpenHeadless made from
  // inside the closing returns at once.
  mClosing = true;
  std::unique_ptr<IGraphics> closed;
  {
    // A restored geometry not yet applied is the one the editor would have had.
    const std::lock_guard<std::mutex> lock(mStateLock);
    mRememberedGeometry = OpenGeometryLocked();
    mRestored.geometry.reset();
    mRestored.values = false;
    closed = std::move(mGraphics);
  }
  // Ends the open gestures: the host is called, and may ask for the geometry again.
  closed->CloseWindow();
  closed.reset();
  mClosing = false;
}

void IGEditorDelegate::SendParameterValueFromDelegate(int paramIdx, double value, bool normalized) {
  const IParam* param = GetParam(paramIdx);
  if (!mGraphics || !param)
    return;
  // Plain values are converted with the parameter's ToNormalized before they reach the controls.
  mGraphics->SetControlValueFromDelegate(paramIdx, normalized ? value : param->ToNormalized(value));
}

} // namespace iplug::igraphics
