#pragma once

#include <functional>
#include <mutex>

#include "platform/iplug/EditorGeometry.h"
#include "platform/iplug/IEditorDelegate.h"

namespace iplug {
class IRunLoop;
}

namespace iplug::igraphics {

class IGraphics;

// The editor side of the plug-in: the two callbacks that build the editor, its size limits, and
// the geometry remembered while no editor is open.
class IGEditorDelegate : public IEditorDelegate {
public:
  using MakeGraphicsFunc = std::function<IGraphics*()>;
  using LayoutFunc = std::function<void(IGraphics*)>;

  explicit IGEditorDelegate(int nParams);

  void SetEditorSize(int width, int height) { mEditorWidth = width; mEditorHeight = height; }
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
    const std::lock_guard<std::mutex> lock(mGeometryLock);
    return mRememberedGeometry;
  }
  void SetRememberedGeometry(const EditorGeometry& geometry) {
    const std::lock_guard<std::mutex> lock(mGeometryLock);
    mRememberedGeometry = geometry;
  }

  // On the thread that owns the host's view: opens the editor in the parent window, joining that
  // thread's run loop when the host offers one. Returns the editor's window handle, or null when
  // no editor opens.
  void* OpenWindow(void* parent, iplug::IRunLoop* runLoop = nullptr);
  // Closes the open editor; nothing happens when none is open.
  void CloseWindow();

  // Values for the controls arrive here from the framework's timer; without an open editor
  // there is nothing to show them on.
  void SendParameterValueFromDelegate(int paramIdx, double value, bool normalized) override;

  MakeGraphicsFunc mMakeGraphicsFunc;
  LayoutFunc mLayoutFunc;

private:
  int mEditorWidth = 0;
  int mEditorHeight = 0;
  int mMinWidth = 0;
  int mMaxWidth = 0;
  int mMinHeight = 0;
  int mMaxHeight = 0;
  mutable std::mutex mGeometryLock;
  EditorGeometry mRememberedGeometry;
};

} // namespace iplug::igraphics
