/*
 * Draws the editor with GDI+. UpdateBackBuffer keeps a premultiplied ARGB bitmap of the window's
 * pixel size, clears and redraws only the dirty region, and points mContext at a scaled Graphics
 * object only for that pass; each primitive returns when mContext is null. DrawWindow and
 * SaveHeadlessPng first bring that bitmap up to date; the first copies it to the window, the
 * second finds the system's PNG encoder and saves the bitmap flattened over black. DrawPlacedText
 * builds a premultiplied bitmap from the text's coverage mask and colour and draws it at the
 * text's origin.
 */
#include "platform/igraphics/IGraphicsGdiPlus.h"

#include <windows.h>

#include <gdiplus.h>
// windows.h's name for DrawTextA would rename the back end's own DrawText.
#undef DrawText

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/igraphics/TextLayout.h"

namespace iplug::igraphics {

namespace {

// Clamps a channel to one byte: 300 gives 255, -5 gives 0.
BYTE Channel(int32_t value) {
  return static_cast<BYTE>(std::clamp(value, 0, 255));
}

// GDI+ takes alpha first, then red, green, blue.
Gdiplus::Color ColorOf(const IColor& color) {
  return Gdiplus::Color(Channel(color.A), Channel(color.R), Channel(color.G), Channel(color.B));
}

Gdiplus::RectF RectOf(const IRECT& r) {
  return Gdiplus::RectF(r.L, r.T, r.W(), r.H());
}

void RoundRectPath(Gdiplus::GraphicsPath& path, const IRECT& b, float cornerRadius) {
  // The radius is kept between 0 and half the shorter side; a zero or NaN radius falls back to a
  // plain rectangle.
  const float r = std::clamp(cornerRadius, 0.f, 0.5f * std::min(b.W(), b.H()));
  if (!(r > 0.f)) {
    path.AddRectangle(RectOf(b));
    return;
  }
  // Each corner arc sits in a square of side twice the radius, drawn clockwise from the top right
  // in degrees with y down.
  const float d = 2.f * r;
  path.AddArc(b.R - d, b.T, d, d, 270.f, 90.f);
  path.AddArc(b.R - d, b.B - d, d, d, 0.f, 90.f);
  path.AddArc(b.L, b.B - d, d, d, 90.f, 90.f);
  path.AddArc(b.L, b.T, d, d, 180.f, 90.f);
  path.CloseFigure();
}

// The system's PNG encoder, found by its MIME type.
bool FindPngEncoder(CLSID& encoder) {
  UINT count = 0;
  UINT bytes = 0;
  // The first call gives the codec count and the total bytes, which cover the codec records and
  // the strings they point to, so the storage is sized in bytes, not records.
  if (Gdiplus::GetImageEncodersSize(&count, &bytes) != Gdiplus::Ok || bytes == 0)
    return false;
  std::vector<unsigned char> storage(bytes);
  auto* codecs = reinterpret_cast<Gdiplus::ImageCodecInfo*>(storage.data());
  if (Gdiplus::GetImageEncoders(count, bytes, codecs) != Gdiplus::Ok)
    return false;
  for (UINT i = 0; i < count; ++i)
    if (codecs[i].MimeType && std::wstring(codecs[i].MimeType) == L"image/png") {
      encoder = codecs[i].Clsid;
      return true;
    }
  return false;
}

std::wstring WidePath(const char* utf8) {
  // With length -1 the source counts up to its terminator, and the result includes it: "a.png"
  // gives 6.
  const int length = MultiByteToWideChar(CP_UTF8, 0, utf8, -1, nullptr, 0);
  if (length <= 0)
    return {};
  std::wstring wide(static_cast<size_t>(length), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8, -1, wide.data(), length);
  // Drops the terminator the conversion wrote, leaving 5 characters for "a.png".
  wide.resize(static_cast<size_t>(length - 1));
  return wide;
}

} // namespace

IGraphicsGdiPlus::~IGraphicsGdiPlus() {
  // The window may still ask to be drawn while it closes; this object must still be whole then.
  CloseWindow();
}

bool IGraphicsGdiPlus::UpdateBackBuffer() {
  // Nothing is drawn until mSession reports ready.
  if (!IsOpen() || !mSession.Ready())
    return false;
  const int w = WindowWidth();
  const int h = WindowHeight();
  bool full = false;
  if (!mBackBuffer || static_cast<int>(mBackBuffer->GetWidth()) != w ||
      static_cast<int>(mBackBuffer->GetHeight()) != h) {
    // The old bitmap is freed as the new one replaces it; `full` asks TakeDirtyRegion for
    // everything.
    mBackBuffer = std::make_unique<Gdiplus::Bitmap>(w, h, PixelFormat32bppPARGB);
    full = true;
  }
  if (mBackBuffer->GetLastStatus() != Gdiplus::Ok) {
    // A failed bitmap is dropped so the next call tries to make one again.
    mBackBuffer.reset();
    return false;
  }
  PixelRect pixels;
  const IRECT region = TakeDirtyRegion(full, pixels);
  if (pixels.Empty())
    return true;

  const float scale = GetDrawScale() * static_cast<float>(GetScreenScale());
  Gdiplus::Graphics graphics(mBackBuffer.get());
  // The clip is in pixels, set before the scale transform.
  graphics.SetClip(
      Gdiplus::Rect(pixels.left, pixels.top, pixels.right - pixels.left, pixels.bottom - pixels.top));
  // Clear respects the clip, so only the dirty pixels become transparent before the controls draw.
  graphics.Clear(Gdiplus::Color(0, 0, 0, 0));
  graphics.SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias);
  // Half offset puts pixel centres between whole coordinates, so edges at whole coordinates fall
  // on pixel boundaries.
  graphics.SetPixelOffsetMode(Gdiplus::PixelOffsetModeHalf);
  graphics.SetInterpolationMode(Gdiplus::InterpolationModeHighQualityBicubic);
  graphics.ScaleTransform(scale, scale);
  // Points at a local Graphics, so it is nulled before that object is destroyed.
  mContext = &graphics;
  DrawControls(region);
  mContext = nullptr;
  return true;
}

