#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdio>

namespace iplug::igraphics {

// A control bound to no parameter, and a control attached without a tag.
constexpr int kNoParameter = -1;
constexpr int kNoTag = -1;

// A colour: alpha, red, green and blue, each 0 to 255 (alpha 255 is opaque). Values outside that
// range are limited to it when drawn.
struct IColor {
  int32_t A = 255;
  int32_t R = 0;
  int32_t G = 0;
  int32_t B = 0;

  constexpr IColor() = default;
  constexpr IColor(int32_t a, int32_t r, int32_t g, int32_t b) : A(a), R(r), G(g), B(b) {}
  friend bool operator==(const IColor&, const IColor&) = default;
};

constexpr IColor COLOR_BLACK{255, 0, 0, 0};
constexpr IColor COLOR_WHITE{255, 255, 255, 255};
constexpr IColor COLOR_TRANSPARENT{0, 0, 0, 0};

// A rectangle in points: left, top, right, bottom.
struct IRECT {
  float L = 0.f;
  float T = 0.f;
  float R = 0.f;
  float B = 0.f;

  constexpr IRECT() = default;
  constexpr IRECT(float l, float t, float r, float b) : L(l), T(t), R(r), B(b) {}
  static constexpr IRECT MakeXYWH(float x, float y, float w, float h) { return {x, y, x + w, y + h}; }

  constexpr float W() const { return R - L; }
  constexpr float H() const { return B - T; }
  constexpr float MW() const { return 0.5f * (L + R); }
  constexpr float MH() const { return 0.5f * (T + B); }
  constexpr bool Empty() const { return !(R > L && B > T); }
  // Left and top edges inside, right and bottom outside.
  constexpr bool Contains(float x, float y) const { return x >= L && x < R && y >= T && y < B; }
  constexpr bool Intersects(const IRECT& o) const {
    return !Empty() && !o.Empty() && L < o.R && o.L < R && T < o.B && o.T < B;
  }
  // The smallest rectangle holding both; an empty rectangle adds nothing.
  constexpr IRECT Union(const IRECT& o) const {
    if (Empty())
      return o;
    if (o.Empty())
      return *this;
    return {std::min(L, o.L), std::min(T, o.T), std::max(R, o.R), std::max(B, o.B)};
  }
  constexpr IRECT GetPadded(float amount) const { return {L - amount, T - amount, R + amount, B + amount}; }
  // A w x h rectangle with the same centre.
  constexpr IRECT GetCentredInside(float w, float h) const {
    return {MW() - 0.5f * w, MH() - 0.5f * h, MW() + 0.5f * w, MH() + 0.5f * h};
  }
  friend bool operator==(const IRECT&, const IRECT&) = default;
};

enum class EAlign : int32_t { Near = 0, Center = 1, Far = 2 };
enum class EVAlign : int32_t { Top = 0, Middle = 1, Bottom = 2 };
enum class EDirection : int32_t { Vertical = 0, Horizontal = 1 };
// What dragging the corner resizer changes: only the draw scale is offered.
enum class EUIResizerMode : int32_t { Scale = 0 };

// A text style: font identifier (at most 63 characters), size in points, text colour, the two
// colours of a text entry in that style, angle in degrees and the alignments.
struct IText {
  static constexpr int kMaxFontIdLength = 64;

  char mFont[kMaxFontIdLength] = {};
  float mSize = 14.f;
  IColor mFGColor = COLOR_BLACK;
  IColor mTextEntryBGColor = COLOR_WHITE;
  IColor mTextEntryFGColor = COLOR_BLACK;
  float mAngle = 0.f;
  EAlign mAlign = EAlign::Center;
  EVAlign mVAlign = EVAlign::Middle;

  IText() = default;
  // A longer font identifier is cut to 63 characters.
  explicit IText(const char* font, float size = 14.f, IColor fg = COLOR_BLACK, IColor entryBG = COLOR_WHITE,
                 IColor entryFG = COLOR_BLACK, float angle = 0.f, EAlign align = EAlign::Center,
                 EVAlign valign = EVAlign::Middle)
      : mSize(size), mFGColor(fg), mTextEntryBGColor(entryBG), mTextEntryFGColor(entryFG), mAngle(angle),
        mAlign(align), mVAlign(valign) {
    std::snprintf(mFont, sizeof mFont, "%s", font ? font : "");
  }
};

} // namespace iplug::igraphics
