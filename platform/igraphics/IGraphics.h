#pragma once

#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/igraphics/IBitmap.h"
#include "platform/igraphics/IControl.h"
#include "platform/igraphics/IGraphicsStructs.h"
#include "platform/igraphics/PlatformWindow.h"
#include "platform/iplug/EditorGeometry.h"

namespace iplug::igraphics {

class IBubbleControl;
class ICornerResizerControl;
class IFont;
class IGEditorDelegate;
class ITextEntryControl;
struct PlacedText;

// The editor: its size in points, its draw scale and the screen scale, the controls, the routing of
// pointer and key input to them, and the parameter values between the controls and the delegate.
// It shows itself in a platform window or headless (an image, for tests and tools). A length in
// window pixels is the length in points times the draw scale times the screen scale.
//
// Everything runs on the editor's thread (the thread of the host's view), except GetGeometry.
class IGraphics : public IWindowClient {
public:
  // A width or height below 1 becomes 1, a frame rate below 1 becomes 60, and a draw scale that is
  // not a positive finite number becomes 1. The draw scale may later move between half and twice
  // the one given here.
  IGraphics(IGEditorDelegate& dlg, int w, int h, int fps = 60, float scale = 1.f);
  ~IGraphics() override;
  IGraphics(const IGraphics&) = delete;
  IGraphics& operator=(const IGraphics&) = delete;

  IGEditorDelegate& GetDelegate() const { return mDelegate; }
  // The module among whose resources bitmaps and fonts are looked up first; by default the module
  // that the toolkit is linked into.
  void SetModuleHandle(void* module) { mModule = module; }
  void* GetModuleHandle() const { return mModule; }

  // Size and scale.
  int Width() const { return mWidth; }
  int Height() const { return mHeight; }
  int FPS() const { return mFPS; }
  float GetDrawScale() const { return mDrawScale; }
  float GetMinScale() const { return mMinScale; }
  float GetMaxScale() const { return mMaxScale; }
  // The whole part of the screen's DPI / 96 (at least 1), set when the editor opens; 1 before.
  int GetScreenScale() const { return mScreenScale; }
  // The window's size in pixels: each side times the draw scale, truncated, times the screen scale.
  int WindowWidth() const;
  int WindowHeight() const;
  IRECT GetBounds() const { return IRECT(0.f, 0.f, static_cast<float>(mWidth), static_cast<float>(mHeight)); }
  // Width, height and draw scale together; any thread.
  EditorGeometry GetGeometry() const;

  // The resize rule. The width and height are limited to the delegate's editor limits (a pair of
  // zero limits leaves that side free), the draw scale to its range (NaN keeps the current one).
  // When all three equal the current ones nothing happens. Else they are stored; with
  // needsPlatformResize the window follows; every control recomputes its placement and all is
  // redrawn; last, with needsPlatformResize, the host's view is told the new window size when it
  // differs from the size last told. The host may close the editor from inside that call, so
  // nothing of this object is used after it.
  void Resize(int w, int h, float scale, bool needsPlatformResize = true);
  // The geometry that the resize rule makes of one; any thread.
  EditorGeometry LimitedGeometry(const EditorGeometry& geometry) const;

  // Opening: screen scale from the parent's DPI; an earlier window is closed (its position and size
  // kept for the new one) and every control removed; a child window of the parent is opened; the
  // delegate's layout runs; touch input is registered when the layout enabled multi-touch and the
  // system has a ready touch device; every parameter's normalised value goes to its controls.
  // Returns the window's native handle, or null (with a trace line) when no window could be opened.
  void* OpenWindow(void* parent, IRunLoop* runLoop = nullptr);
  // The same steps without a window: the editor draws into an image of the window's pixel size. A
  // DPI below 96 counts as 96.
  void OpenHeadless(int dpi);
  // Ends the host gestures still open, removes every control and closes the window. Nothing
  // happens when the editor is not open.
  void CloseWindow();
  bool IsOpen() const { return mOpen; }
  bool IsHeadless() const { return mOpen && !mWindow; }
  IPlatformWindow* GetPlatformWindow() const { return mWindow.get(); }
  // Draws what is pending and writes the editor's image as a PNG file; false when the editor is
  // not open or the file cannot be written.
  virtual bool SaveHeadlessPng(const char* path) = 0;