void IGraphicsGdiPlus::DrawWindow(WindowDrawContext* context) {
  if (!context || !UpdateBackBuffer())
    return;
  Gdiplus::Graphics target(context);
  // SourceCopy writes the buffer's pixels as they are instead of blending them over the window's.
  target.SetCompositingMode(Gdiplus::CompositingModeSourceCopy);
  target.DrawImage(mBackBuffer.get(), 0, 0, static_cast<INT>(mBackBuffer->GetWidth()),
                   static_cast<INT>(mBackBuffer->GetHeight()));
}

bool IGraphicsGdiPlus::SaveHeadlessPng(const char* path) {
  CLSID encoder{};
  if (!path || !UpdateBackBuffer() || !FindPngEncoder(encoder))
    return false;
  // The picture of an editor is opaque: RGB, over black wherever the editor drew nothing.
  const auto w = static_cast<INT>(mBackBuffer->GetWidth());
  const auto h = static_cast<INT>(mBackBuffer->GetHeight());
  // A 24-bit bitmap has no alpha channel to save.
  Gdiplus::Bitmap opaque(w, h, PixelFormat24bppRGB);
  if (opaque.GetLastStatus() != Gdiplus::Ok)
    return false;
  {
    // The Graphics is destroyed at the end of this block, before Save reads the bitmap.
    Gdiplus::Graphics graphics(&opaque);
    graphics.Clear(Gdiplus::Color(255, 0, 0, 0));
    // The buffer is blended over opaque black, so undrawn pixels come out black.
    graphics.DrawImage(mBackBuffer.get(), 0, 0, w, h);
  }
  return opaque.Save(WidePath(path).c_str(), &encoder, nullptr) == Gdiplus::Ok;
}

void IGraphicsGdiPlus::DrawBitmap(const IBitmap& bitmap, const IRECT& dest, int frame) {
  const APIBitmap* image = bitmap.GetAPIBitmap();
  if (!mContext || !image)
    return;
  // Frames are numbered from 1 and clamped: frame 0 gives index 0, frame 5 of 3 gives index 2.
  const int index = std::clamp(frame, 1, bitmap.N()) - 1;
  const float frameX =
      bitmap.GetFramesAreHorizontal() ? static_cast<float>(index * bitmap.FrameWidth()) : 0.f;
  const float frameY =
      bitmap.GetFramesAreHorizontal() ? 0.f : static_cast<float>(index * bitmap.FrameHeight());
  const Gdiplus::GraphicsState state = mContext->Save();
  mContext->IntersectClip(RectOf(dest));
  // The strip is shifted so the chosen frame's corner lands on dest's corner; the clip set above
  // hides the other frames.
  mContext->TranslateTransform(dest.L - frameX, dest.T - frameY);
  const float pointsPerPixel = 1.f / static_cast<float>(image->Scale());
  mContext->ScaleTransform(pointsPerPixel, pointsPerPixel);
  // Enlarged, the image's edge pixels would blend with the transparent outside it.
  Gdiplus::ImageAttributes edges;
  // Mirroring at the edges makes the filter sample the image's own border pixels beyond its edge.
  edges.SetWrapMode(Gdiplus::WrapModeTileFlipXY);
  // The whole image is drawn at its pixel size in a space scaled down by its scale, so a scale 2
  // image covers half its pixels in points.
  mContext->DrawImage(image->Surface(), Gdiplus::Rect(0, 0, image->PixelWidth(), image->PixelHeight()), 0, 0,
                      image->PixelWidth(), image->PixelHeight(), Gdiplus::UnitPixel, &edges);
  mContext->Restore(state);
}

void IGraphicsGdiPlus::FillRect(const IColor& color, const IRECT& bounds) {
  if (!mContext)
    return;
  const Gdiplus::SolidBrush brush(ColorOf(color));
  mContext->FillRectangle(&brush, RectOf(bounds));
}

