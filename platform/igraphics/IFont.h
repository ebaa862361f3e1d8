#pragma once

#include <memory>
#include <string>
#include <vector>

#include <stb/stb_truetype.h>

namespace iplug::igraphics {

// Coverage of a run of text at one pixel size: one byte per pixel, rows of `width` bytes; the
// baseline lies `ascent` pixels below the top row.
struct TextMask {
  int width = 0;
  int height = 0;
  int ascent = 0;
  std::vector<unsigned char> coverage;
};

// A TrueType font, measured and rasterised with stb_truetype. Sizes are em sizes in any unit:
// measuring in points gives points, rasterising in pixels gives pixels.
class IFont {
public:
  // Null when the bytes hold no TrueType font that stb_truetype can read.
  static std::shared_ptr<const IFont> Load(std::vector<unsigned char> bytes);

  // Line extent above and below the baseline (both positive).
  float Ascent(float size) const;
  float Descent(float size) const;
  // Advance width of UTF-8 text, kerning included.
  float MeasureWidth(const std::string& utf8, float size) const;
  // Widths of each character's advance, in the order of the text's code points.
  std::vector<float> Advances(const std::string& utf8, float size) const;
  TextMask Rasterise(const std::string& utf8, float pixelSize) const;

private:
  explicit IFont(std::vector<unsigned char> bytes);
  float ScaleFor(float size) const { return stbtt_ScaleForMappingEmToPixels(&mInfo, size); }

  std::vector<unsigned char> mBytes;
  stbtt_fontinfo mInfo{};
};

// The code points of UTF-8 text; a malformed byte stands for itself.
std::vector<int> DecodeUtf8(const std::string& utf8);

} // namespace iplug::igraphics