  // Layout operations.
  // Only the first resizer of an opening is kept. Running the layout again after each resize is
  // not offered: layoutOnResize true is traced and treated as false.
  void AttachCornerResizer(EUIResizerMode mode = EUIResizerMode::Scale, bool layoutOnResize = false,
                           const IColor& color = IColor(10, 0, 0, 0),
                           const IColor& mouseOverColor = COLOR_BLACK, const IColor& dragColor = COLOR_BLACK,
                           float size = 20.f);
  // A one-frame bitmap at the screen's scale, as the first control, from the top left corner.
  void AttachBackground(const char* fileName);
  // The value bubble: white, with a black outline 2 points wide and corners of radius 5. A later
  // bubble replaces the earlier one.
  void AttachBubbleControl(const IText& text);
  // Takes ownership and appends the control to the list; returns it (null stays null).
  IControl* AttachControl(IControl* control, int tag = kNoTag, const char* group = "");
  // When on, the controls receive hover (entering, moving over, leaving); the corner resizer
  // receives it in any case. Each opening starts with both switches off.
  void EnableMouseOver(bool enable) { mMouseOverEnabled = enable; }
  bool MouseOverEnabled() const { return mMouseOverEnabled; }
  void EnableMultiTouch(bool enable) { mMultiTouchEnabled = enable; }
  bool MultiTouchEnabled() const { return mMultiTouchEnabled; }
  // Whether the system reports a ready touch device: false without a window.
  bool PlatformSupportsMultiTouch() const;
  // Loads a TrueType font from the module's "TTF" resources or a file and names it fontID; false
  // (with a trace line) when it is neither found nor readable as a font.
  bool LoadFont(const char* fontID, const char* fileName);
  // The bitmap lookup: target scale 0 is the screen scale raised to a whole number; the scales are
  // tried in the order target, 3, 2, 1 (each once); at each, the scaled name is looked up among the
  // module's resources of the extension's type, then as a file. Images are cached by file name and
  // scale. Nothing found or undecodable: an empty bitmap and a trace line.
  IBitmap LoadBitmap(const char* fileName, int nStates = 1, bool framesAreHorizontal = false,
                     int targetScale = 0);

  // The controls. The list holds the background (when attached) and the attached controls in
  // order; the corner resizer, the bubble and the text entry are held apart. Drawing follows the
  // list, then the resizer, the bubble and the text entry.
  int NControls() const { return static_cast<int>(mControls.size()); }
  IControl* GetControl(int idx) const;
  ICornerResizerControl* GetCornerResizer() const { return mCornerResizer.get(); }
  IBubbleControl* GetBubbleControl() const { return mBubbleControl.get(); }
  ITextEntryControl* GetTextEntry() const { return mTextEntry.get(); }
  // A normalised value from the delegate to every control of the list bound to the parameter.
  void SetControlValueFromDelegate(int paramIdx, double normalizedValue);
  void SetAllControlsDirty();

  // Services for the controls.
  // After a user change on a control: the parameter takes the value (the delegate stores it, tells
  // the host and dispatches the change) and the other controls bound to it follow.
  void OnControlValueChangedByUser(IControl& control);
  void ShowBubbleControl(IControl& caller, float x, float y, const std::string& text);
  void HideBubbleControl();
  // Opens a text field over `bounds`, replacing one that is open (which is cancelled).
  void CreateTextEntry(IControl& caller, const IText& text, const IRECT& bounds,
                       const std::string& initialText);
  // Sets the pointer's shape; returns the previous one.
  ECursor SetMouseCursor(ECursor cursor);
  ECursor GetMouseCursor() const { return mCursor; }
  void HideMouseCursor(bool hide);
  bool IsMouseCursorHidden() const { return mCursorHidden; }
  // Marks an area for redrawing (where a moved or hidden control was).
  void InvalidateRect(const IRECT& bounds) { mInvalidRegion = mInvalidRegion.Union(bounds); }
  // The font named fontID; the empty identifier names the first font loaded. Null when none.
  const IFont* FindFont(const char* fontID) const;
  // The text's extent in points (width, and ascent plus descent), at the origin; empty without font.
  IRECT MeasureText(const IText& text, const std::string& str) const;

  // Drawing, in points, for the controls' Draw.
  virtual void DrawBitmap(const IBitmap& bitmap, const IRECT& dest, int frame) = 0;
  virtual void FillRect(const IColor& color, const IRECT& bounds) = 0;
  virtual void FillRoundRect(const IColor& color, const IRECT& bounds, float cornerRadius) = 0;
  virtual void DrawRoundRect(const IColor& color, const IRECT& bounds, float cornerRadius,
                             float thickness) = 0;
  virtual void FillConvexPolygon(const IColor& color, const float* x, const float* y, int n) = 0;
  virtual void DrawLine(const IColor& color, float x1, float y1, float x2, float y2, float thickness) = 0;
  // Text within bounds, by the style's alignments, rotated by its angle about the bounds' centre
  // (placed by PlaceText, drawn by the back end's DrawPlacedText).
  void DrawText(const IText& text, const std::string& str, const IRECT& bounds);
  void FillTriangle(const IColor& color, float x1, float y1, float x2, float y2, float x3, float y3);

