#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

#include "platform/iplug/EditorGeometry.h"
#include "platform/iplug/IEditorDelegate.h"

namespace iplug {
class IRunLoop;
}

namespace iplug::igraphics {

class IGraphics;
struct IMouseMod;

// The editor side of the plug-in: the two callbacks that build the editor, its size limits, the
// open editor's graphics object, and the geometry remembered while no editor is open.
//
// Opening, closing, layout, resizing and the values pushed to the controls run on the thread of
// the host's view and nowhere else; the geometry queries and the restore's two notices may come
// from any thread.
class IGEditorDelegate : public IEditorDelegate {
public:
  using MakeGraphicsFunc = std::function<IGraphics*()>;
  using LayoutFunc = std::function<void(IGraphics*)>;

  explicit IGEditorDelegate(int nParams);
  // Closes an open editor.
  ~IGEditorDelegate() override;

  void SetEditorSize(int width, int height) {
    mEditorWidth = width;
    mEditorHeight = height;
  }
  // Each pair is stored smaller first.
  void SetEditorSizeLimits(int minWidth, int maxWidth, int minHeight, int maxHeight);
  int GetEditorWidth() const { return mEditorWidth; }
  int GetEditorHeight() const { return mEditorHeight; }
  int GetMinWidth() const { return mMinWidth; }
  int GetMaxWidth() const { return mMaxWidth; }
  int GetMinHeight() const { return mMinHeight; }
  int GetMaxHeight() const { return mMaxHeight; }

  // Chunk calls may come from several host threads; the three fields travel together.
  EditorGeometry GetRememberedGeometry() const {
    const std::lock_guard<std::mutex> lock(mStateLock);
    return mRememberedGeometry;
  }
  void SetRememberedGeometry(const EditorGeometry& geometry) {
    const std::lock_guard<std::mutex> lock(mStateLock);
    mRememberedGeometry = geometry;
  }
  // The open editor's width, height and draw scale (a restored geometry not yet applied counts,
  // as the resize rule will give it), else the remembered geometry. Any thread.
  EditorGeometry GetEditorGeometry() const;
  // A geometry read from saved state, on the thread of the host's chunk call. A closed editor
  // remembers it as it is; an open one is resized to it by the resize rule at the view thread's
  // next tick when its width, height and scale are all non-zero, and keeps its size otherwise.
  void RestoreEditorGeometry(const EditorGeometry& geometry);
  // After a state restore, on the chunk call's thread: the open editor's controls take every
  // parameter's value at the view thread's next tick.
  void OnRestoreState() override;
  // The view thread's tick: the restored geometry (by the resize rule), then the restored values,
  // reach the open editor. The host may close the editor from inside the resize.
  void ApplyRestoredState();

  // Opens the editor in the host's parent window. Without a graphics object one is made by the
  // make-graphics function (none made: no window, null returned) and given the remembered
  // geometry when its width, height and scale are all non-zero (a NaN scale counts as non-zero).
  // Then the graphics object opens its window, lays out and shows the values (see
  // IGraphics::OpenWindow); opening again without a closing keeps the graphics object. Returns
  // the window's native handle, or null.
  void* OpenWindow(void* parent, iplug::IRunLoop* runLoop = nullptr);
  // The same road without a window, drawing into an image (tests, the stand-in host). Returns the
  // graphics object, or null when none could be made.
  IGraphics* OpenHeadless(int dpi);
  // Remembers the open editor's geometry, closes its window and destroys the graphics object. A
  // closing already under way (a call from inside the closing) does nothing.
  void CloseWindow();
  // The open editor's graphics object, or null.
  IGraphics* GetUI() const { return mGraphics.get(); }

  // The create-graphics step: the make-graphics function's result, or null when it is empty.
  IGraphics* CreateGraphics();
  // The layout step: runs the layout function when it is set.
  void LayoutUI(IGraphics* graphics);

  // Values for the controls arrive here from the framework's timer on the view thread; they reach
  // the open editor's controls (as normalised values) and are dropped while no editor is open.
  void SendParameterValueFromDelegate(int paramIdx, double value, bool normalized) override;

  // The host's view learns the editor window's new size in pixels through mHostViewResizeFunc,
  // when the editor object has given one; the graphics object calls this only when the size
  // differs from the one it told last.
  virtual void EditorResizeFromUI(int pixelWidth, int pixelHeight) {
    if (mHostViewResizeFunc)
      mHostViewResizeFunc(pixelWidth, pixelHeight);
  }
  // A press on a control bound to the parameter is offered to the host first; true claims it, and
  // the control never sees it. The base claims none.
  virtual bool OfferParamPressToHost(int /*paramIdx*/, const IMouseMod& /*mod*/) { return false; }

  MakeGraphicsFunc mMakeGraphicsFunc;
  LayoutFunc mLayoutFunc;
  // Set by the editor object while it shows the editor in a host's view: the new window size in
  // pixels, and a press offered with the parameter's host identifier and the modifier keys
  // (AAX_EViewModifiers), which answers whether the view claims it.
  std::function<void(int, int)> mHostViewResizeFunc;
  std::function<bool(const char*, uint32_t)> mHostViewPressFunc;

private:
  // Makes the graphics object when there is none; false when none could be made.
  bool EnsureGraphics();

  int mEditorWidth = 0;
  int mEditorHeight = 0;
  int mMinWidth = 0;
  int mMaxWidth = 0;
  int mMinHeight = 0;
  int mMaxHeight = 0;
  // What a restore on a host thread leaves for the view thread. A geometry stays until a resize
  // has applied it, so that a state written meanwhile holds it; serial tells a newer one apart.
  struct RestoredState {
    std::optional<EditorGeometry> geometry;
    bool values = false;
    uint64_t serial = 0;
  };
  EditorGeometry OpenGeometryLocked() const;

  // Guards the graphics object's coming and going (the view thread), the remembered geometry and
  // the restored state against the host's threads. Never held while the host is called.
  mutable std::mutex mStateLock;
  EditorGeometry mRememberedGeometry;
  RestoredState mRestored;
  std::unique_ptr<IGraphics> mGraphics;
  bool mClosing = false;
};

} // namespace iplug::igraphics
