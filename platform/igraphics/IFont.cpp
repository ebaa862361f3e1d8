/*
 * Measures and rasterises text with stb_truetype. UTF-8 is decoded to code points, and each code
 * point's advance, with kerning to the next, is scaled to the font size. Rasterise lays glyphs
 * along a pen using those same advances, into an 8-bit coverage mask whose baseline row is
 * mask.ascent. IFont owns the font bytes that stbtt_fontinfo points into, so they live as long as
 * the font.
 */
#include "platform/igraphics/IFont.h"

#include <algorithm>
#include <cmath>

namespace iplug::igraphics {

std::vector<int> DecodeUtf8(const std::string& utf8) {
  std::vector<int> codepoints;
  const auto* s = reinterpret_cast<const unsigned char*>(utf8.data());
  const std::size_t n = utf8.size();
  for (std::size_t i = 0; i < n;) {
    const unsigned char lead = s[i];
    // The lead byte gives the length: 0xxxxxxx is 1, 110xxxxx is 2, 1110xxxx is 3 and 11110xxx is
    // 4; any other lead is malformed.
    const int length = lead < 0x80           ? 1
                       : (lead >> 5) == 0x6  ? 2
                       : (lead >> 4) == 0xE  ? 3
                       : (lead >> 3) == 0x1E ? 4
                                             : 0;
    bool wellFormed = length > 0 && i + static_cast<std::size_t>(length) <= n;
    for (int k = 1; wellFormed && k < length; ++k)
      wellFormed = (s[i + static_cast<std::size_t>(k)] & 0xC0) == 0x80;
    // A bad lead, a sequence cut off by the end, or a wrong continuation byte yields the lead byte
    // itself as a code point, and decoding resumes at the next byte.
    if (!wellFormed) {
      codepoints.push_back(lead);
      ++i;
      continue;
    }
    // For "é", C3 A9: C3 & (0x7F >> 2) = 0x03, then (0x03 << 6) | 0x29 = 0xE9.
    int codepoint = length == 1 ? lead : lead & (0x7F >> length);
    for (int k = 1; k < length; ++k)
      codepoint = (codepoint << 6) | (s[i + static_cast<std::size_t>(k)] & 0x3F);
    codepoints.push_back(codepoint);
    i += static_cast<std::size_t>(length);
  }
  return codepoints;
}

std::shared_ptr<const IFont> IFont::Load(std::vector<unsigned char> bytes) {
  // Inputs shorter than 12 bytes give null without reaching stb_truetype.
  if (bytes.size() < 12)
    return nullptr;
  // The bytes are moved into the font before InitFont, so the pointer it keeps into them stays
  // valid for the font's lifetime.
  std::shared_ptr<IFont> font(new IFont(std::move(bytes)));
  const int offset = stbtt_GetFontOffsetForIndex(font->mBytes.data(), 0);
  if (offset < 0 || !stbtt_InitFont(&font->mInfo, font->mBytes.data(), offset))
    return nullptr;
  return font;
}

IFont::IFont(std::vector<unsigned char> bytes) : mBytes(std::move(bytes)) {}

float IFont::Ascent(float size) const {
  int ascent = 0, descent = 0, lineGap = 0;
  stbtt_GetFontVMetrics(&mInfo, &ascent, &descent, &lineGap);
  return static_cast<float>(ascent) * ScaleFor(size);
}

float IFont::Descent(float size) const {
  int ascent = 0, descent = 0, lineGap = 0;
  stbtt_GetFontVMetrics(&mInfo, &ascent, &descent, &lineGap);
  // stb_truetype reports the descent as negative; negated, it becomes a distance below the
  // baseline.
  return -static_cast<float>(descent) * ScaleFor(size);
}

std::vector<float> IFont::Advances(const std::string& utf8, float size) const {
  const std::vector<int> codepoints = DecodeUtf8(utf8);
  const float scale = ScaleFor(size);
  std::vector<float> advances;
  advances.reserve(codepoints.size());
  for (std::size_t i = 0; i < codepoints.size(); ++i) {
    int advance = 0, bearing = 0;
    stbtt_GetCodepointHMetrics(&mInfo, codepoints[i], &advance, &bearing);
    if (i + 1 < codepoints.size())
      advance += stbtt_GetCodepointKernAdvance(&mInfo, codepoints[i], codepoints[i + 1]);
    advances.push_back(static_cast<float>(advance) * scale);
  }
  return advances;
}

float IFont::MeasureWidth(const std::string& utf8, float size) const {
  float width = 0.f;
  for (const float advance : Advances(utf8, size))
    width += advance;
  return width;
}

TextMask IFont::Rasterise(const std::string& utf8, float pixelSize) const {
  TextMask mask;
  // A non-positive or NaN size gives an empty mask.
  if (!(pixelSize > 0.f))
    return mask;
  const std::vector<int> codepoints = DecodeUtf8(utf8);
  const std::vector<float> advances = Advances(utf8, pixelSize);
  const float scale = ScaleFor(pixelSize);
  // A pixel of margin on each side holds the antialiased edges.
  mask.ascent = static_cast<int>(std::ceil(Ascent(pixelSize))) + 1;
  mask.height = mask.ascent + static_cast<int>(std::ceil(Descent(pixelSize))) + 1;
  // Starting at 2 leaves room for both one-pixel margins; the pen starts at 1 for the left one.
  float width = 2.f;
  for (const float advance : advances)
    width += advance;
  mask.width = static_cast<int>(std::ceil(width)) + 1;
  mask.coverage.assign(static_cast<std::size_t>(mask.width) * static_cast<std::size_t>(mask.height), 0);

  float penX = 1.f;
  std::vector<unsigned char> glyph;
  for (std::size_t i = 0; i < codepoints.size(); ++i) {
    // Only the fraction is rendered as a subpixel shift, and the whole part goes into left: at
    // penX 3.4 the shift is 0.4 and the glyph starts at column 3 + x0.
    const float shiftX = penX - std::floor(penX);
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    stbtt_GetCodepointBitmapBoxSubpixel(&mInfo, codepoints[i], scale, scale, shiftX, 0.f, &x0, &y0, &x1, &y1);
    const int w = x1 - x0;
    const int h = y1 - y0;
    if (w > 0 && h > 0) {
      glyph.assign(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), 0);
      stbtt_MakeCodepointBitmapSubpixel(&mInfo, glyph.data(), w, h, w, scale, scale, shiftX, 0.f,
                                        codepoints[i]);
      const int left = static_cast<int>(std::floor(penX)) + x0;
      // y0 is negative above the baseline, so the glyph's top lands above row mask.ascent.
      const int top = mask.ascent + y0;
      // Neighbouring glyphs may overlap: keep the stronger coverage.
      for (int y = 0; y < h; ++y) {
        const int row = top + y;
        // Glyph pixels falling outside the mask are skipped, not wrapped.
        if (row < 0 || row >= mask.height)
          continue;
        for (int x = 0; x < w; ++x) {
          const int column = left + x;
          if (column < 0 || column >= mask.width)
            continue;
          unsigned char& target =
              mask.coverage[static_cast<std::size_t>(row) * static_cast<std::size_t>(mask.width) +
                            static_cast<std::size_t>(column)];
          target = std::max(
              target,
              glyph[static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)]);
        }
      }
    }
    // Glyphs with an empty box, such as a space, still move the pen by their advance.
    penX += advances[i];
  }
  return mask;
}

} // namespace iplug::igraphics