  // IWindowClient: window pixels in, points to the controls.
  void OnWindowMouseDown(float x, float y, const IMouseMod& mod) override;
  void OnWindowMouseUp(float x, float y, const IMouseMod& mod) override;
  void OnWindowMouseDrag(float x, float y, float dX, float dY, const IMouseMod& mod) override;
  void OnWindowMouseOver(float x, float y, const IMouseMod& mod) override;
  void OnWindowMouseOut() override;
  void OnWindowMouseDblClick(float x, float y, const IMouseMod& mod) override;
  void OnWindowMouseWheel(float x, float y, const IMouseMod& mod, float delta) override;
  // Keys go to an open text entry (Enter commits, Escape cancels); without one none is used.
  bool OnWindowKeyDown(const IKeyPress& key) override;
  bool WindowNeedsRedraw() override;
  // The window went without the editor closing it (its parent destroyed, the display lost): a
  // press under way ends, and so do the host's gestures.
  void OnWindowClosedBySystem() override;

protected:
  // A rectangle of the window in whole pixels: left and top included, right and bottom not.
  struct PixelRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    bool Empty() const { return right <= left || bottom <= top; }
  };
  // For the drawing back end: the area to redraw since the last call (the union of the dirty
  // controls and the invalidated areas, or everything when `everything`), after which every
  // control is clean; in points, and widened to whole window pixels so that a partial redraw gives
  // the pixels of a full one.
  IRECT TakeDirtyRegion(bool everything, PixelRect& pixels);
  // The drawing back end's share of DrawText: the mask in the colour, in window pixels, turned by
  // the angle (degrees) about the point (in points).
  virtual void DrawPlacedText(const PlacedText& text, const IColor& color, float angle, float centreX,
                              float centreY) = 0;
  // Every visible control that meets the region, in drawing order.
  void DrawControls(const IRECT& region);

private:
  float PixelScale() const { return mDrawScale * static_cast<float>(mScreenScale); }
  // The steps after the window (or image) exists: layout, touch, redraw, values.
  void OnViewOpened();
  void RemoveAllControls();
  // The topmost control that takes the pointer at a point: the resizer, then the list from its end.
  IControl* HitTest(float x, float y) const;
  template <typename F> void ForAllControls(F&& visit) const;
  // One open host gesture per parameter.
  void BeginGesture(int paramIdx);
  void EndGesture(int paramIdx);
  void EndAllGestures();
  // Tells the host's view the window's size in pixels when it differs from the size told last, or
  // in any case for a view that was told nothing yet.
  void TellHostViewSize(bool newView);
  bool IsBoundToParam(const IControl& control) const;
  void CommitTextEntry();
  void CancelTextEntry();
  void SetMouseOverControl(IControl* control, float x, float y, const IMouseMod& mod);

  IGEditorDelegate& mDelegate;
  void* mModule;
  int mWidth;
  int mHeight;
  const int mFPS;
  float mDrawScale;
  const float mMinScale;
  const float mMaxScale;
  int mScreenScale = 1;
  // Guards the three geometry fields' writes and other threads' reads.
  mutable std::mutex mGeometryLock;
  // The host's view starts with the size of the editor as made.
  int mLastToldPixelWidth;
  int mLastToldPixelHeight;

  bool mOpen = false;
  std::unique_ptr<IPlatformWindow> mWindow;

  std::vector<std::unique_ptr<IControl>> mControls;
  std::unique_ptr<ICornerResizerControl> mCornerResizer;
  std::unique_ptr<IBubbleControl> mBubbleControl;
  std::unique_ptr<ITextEntryControl> mTextEntry;
  std::vector<std::pair<std::string, std::shared_ptr<const IFont>>> mFonts;

  bool mMouseOverEnabled = false;
  bool mMultiTouchEnabled = false;
  IControl* mMouseCapture = nullptr;
  IControl* mMouseOverControl = nullptr;
  std::set<int> mOpenGestures;
  ECursor mCursor = ECursor::kArrow;
  bool mCursorHidden = false;
  IRECT mInvalidRegion;
};

// A new editor with the platform's drawing back end (Cairo, or GDI+ on Windows), owned by the
// caller (the delegate's make-graphics function hands it to the delegate).
IGraphics* MakeGraphics(IGEditorDelegate& dlg, int w, int h, int fps = 60, float scale = 1.f);

} // namespace iplug::igraphics
