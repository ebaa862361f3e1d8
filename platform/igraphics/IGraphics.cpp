/*
 * Holds one editor's controls and routes window events, drawing and parameter values between the
 * platform window, the controls and the editor delegate. OpenWindow or OpenHeadless sets the
 * screen scale, then OnViewOpened has the delegate lay out the controls and pushes every
 * parameter's value; CloseWindow ends gestures and drops all controls. Presses, wheel steps and
 * text commits open a host gesture per parameter, kept in mOpenGestures until a release, the
 * step's end or the closing. Sizes are in editor units: window pixels are these times mDrawScale,
 * truncated, then times the whole-number mScreenScale.
 */
#include "platform/igraphics/IGraphics.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "platform/igraphics/BitmapLookup.h"
#include "platform/igraphics/IBitmapControls.h"
#include "platform/igraphics/IBubbleControl.h"
#include "platform/igraphics/ICornerResizerControl.h"
#include "platform/igraphics/IFont.h"
#include "platform/igraphics/IGEditorDelegate.h"
#include "platform/igraphics/ITextEntryControl.h"
#include "platform/igraphics/ModuleHandle.h"
#include "platform/igraphics/ResourceCache.h"
#include "platform/igraphics/TextLayout.h"
#include "platform/igraphics/Trace.h"
#include "platform/iplug/IParam.h"

