/*
 * Draws the editor with Cairo. UpdateBackBuffer keeps an ARGB image the size of the window in
 * pixels. It clears and redraws only the dirty region through DrawControls, with mContext set to a
 * context scaled from points to pixels while that pass runs. Outside it mContext is null, and
 * every drawing primitive then returns at once. DrawWindow and SaveHeadlessPng both bring the
 * buffer up to date first, then copy it to the window's surface or flatten it over black into a
 * PNG. DrawPlacedText copies a text layout's coverage mask into an A8 surface and paints the
 * colour through it.
 */
#include "platform/igraphics/IGraphicsCairo.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "platform/igraphics/TextLayout.h"

namespace iplug::igraphics {

namespace {

// Maps a 0 to 255 channel onto Cairo's 0 to 1, clamping values outside: 128 gives about 0.502, 300
// gives 1.0 and -5 gives 0.
double Channel(int32_t value) {
  return static_cast<double>(std::clamp(value, 0, 255)) / 255.0;
}

} // namespace

IGraphicsCairo::~IGraphicsCairo() {
  // The window may still ask to be drawn while it closes; this object must still be whole then.
  CloseWindow();
  // The buffer goes only after the window is closed, since a draw requested during the close still
  // paints from it.
  if (mBackBuffer)
    cairo_surface_destroy(mBackBuffer);
}

bool IGraphicsCairo::UpdateBackBuffer() {
  if (!IsOpen())
    return false;
  const int w = WindowWidth();
  const int h = WindowHeight();
  bool full = false;
  // A new buffer holds nothing of the old picture, so `full` makes TakeDirtyRegion return
  // everything.
  if (!mBackBuffer || cairo_image_surface_get_width(mBackBuffer) != w ||
      cairo_image_surface_get_height(mBackBuffer) != h) {
    if (mBackBuffer)
      cairo_surface_destroy(mBackBuffer);
    mBackBuffer = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    full = true;
  }
  // A failed creation leaves an error surface, which is reported as false here.
  if (cairo_surface_status(mBackBuffer) != CAIRO_STATUS_SUCCESS)
    return false;
  PixelRect pixels;
  const IRECT region = TakeDirtyRegion(full, pixels);
  // Nothing dirty: the buffer already shows the current picture.
  if (pixels.Empty())
    return true;

  // Pixels per point, e.g. draw scale 1.5 on a screen scale of 2 gives 3.
  const double scale = static_cast<double>(GetDrawScale()) * GetScreenScale();
  mContext = cairo_create(mBackBuffer);
  // The clip is set in pixels before scaling, so the clear and the redraw touch only the whole
  // dirty pixels.
  cairo_rectangle(mContext, pixels.left, pixels.top, pixels.right - pixels.left, pixels.bottom - pixels.top);
  cairo_clip(mContext);
  // CLEAR makes the clipped pixels transparent, so translucent controls do not blend over the
  // stale picture.
  cairo_set_operator(mContext, CAIRO_OPERATOR_CLEAR);
  cairo_paint(mContext);
  cairo_set_operator(mContext, CAIRO_OPERATOR_OVER);
  cairo_scale(mContext, scale, scale);
  // mContext is live only for this call; it is destroyed and nulled right after.
  DrawControls(region);
  cairo_destroy(mContext);
  mContext = nullptr;
  // Flushed before the buffer is read as a source by DrawWindow or the PNG writer.
  cairo_surface_flush(mBackBuffer);
  return true;
}

void IGraphicsCairo::DrawWindow(cairo_t* cr) {
  if (!cr || !UpdateBackBuffer())
    return;
  cairo_save(cr);
  // SOURCE replaces the target's pixels, transparency included, instead of blending over what was
  // there; save and restore leave the caller's context as it was.
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  cairo_set_source_surface(cr, mBackBuffer, 0.0, 0.0);
  cairo_paint(cr);
  cairo_restore(cr);
}

bool IGraphicsCairo::SaveHeadlessPng(const char* path) {
  if (!path || !UpdateBackBuffer())
    return false;
  // The picture of an editor is opaque: RGB, over black wherever the editor drew nothing.
  cairo_surface_t* opaque =
      cairo_image_surface_create(CAIRO_FORMAT_RGB24, cairo_image_surface_get_width(mBackBuffer),
                                 cairo_image_surface_get_height(mBackBuffer));
  cairo_t* cr = cairo_create(opaque);
  // Black is painted first and the buffer blended over it, so transparent pixels come out black.
  cairo_set_source_rgb(cr, 0.0, 0.0, 0.0);
  cairo_paint(cr);
  cairo_set_source_surface(cr, mBackBuffer, 0.0, 0.0);
  cairo_paint(cr);
  cairo_destroy(cr);
  const bool saved = cairo_surface_status(opaque) == CAIRO_STATUS_SUCCESS &&
                     cairo_surface_write_to_png(opaque, path) == CAIRO_STATUS_SUCCESS;
  cairo_surface_destroy(opaque);
  return saved;
}

void IGraphicsCairo::SetSourceColor(const IColor& color) {
  cairo_set_source_rgba(mContext, Channel(color.R), Channel(color.G), Channel(color.B), Channel(color.A));
}

void IGraphicsCairo::DrawBitmap(const IBitmap& bitmap, const IRECT& dest, int frame) {
  const APIBitmap* image = bitmap.GetAPIBitmap();
  if (!mContext || !image)
    return;
  // Frames are numbered from 1 and clamped: frame 0 gives index 0, frame 5 of 3 gives index 2.
  const int index = std::clamp(frame, 1, bitmap.N()) - 1;
  const double frameX =
      bitmap.GetFramesAreHorizontal() ? static_cast<double>(index) * bitmap.FrameWidth() : 0.0;
  const double frameY =
      bitmap.GetFramesAreHorizontal() ? 0.0 : static_cast<double>(index) * bitmap.FrameHeight();
  cairo_save(mContext);
  cairo_rectangle(mContext, dest.L, dest.T, dest.W(), dest.H());
  cairo_clip(mContext);
  // The strip is shifted so the chosen frame's corner lands on dest's corner; the clip to dest
  // hides the other frames. With horizontal frames 40 wide, frame 3 moves the image left by 80.
  cairo_translate(mContext, dest.L - frameX, dest.T - frameY);
  const double pixelsPerPoint = image->Scale();
  // An image of scale 2 has two pixels per point, so it is drawn at half its pixel size.
  cairo_scale(mContext, 1.0 / pixelsPerPoint, 1.0 / pixelsPerPoint);
  cairo_set_source_surface(mContext, image->Surface(), 0.0, 0.0);
  cairo_pattern_set_filter(cairo_get_source(mContext), CAIRO_FILTER_GOOD);
  // Enlarged, the image's edge pixels would blend with the transparent outside it.
  cairo_pattern_set_extend(cairo_get_source(mContext), CAIRO_EXTEND_PAD);
  cairo_paint(mContext);
  cairo_restore(mContext);
}

void IGraphicsCairo::FillRect(const IColor& color, const IRECT& bounds) {
  if (!mContext)
    return;
  SetSourceColor(color);
  cairo_rectangle(mContext, bounds.L, bounds.T, bounds.W(), bounds.H());
  cairo_fill(mContext);
}

void IGraphicsCairo::RoundRectPath(const IRECT& b, float cornerRadius) {
  // The radius is kept between 0 and half the shorter side, so opposite arcs at most meet; at 0
  // the arcs shrink to the corners.
  const double r = std::clamp(static_cast<double>(cornerRadius), 0.0, 0.5 * std::min(b.W(), b.H()));
  constexpr double quarter = 0.5 * std::numbers::pi;
  cairo_new_sub_path(mContext);
  // Quarter arcs clockwise in Cairo's y-down angles: top right, bottom right, bottom left, top
  // left.
  cairo_arc(mContext, b.R - r, b.T + r, r, -quarter, 0.0);
  cairo_arc(mContext, b.R - r, b.B - r, r, 0.0, quarter);
  cairo_arc(mContext, b.L + r, b.B - r, r, quarter, 2.0 * quarter);
  cairo_arc(mContext, b.L + r, b.T + r, r, 2.0 * quarter, 3.0 * quarter);
  cairo_close_path(mContext);
}

void IGraphicsCairo::FillRoundRect(const IColor& color, const IRECT& bounds, float cornerRadius) {
  if (!mContext || bounds.Empty())
    return;
  SetSourceColor(color);
  RoundRectPath(bounds, cornerRadius);
  cairo_fill(mContext);
}

void IGraphicsCairo::DrawRoundRect(const IColor& color, const IRECT& bounds, float cornerRadius,
                                   float thickness) {
  // Written as !(thickness > 0) so that a NaN thickness is rejected too.
  if (!mContext || bounds.Empty() || !(thickness > 0.f))
    return;
  SetSourceColor(color);
  RoundRectPath(bounds, cornerRadius);
  cairo_set_line_width(mContext, thickness);
  cairo_stroke(mContext);
}

void IGraphicsCairo::FillConvexPolygon(const IColor& color, const float* x, const float* y, int n) {
  // Fewer than three points enclose no area.
  if (!mContext || !x || !y || n < 3)
    return;
  SetSourceColor(color);
  cairo_move_to(mContext, x[0], y[0]);
  for (int i = 1; i < n; ++i)
    cairo_line_to(mContext, x[i], y[i]);
  cairo_close_path(mContext);
  cairo_fill(mContext);
}

void IGraphicsCairo::DrawLine(const IColor& color, float x1, float y1, float x2, float y2, float thickness) {
  if (!mContext || !(thickness > 0.f))
    return;
  SetSourceColor(color);
  cairo_move_to(mContext, x1, y1);
  cairo_line_to(mContext, x2, y2);
  cairo_set_line_width(mContext, thickness);
  cairo_stroke(mContext);
}

void IGraphicsCairo::DrawPlacedText(const PlacedText& text, const IColor& color, float angle, float centreX,
                                    float centreY) {
  if (!mContext)
    return;
  const TextMask& mask = text.mask;
  // Cairo's A8 rows need the stride it gives (e.g. width 13 gives 16 bytes), while the mask rows
  // are packed at width bytes; the padding stays zero.
  const int stride = cairo_format_stride_for_width(CAIRO_FORMAT_A8, mask.width);
  std::vector<unsigned char> rows(static_cast<std::size_t>(stride) * static_cast<std::size_t>(mask.height),
                                  0);
  for (int row = 0; row < mask.height; ++row)
    std::copy_n(mask.coverage.begin() + static_cast<std::ptrdiff_t>(row) * mask.width, mask.width,
                rows.begin() + static_cast<std::ptrdiff_t>(row) * stride);
  cairo_surface_t* coverage =
      cairo_image_surface_create_for_data(rows.data(), CAIRO_FORMAT_A8, mask.width, mask.height, stride);

  cairo_save(mContext);
  if (angle != 0.f) {
    cairo_translate(mContext, centreX, centreY);
    // The angle is in degrees and turns about the centre in points.
    cairo_rotate(mContext, static_cast<double>(angle) * std::numbers::pi / 180.0);
    cairo_translate(mContext, -centreX, -centreY);
  }
  // Scaled last, so the mask's origin and size are in its own pixels.
  cairo_scale(mContext, 1.0 / text.pixelsPerPoint, 1.0 / text.pixelsPerPoint);
  SetSourceColor(color);
  cairo_mask_surface(mContext, coverage, text.originX, text.originY);
  cairo_restore(mContext);
  cairo_surface_destroy(coverage);
}

IGraphics* MakeGraphics(IGEditorDelegate& dlg, int w, int h, int fps, float scale) {
  // The caller owns the returned editor.
  return new IGraphicsCairo(dlg, w, h, fps, scale);
}

} // namespace iplug::igraphics