void IGraphicsGdiPlus::FillRoundRect(const IColor& color, const IRECT& bounds, float cornerRadius) {
  if (!mContext || bounds.Empty())
    return;
  Gdiplus::GraphicsPath path;
  RoundRectPath(path, bounds, cornerRadius);
  const Gdiplus::SolidBrush brush(ColorOf(color));
  mContext->FillPath(&brush, &path);
}

void IGraphicsGdiPlus::DrawRoundRect(const IColor& color, const IRECT& bounds, float cornerRadius,
                                     float thickness) {
  if (!mContext || bounds.Empty() || !(thickness > 0.f))
    return;
  Gdiplus::GraphicsPath path;
  RoundRectPath(path, bounds, cornerRadius);
  const Gdiplus::Pen pen(ColorOf(color), thickness);
  mContext->DrawPath(&pen, &path);
}

void IGraphicsGdiPlus::FillConvexPolygon(const IColor& color, const float* x, const float* y, int n) {
  if (!mContext || !x || !y || n < 3)
    return;
  std::vector<Gdiplus::PointF> points;
  // GDI+ takes the points as one array of PointF.
  for (int i = 0; i < n; ++i)
    points.emplace_back(x[i], y[i]);
  const Gdiplus::SolidBrush brush(ColorOf(color));
  mContext->FillPolygon(&brush, points.data(), n);
}

void IGraphicsGdiPlus::DrawLine(const IColor& color, float x1, float y1, float x2, float y2,
                                float thickness) {
  if (!mContext || !(thickness > 0.f))
    return;
  const Gdiplus::Pen pen(ColorOf(color), thickness);
  mContext->DrawLine(&pen, x1, y1, x2, y2);
}

void IGraphicsGdiPlus::DrawPlacedText(const PlacedText& text, const IColor& color, float angle, float centreX,
                                      float centreY) {
  if (!mContext)
    return;
  // The glyph mask in the text's colour, premultiplied by its coverage.
  const TextMask& mask = text.mask;
  Gdiplus::Bitmap glyphs(mask.width, mask.height, PixelFormat32bppPARGB);
  Gdiplus::BitmapData pixels{};
  const Gdiplus::Rect whole(0, 0, mask.width, mask.height);
  if (glyphs.LockBits(&whole, Gdiplus::ImageLockModeWrite, PixelFormat32bppPARGB, &pixels) != Gdiplus::Ok)
    return;
  for (int row = 0; row < mask.height; ++row) {
    auto* out = reinterpret_cast<std::uint32_t*>(static_cast<unsigned char*>(pixels.Scan0) +
                                                 static_cast<std::ptrdiff_t>(row) * pixels.Stride);
    for (int column = 0; column < mask.width; ++column) {
      const std::uint32_t coverage = mask.coverage[static_cast<size_t>(row) * mask.width + column];
      // The colour's alpha times the coverage, rounded: coverage 128 at alpha 255 gives 128.
      const std::uint32_t a = (coverage * Channel(color.A) + 127) / 255;
      // Each colour channel is multiplied by that alpha, as the PARGB format needs: red 200 at
      // alpha 128 gives 100.
      const auto premultiply = [a](BYTE channel) { return (std::uint32_t{channel} * a + 127) / 255; };
      // One 32-bit pixel holds alpha, red, green and blue from the high byte down.
      out[column] = a << 24 | premultiply(Channel(color.R)) << 16 | premultiply(Channel(color.G)) << 8 |
                    premultiply(Channel(color.B));
    }
  }
  glyphs.UnlockBits(&pixels);

  const Gdiplus::GraphicsState state = mContext->Save();
  if (angle != 0.f) {
    mContext->TranslateTransform(centreX, centreY);
    // GDI+ takes the angle in degrees, turned about the centre in points.
    mContext->RotateTransform(angle);
    mContext->TranslateTransform(-centreX, -centreY);
  }
  const auto pointsPerPixel = static_cast<float>(1.0 / text.pixelsPerPoint);
  // Scaled last, so the origin and the mask's size are in its own pixels.
  mContext->ScaleTransform(pointsPerPixel, pointsPerPixel);
  // Set after Save, so Restore brings back the earlier interpolation mode; each mask pixel is
  // drawn as is, not blended with its neighbours.
  mContext->SetInterpolationMode(Gdiplus::InterpolationModeNearestNeighbor);
  // The origin is truncated to whole mask pixels.
  mContext->DrawImage(&glyphs, static_cast<INT>(text.originX), static_cast<INT>(text.originY), mask.width,
                      mask.height);
  mContext->Restore(state);
}

IGraphics* MakeGraphics(IGEditorDelegate& dlg, int w, int h, int fps, float scale) {
  // The caller owns the returned editor.
  return new IGraphicsGdiPlus(dlg, w, h, fps, scale);
}

} // namespace iplug::igraphics