namespace iplug::igraphics {

namespace {

constexpr int kDefaultFPS = 60;
constexpr int kBaseDpi = 96;

// These are function-local statics, so every IGraphics in the process shares one bitmap cache and
// one font cache, keyed by file name and scale.
ResourceCache<APIBitmap>& BitmapCache() {
  static ResourceCache<APIBitmap> cache;
  return cache;
}

ResourceCache<IFont>& FontCache() {
  static ResourceCache<IFont> cache;
  return cache;
}

// NaN, infinities, zero and negatives all become 1, so the constructor's scale and its 0.5x to 2x
// range are finite and positive.
float ValidScale(float scale) {
  return std::isfinite(scale) && scale > 0.f ? scale : 1.f;
}

// Only whole multiples of 96 dpi count: 144 gives 1, 192 gives 2, and anything under 192, zero
// included, gives 1.
int WholeScreenScale(int dpi) {
  return std::max(1, dpi / kBaseDpi);
}

// A pair of zero limits leaves the side free.
int Limited(int value, int lower, int upper) {
  // Example: a value of 1000 with limits 300 and 800 gives 800. With an upper limit of 0 it stays
  // 1000, and a value of 0 or less always ends as at least 1.
  if (upper <= 0)
    return std::max(1, value);
  return std::clamp(value, std::max(1, lower), std::max(1, upper));
}

} // namespace

// Width and height are at least 1, and a frame rate under 1 becomes 60. The scale limits are fixed
// at half and twice the starting draw scale, and the last told pixel size starts as the current
// window size.
IGraphics::IGraphics(IGEditorDelegate& dlg, int w, int h, int fps, float scale)
    : mDelegate(dlg), mModule(ThisModuleHandle()), mWidth(std::max(1, w)), mHeight(std::max(1, h)),
      mFPS(fps >= 1 ? fps : kDefaultFPS), mDrawScale(ValidScale(scale)), mMinScale(0.5f * mDrawScale),
      mMaxScale(2.f * mDrawScale), mLastToldPixelWidth(WindowWidth()), mLastToldPixelHeight(WindowHeight()) {}

IGraphics::~IGraphics() {
  CloseWindow();
}

int IGraphics::WindowWidth() const {
  // The draw scale is applied and truncated before the screen scale: a width of 301 at scale 1.25
  // gives 376, and at screen scale 2 gives 752.
  return static_cast<int>(static_cast<float>(mWidth) * mDrawScale) * mScreenScale;
}

int IGraphics::WindowHeight() const {
  return static_cast<int>(static_cast<float>(mHeight) * mDrawScale) * mScreenScale;
}

EditorGeometry IGraphics::GetGeometry() const {
  // Locked because the delegate reads the geometry from host threads while Resize writes it on the
  // view thread.
  const std::lock_guard<std::mutex> guard(mGeometryLock);
  return EditorGeometry{mWidth, mHeight, mDrawScale};
}

EditorGeometry IGraphics::LimitedGeometry(const EditorGeometry& geometry) const {
  // A NaN scale keeps the current scale. Any other scale, infinity included, is clamped to the
  // range set at construction, so an editor made at scale 1 takes a restored 3 as 2.
  return EditorGeometry{Limited(geometry.width, mDelegate.GetMinWidth(), mDelegate.GetMaxWidth()),
                        Limited(geometry.height, mDelegate.GetMinHeight(), mDelegate.GetMaxHeight()),
                        std::isnan(geometry.scale) ? GetGeometry().scale
                                                   : std::clamp(geometry.scale, mMinScale, mMaxScale)};
}

void IGraphics::Resize(int w, int h, float scale, bool needsPlatformResize) {
  const EditorGeometry limited = LimitedGeometry(EditorGeometry{w, h, scale});
  // The comparison is made after limiting, so a request that the limits bring back to the current
  // geometry leaves the window, the controls and the host untouched.
  if (limited.width == mWidth && limited.height == mHeight && limited.scale == mDrawScale)
    return;
  {
    const std::lock_guard<std::mutex> guard(mGeometryLock);
    mWidth = limited.width;
    mHeight = limited.height;
    mDrawScale = limited.scale;
  }
  // The window gets its new pixel size before every control's OnResize runs and all controls are
  // marked dirty.
  if (needsPlatformResize && mWindow)
    mWindow->Resize(WindowWidth(), WindowHeight());
  ForAllControls([](IControl& control) { control.OnResize(); });
  SetAllControlsDirty();
  if (mWindow)
    mWindow->Invalidate();
  // Last, and nothing of the editor used after it: the host may close the view from inside.
  if (needsPlatformResize)
    TellHostViewSize(false);
}

void* IGraphics::OpenWindow(void* parent, IRunLoop* runLoop) {
  // The screen scale comes from the parent's DPI. An open window keeps its position and pixel
  // size; otherwise the pixel size uses the new screen scale, since mScreenScale changes only once
  // the new window exists.
  const int screenScale = WholeScreenScale(ParentWindowDpi(parent));
  WindowPlacement placement;
  placement.parent = parent;
  placement.frameRate = mFPS;
  placement.runLoop = runLoop;
  if (mWindow) {
    placement.x = mWindow->X();
    placement.y = mWindow->Y();
    placement.pixelWidth = mWindow->PixelWidth();
    placement.pixelHeight = mWindow->PixelHeight();
  } else {
    placement.pixelWidth = static_cast<int>(static_cast<float>(mWidth) * mDrawScale) * screenScale;
    placement.pixelHeight = static_cast<int>(static_cast<float>(mHeight) * mDrawScale) * screenScale;
  }
  // Closing first ends any gestures and removes all controls, which OnViewOpened rebuilds. If the
  // new window cannot be opened, the editor stays closed.
  CloseWindow();
  std::unique_ptr<IPlatformWindow> window = OpenPlatformWindow(placement, *this);
  if (!window) {
    Trace("no editor window could be opened");
    return nullptr;
  }
  mWindow = std::move(window);
  mScreenScale = screenScale;
  // True forces the notice even when the pixel size equals the last one told, because a new host
  // view has not heard it yet.
  TellHostViewSize(true);
  mOpen = true;
  OnViewOpened();
  return mWindow->NativeHandle();
}

void IGraphics::TellHostViewSize(bool newView) {
  const int pixelWidth = WindowWidth();
  const int pixelHeight = WindowHeight();
  if (!newView && pixelWidth == mLastToldPixelWidth && pixelHeight == mLastToldPixelHeight)
    return;
  mLastToldPixelWidth = pixelWidth;
  mLastToldPixelHeight = pixelHeight;
  mDelegate.EditorResizeFromUI(pixelWidth, pixelHeight);
}

// Works like OpenWindow without a platform window: the screen scale comes from the given DPI, and
// no host view is told a size.
void IGraphics::OpenHeadless(int dpi) {
  CloseWindow();
  mScreenScale = WholeScreenScale(dpi);
  mOpen = true;
  OnViewOpened();
}

void IGraphics::OnViewOpened() {
  // Both are switched off before layout, so hover for ordinary controls and touch registration are
  // enabled only when the layout turns them on again.
  mMouseOverEnabled = false;
  mMultiTouchEnabled = false;
  mDelegate.LayoutUI(this);
  if (mMultiTouchEnabled && mWindow && mWindow->TouchDeviceReady())
    mWindow->RegisterTouchWindow();
  SetAllControlsDirty();
  // Every parameter's current value reaches the new controls, so they match the plug-in state
  // without waiting for a change.
  for (int i = 0; i < mDelegate.NParams(); ++i)
    SetControlValueFromDelegate(i, mDelegate.GetParam(i)->GetNormalized());
}

void IGraphics::CloseWindow() {
  if (!mOpen && !mWindow)
    return;
  // The host hears the end of every open gesture while the controls still exist.
  EndAllGestures();
  RemoveAllControls();
  mWindow.reset();
  mOpen = false;
  mCursor = ECursor::kArrow;
  mCursorHidden = false;
}

void IGraphics::RemoveAllControls() {
  // Raw pointers into the controls are cleared first, so nothing refers to a destroyed control.
  // The whole editor is then marked for redraw.
  mMouseCapture = nullptr;
  mMouseOverControl = nullptr;
  mTextEntry.reset();
  mBubbleControl.reset();
  mCornerResizer.reset();
  mControls.clear();
  mInvalidRegion = GetBounds();
}

void IGraphics::AttachCornerResizer(EUIResizerMode, bool layoutOnResize, const IColor& color,
                                    const IColor& mouseOverColor, const IColor& dragColor, float size) {
  // The resizer mode is not used, layoutOnResize only leaves a trace, and a second call keeps the
  // first resizer.
  if (layoutOnResize)
    Trace("the layout does not run again on resize");
  if (mCornerResizer)
    return;
  mCornerResizer =
      std::make_unique<ICornerResizerControl>(mWidth, mHeight, size, color, mouseOverColor, dragColor);
  mCornerResizer->OnAttached(*this, kNoTag, "");
  mCornerResizer->OnResize();
}

void IGraphics::AttachBackground(const char* fileName) {
  auto background = std::make_unique<IBitmapControl>(0.f, 0.f, LoadBitmap(fileName, 1, false, 0));
  background->OnAttached(*this, kNoTag, "");
  // The background is inserted at the front, so it is drawn first and, because HitTest walks
  // controls from the back, hit last.
  mControls.insert(mControls.begin(), std::move(background));
}

void IGraphics::AttachBubbleControl(const IText& text) {
  mBubbleControl = std::make_unique<IBubbleControl>(text);
  mBubbleControl->OnAttached(*this, kNoTag, "");
}

IControl* IGraphics::AttachControl(IControl* control, int tag, const char* group) {
  if (!control)
    return nullptr;
  control->OnAttached(*this, tag, group);
  // The editor takes ownership of the control; OnAttached runs before it joins the list and
  // OnResize after.
  mControls.emplace_back(control);
  control->OnResize();
  return control;
}

bool IGraphics::PlatformSupportsMultiTouch() const {
  return mWindow && mWindow->TouchDeviceReady();
}

bool IGraphics::LoadFont(const char* fontID, const char* fileName) {
  const std::string name = fileName ? fileName : "";
  const std::optional<ResourceLocation> location = LocateResource(mModule, name);
  if (!location) {
    Trace("font \"%s\" not found", name.c_str());
    return false;
  }
  std::shared_ptr<const IFont> font =
      FontCache().Get(name, 1, [&location] { return IFont::Load(ReadResource(*location)); });
  if (!font) {
    Trace("font \"%s\" cannot be read", name.c_str());
    return false;
  }
  const std::string id = fontID ? fontID : "";
  // Loading again under an ID already in use replaces that entry's font. A new ID is added at the
  // end, so the first font loaded stays the default in FindFont.
  auto named =
      std::find_if(mFonts.begin(), mFonts.end(), [&id](const auto& entry) { return entry.first == id; });
  if (named != mFonts.end())
    named->second = std::move(font);
  else
    mFonts.emplace_back(id, std::move(font));
  return true;
}

IBitmap IGraphics::LoadBitmap(const char* fileName, int nStates, bool framesAreHorizontal, int targetScale) {
  const std::string name = fileName ? fileName : "";
  // The screen scale, through ResolveTargetScale, chooses which scaled file is searched for. The
  // scale actually found then keys the cache and goes to the decoder, and a missing or undecodable
  // file gives an empty IBitmap.
  const std::optional<FoundBitmap> found =
      SearchBitmap(mModule, name, ResolveTargetScale(targetScale, static_cast<float>(mScreenScale)));
  if (!found) {
    Trace("bitmap \"%s\" not found", name.c_str());
    return IBitmap();
  }
  std::shared_ptr<const APIBitmap> image = BitmapCache().Get(name, found->scale, [&found] {
    const std::vector<unsigned char> bytes = ReadResource(found->location);
    return APIBitmap::DecodePng(bytes.data(), bytes.size(), found->scale);
  });
  if (!image) {
    Trace("bitmap \"%s\" at scale %d cannot be decoded", name.c_str(), found->scale);
    return IBitmap();
  }
  return IBitmap(std::move(image), nStates, framesAreHorizontal, name);
}

IControl* IGraphics::GetControl(int idx) const {
  return idx >= 0 && idx < NControls() ? mControls[static_cast<std::size_t>(idx)].get() : nullptr;
}

template <typename F> void IGraphics::ForAllControls(F&& visit) const {
  // The order matters for DrawControls: attached controls first, then the corner resizer, the
  // bubble and the text entry, so these overlays draw on top.
  for (const std::unique_ptr<IControl>& control : mControls)
    visit(*control);
  if (mCornerResizer)
    visit(*mCornerResizer);
  if (mBubbleControl)
    visit(*mBubbleControl);
  if (mTextEntry)
    visit(*mTextEntry);
}

void IGraphics::SetControlValueFromDelegate(int paramIdx, double normalizedValue) {
  // Only attached controls bound to the index take the value. The bubble is handed the index
  // whether or not any control matched.
  for (const std::unique_ptr<IControl>& control : mControls)
    if (control->GetParamIdx() == paramIdx)
      control->SetValueFromDelegate(normalizedValue);
  if (mBubbleControl)
    mBubbleControl->FollowValueFromDelegate(paramIdx);
}

void IGraphics::SetAllControlsDirty() {
  ForAllControls([](IControl& control) { control.SetDirty(); });
  InvalidateRect(GetBounds());
}

bool IGraphics::IsBoundToParam(const IControl& control) const {
  // Unbound controls, and controls whose index has no parameter in the delegate, neither reach the
  // host nor open gestures.
  return control.GetParamIdx() != kNoParameter && mDelegate.GetParam(control.GetParamIdx());
}

void IGraphics::OnControlValueChangedByUser(IControl& control) {
  if (!IsBoundToParam(control))
    return;
  const int paramIdx = control.GetParamIdx();
  // The delegate gets the new value first. Then every other control bound to the same parameter is
  // set from it, while the changed control is left alone.
  mDelegate.SendParameterValueFromUI(paramIdx, control.GetValue());
  for (const std::unique_ptr<IControl>& other : mControls)
    if (other.get() != &control && other->GetParamIdx() == paramIdx)
      other->SetValueFromDelegate(control.GetValue());
}

void IGraphics::ShowBubbleControl(IControl& caller, float x, float y, const std::string& text) {
  if (mBubbleControl)
    mBubbleControl->ShowBubble(caller, x, y, text);
}

void IGraphics::HideBubbleControl() {
  if (mBubbleControl && !mBubbleControl->IsHidden())
    mBubbleControl->HideBubble();
}

void IGraphics::CreateTextEntry(IControl& caller, const IText& text, const IRECT& bounds,
                                const std::string& initialText) {
  // At most one text entry exists, and an earlier one is dropped without its completion running.
  CancelTextEntry();
  mTextEntry = std::make_unique<ITextEntryControl>(caller, text, bounds, initialText);
  mTextEntry->OnAttached(*this, kNoTag, "");
}

void IGraphics::CommitTextEntry() {
  if (!mTextEntry)
    return;
  // The entry is moved out first, so mTextEntry is already empty when the caller's completion runs
  // and may open a new entry.
  const std::unique_ptr<ITextEntryControl> entry = std::move(mTextEntry);
  InvalidateRect(entry->GetRECT());
  if (mMouseCapture == entry.get())
    mMouseCapture = nullptr;
  IControl& caller = entry->GetCaller();
  const bool bound = IsBoundToParam(caller);
  // A typed value is a gesture of its own, unless a gesture is already open on the parameter; that
  // one is left to whoever opened it.
  const bool gestureOpen = bound && mOpenGestures.count(caller.GetParamIdx()) > 0;
  if (bound && !gestureOpen)
    BeginGesture(caller.GetParamIdx());
  caller.OnTextEntryCompletion(entry->GetText().c_str());
  if (bound && !gestureOpen)
    EndGesture(caller.GetParamIdx());
}

void IGraphics::CancelTextEntry() {
  if (!mTextEntry)
    return;
  InvalidateRect(mTextEntry->GetRECT());
  if (mMouseCapture == mTextEntry.get())
    mMouseCapture = nullptr;
  mTextEntry.reset();
}

ECursor IGraphics::SetMouseCursor(ECursor cursor) {
  // The cursor is recorded even without a window, and the previous one is returned so the caller
  // can put it back.
  const ECursor previous = mCursor;
  mCursor = cursor;
  if (mWindow)
    mWindow->SetCursor(cursor);
  return previous;
}

void IGraphics::HideMouseCursor(bool hide) {
  if (hide == mCursorHidden)
    return;
  mCursorHidden = hide;
  if (mWindow)
    mWindow->HideCursor(hide);
}

const IFont* IGraphics::FindFont(const char* fontID) const {
  // With no ID or an empty one, the first font loaded is used. An unknown ID gives null, and the
  // callers then measure an empty rectangle or draw nothing.
  if (mFonts.empty())
    return nullptr;
  if (!fontID || fontID[0] == '\0')
    return mFonts.front().second.get();
  for (const auto& [id, font] : mFonts)
    if (id == fontID)
      return font.get();
  return nullptr;
}

IRECT IGraphics::MeasureText(const IText& text, const std::string& str) const {
  const IFont* font = FindFont(text.mFont);
  if (!font)
    return IRECT();
  // The height is ascent plus descent at the text size, so it is the same for any string.
  return IRECT(0.f, 0.f, font->MeasureWidth(str, text.mSize),
               font->Ascent(text.mSize) + font->Descent(text.mSize));
}

void IGraphics::FillTriangle(const IColor& color, float x1, float y1, float x2, float y2, float x3,
                             float y3) {
  const float x[3] = {x1, x2, x3};
  const float y[3] = {y1, y2, y3};
  FillConvexPolygon(color, x, y, 3);
}

IControl* IGraphics::HitTest(float x, float y) const {
  // The corner resizer is tested before any control, then controls from the last attached to the
  // first, so the one drawn on top wins. The bubble and the text entry are never hit here.
  if (mCornerResizer && !mCornerResizer->IsHidden() && mCornerResizer->IsHit(x, y))
    return mCornerResizer.get();
  for (auto it = mControls.rbegin(); it != mControls.rend(); ++it) {
    IControl& control = **it;
    if (!control.IsHidden() && control.TakesPointer() && control.IsHit(x, y))
      return &control;
  }
  return nullptr;
}

void IGraphics::BeginGesture(int paramIdx) {
  // The set makes begins and ends pair up: a second begin on an open parameter, or an end on a
  // closed one, never reaches the delegate.
  if (mOpenGestures.insert(paramIdx).second)
    mDelegate.BeginInformHostOfParamChangeFromUI(paramIdx);
}

void IGraphics::EndGesture(int paramIdx) {
  if (mOpenGestures.erase(paramIdx) > 0)
    mDelegate.EndInformHostOfParamChangeFromUI(paramIdx);
}

void IGraphics::EndAllGestures() {
  // Each EndGesture erases the first entry, so the loop runs until the set is empty.
  while (!mOpenGestures.empty())
    EndGesture(*mOpenGestures.begin());
}

void IGraphics::OnWindowMouseDown(float x, float y, const IMouseMod& mod) {
  // Window coordinates are divided by PixelScale into editor units before any hit test.
  x /= PixelScale();
  y /= PixelScale();
  if (mTextEntry) {
    if (mTextEntry->IsHit(x, y)) {
      mMouseCapture = mTextEntry.get();
      mTextEntry->OnMouseDown(x, y, mod);
      return;
    }
    // A press outside an open text entry commits it, then goes on to the control under the
    // pointer.
    CommitTextEntry();
  }
  IControl* control = HitTest(x, y);
  if (mBubbleControl && mBubbleControl->GetCaller() != control)
    HideBubbleControl();
  if (!control)
    return;
  if (IsBoundToParam(*control)) {
    // If the host claims the press, no gesture opens and nothing is captured, so the release and
    // drags reach no control.
    if (mDelegate.OfferParamPressToHost(control->GetParamIdx(), mod))
      return;
    // The gesture opens before OnMouseDown, so any value the control changes on the press falls
    // inside it.
    BeginGesture(control->GetParamIdx());
  }
  mMouseCapture = control;
  control->OnMouseDown(x, y, mod);
}

void IGraphics::OnWindowMouseUp(float x, float y, const IMouseMod& mod) {
  IControl* control = mMouseCapture;
  if (!control)
    return;
  // Capture is cleared before OnMouseUp runs. The text entry's release ends no gesture, since a
  // press on it opens none.
  mMouseCapture = nullptr;
  control->OnMouseUp(x / PixelScale(), y / PixelScale(), mod);
  if (control != mTextEntry.get() && IsBoundToParam(*control))
    EndGesture(control->GetParamIdx());
}

void IGraphics::OnWindowMouseDrag(float x, float y, float dX, float dY, const IMouseMod& mod) {
  if (!mMouseCapture)
    return;
  const float scale = PixelScale();
  // Drags go only to the control that took the press, even after the pointer has left it; the
  // deltas are scaled like the positions.
  mMouseCapture->OnMouseDrag(x / scale, y / scale, dX / scale, dY / scale, mod);
}

void IGraphics::SetMouseOverControl(IControl* control, float x, float y, const IMouseMod& mod) {
  // OnMouseOut goes only to a control being left, while OnMouseOver reaches the current control on
  // every move.
  if (control != mMouseOverControl && mMouseOverControl)
    mMouseOverControl->OnMouseOut();
  mMouseOverControl = control;
  if (control)
    control->OnMouseOver(x, y, mod);
}

void IGraphics::OnWindowMouseOver(float x, float y, const IMouseMod& mod) {
  x /= PixelScale();
  y /= PixelScale();
  IControl* hit = HitTest(x, y);
  if (mBubbleControl && mBubbleControl->GetCaller() != hit)
    HideBubbleControl();
  // The corner resizer always gets hover. Other controls get it only when the layout enabled
  // mouse-over; otherwise the hovered control is cleared.
  const bool receivesHover = hit && (mMouseOverEnabled || hit == mCornerResizer.get());
  SetMouseOverControl(receivesHover ? hit : nullptr, x, y, mod);
}

void IGraphics::OnWindowMouseOut() {
  HideBubbleControl();
  SetMouseOverControl(nullptr, 0.f, 0.f, IMouseMod());
}

void IGraphics::OnWindowClosedBySystem() {
  // When the system closes the window, capture and gestures end, but the controls and mOpen stay
  // until CloseWindow.
  mMouseCapture = nullptr;
  EndAllGestures();
}

void IGraphics::OnWindowMouseDblClick(float x, float y, const IMouseMod& mod) {
  x /= PixelScale();
  y /= PixelScale();
  // A captured control takes the double click even after the pointer has left it; the text entry
  // never does.
  IControl* control = mMouseCapture ? mMouseCapture : HitTest(x, y);
  if (control && control != mTextEntry.get())
    control->OnMouseDblClick(x, y, mod);
}

void IGraphics::OnWindowMouseWheel(float x, float y, const IMouseMod& mod, float delta) {
  x /= PixelScale();
  y /= PixelScale();
  IControl* control = HitTest(x, y);
  if (!control)
    return;
  // A wheel event outside a press is a gesture of its own.
  const bool bound = IsBoundToParam(*control);
  const bool gestureOpen = bound && mOpenGestures.count(control->GetParamIdx()) > 0;
  if (bound && !gestureOpen)
    BeginGesture(control->GetParamIdx());
  control->OnMouseWheel(x, y, mod, delta);
  if (bound && !gestureOpen)
    EndGesture(control->GetParamIdx());
}

bool IGraphics::OnWindowKeyDown(const IKeyPress& key) {
  if (!mTextEntry)
    return false;
  // Keys reach only an open text entry. True means the entry used the key, including the keys that
  // commit or cancel it.
  switch (mTextEntry->OnKey(key)) {
  case ITextEntryControl::EKeyResult::Commit:
    CommitTextEntry();
    return true;
  case ITextEntryControl::EKeyResult::Cancel:
    CancelTextEntry();
    return true;
  case ITextEntryControl::EKeyResult::Used:
    return true;
  case ITextEntryControl::EKeyResult::Ignored:
    break;
  }
  return false;
}

bool IGraphics::WindowNeedsRedraw() {
  // A closed editor never asks for a redraw, whatever is marked dirty.
  if (!mOpen)
    return false;
  bool dirty = !mInvalidRegion.Empty();
  ForAllControls([&dirty](IControl& control) { dirty = dirty || control.IsDirty(); });
  return dirty;
}

IRECT IGraphics::TakeDirtyRegion(bool everything, PixelRect& pixels) {
  // The pending invalid region and every dirty control's rectangle are joined. Every control is
  // cleaned, even when everything is redrawn.
  IRECT region = mInvalidRegion;
  mInvalidRegion = IRECT();
  ForAllControls([&region](IControl& control) {
    if (control.IsDirty())
      region = region.Union(control.GetRECT());
    control.SetClean();
  });
  if (everything)
    region = GetBounds();
  // Editor units become pixels, rounded outward. With draw scale 1.5 and screen scale 2 the factor
  // is 3, so L 10.3 gives 30 and R 20.1 gives 61.
  const double scale = static_cast<double>(mDrawScale) * mScreenScale;
  pixels = region.Empty() ? PixelRect{}
                          : PixelRect{static_cast<int>(std::floor(region.L * scale)),
                                      static_cast<int>(std::floor(region.T * scale)),
                                      static_cast<int>(std::ceil(region.R * scale)),
                                      static_cast<int>(std::ceil(region.B * scale))};
  return region;
}

void IGraphics::DrawText(const IText& text, const std::string& str, const IRECT& bounds) {
  const IFont* font = FindFont(text.mFont);
  if (!font)
    return;
  // PlaceText gets the full pixel factor. An empty result, like a missing font, draws nothing.
  if (const std::optional<PlacedText> placed =
          PlaceText(*font, text, str, bounds, static_cast<double>(mDrawScale) * mScreenScale))
    DrawPlacedText(*placed, text.mFGColor, text.mAngle, bounds.MW(), bounds.MH());
}

void IGraphics::DrawControls(const IRECT& region) {
  ForAllControls([this, &region](IControl& control) {
    // Hidden controls and controls outside the region are skipped.
    if (!control.IsHidden() && control.GetRECT().Intersects(region))
      control.Draw(*this);
  });
}

} // namespace iplug::igraphics
