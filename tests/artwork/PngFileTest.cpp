// The artwork program's own PNG writer on fixed pixels. Every byte outside the compressed rows is
// ours and is checked exactly; the compressed rows, whose bytes are zlib's choice, by decoding them.
#include <stb_image.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/artwork/ArtworkFiles.h"
#include "tools/artwork/PngFile.h"

namespace orvel::artwork {
namespace {

using Bytes = std::vector<std::uint8_t>;

const Bytes kSignature = {0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A};
const Bytes kEnd = {0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4E, 0x44, 0xAE, 0x42, 0x60, 0x82};

Bytes operator+(Bytes a, const Bytes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

Bytes slice(const Bytes& bytes, std::size_t from, std::size_t count) {
  return from + count <= bytes.size() ? Bytes(bytes.begin() + static_cast<std::ptrdiff_t>(from),
                                              bytes.begin() + static_cast<std::ptrdiff_t>(from + count))
                                      : Bytes{};
}

struct Decoded {
  int width = 0, height = 0;
  std::vector<Rgba> pixels; // straight alpha, as stored
};

Decoded decode(const Bytes& png) {
  Decoded d;
  int channels = 0;
  const std::unique_ptr<stbi_uc, decltype(&stbi_image_free)> rgba(
      stbi_load_from_memory(png.data(), static_cast<int>(png.size()), &d.width, &d.height, &channels, 4),
      stbi_image_free);
  if (rgba) {
    for (int i = 0; i < d.width * d.height; ++i) {
      const stbi_uc* p = rgba.get() + 4 * i;
      d.pixels.push_back({p[0], p[1], p[2], p[3]});
    }
  }
  return d;
}

TEST(PngFile, PaletteImageHasOurChunksAndDecodesToItsEntries) {
  IndexedImage image;
  image.width = 3;
  image.height = 2;
  image.palette = {{255, 0, 0, 128}, {0, 255, 0, 255}, {0, 0, 255, 255}};
  image.indices = {0, 1, 2, 2, 1, 0};
  const Bytes png = encodePalettePng(image);

  const Bytes header = {0x00, 0x00, 0x00, 0x0D, 0x49, 0x48, 0x44, 0x52, 0x00, 0x00, 0x00, 0x03, 0x00,
                        0x00, 0x00, 0x02, 0x08, 0x03, 0x00, 0x00, 0x00, 0xAA, 0xAA, 0x96, 0x28};
  const Bytes palette = {0x00, 0x00, 0x00, 0x09, 0x50, 0x4C, 0x54, 0x45, 0xFF, 0x00, 0x00,
                         0x00, 0xFF, 0x00, 0x00, 0x00, 0xFF, 0x2D, 0x4A, 0xCD, 0x8A};
  // Only the translucent entry, which comes first.
  const Bytes transparency = {0x00, 0x00, 0x00, 0x01, 0x74, 0x52, 0x4E, 0x53, 0x80, 0xAD, 0x5E, 0x5B, 0x46};
  const Bytes head = kSignature + header + palette + transparency;
  EXPECT_EQ(slice(png, 0, head.size()), head);
  EXPECT_EQ(slice(png, head.size() + 4, 4), (Bytes{'I', 'D', 'A', 'T'}));
  ASSERT_GE(png.size(), kEnd.size());
  EXPECT_EQ(slice(png, png.size() - kEnd.size(), kEnd.size()), kEnd);

  const Decoded d = decode(png);
  ASSERT_EQ(d.width, 3);
  ASSERT_EQ(d.height, 2);
  std::vector<Rgba> expected;
  for (const std::uint8_t index : image.indices)
    expected.push_back(image.palette[index]);
  EXPECT_EQ(d.pixels, expected);
}

TEST(PngFile, OpaquePaletteImageHasNoTransparencyChunk) {
  IndexedImage image;
  image.width = 2;
  image.height = 1;
  image.palette = {{10, 20, 30, 255}, {40, 50, 60, 255}};
  image.indices = {1, 0};
  const Bytes png = encodePalettePng(image);
  // The image data follows the palette at once.
  EXPECT_EQ(slice(png, 8 + 25 + 4, 4), (Bytes{'P', 'L', 'T', 'E'}));
  EXPECT_EQ(slice(png, 8 + 25 + 18 + 4, 4), (Bytes{'I', 'D', 'A', 'T'}));
  EXPECT_EQ(decode(png).pixels, (std::vector<Rgba>{{40, 50, 60, 255}, {10, 20, 30, 255}}));
}

// Rows that each of the row filters suits (a ramp, a repeat, noise, a diagonal), with clear and
// translucent pixels: the decoder must get back every stored pixel.
TEST(PngFile, RgbaImageDecodesToItsStraightPixels) {
  RgbaImage image(16, 8);
  std::uint32_t state = 7;
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      state = state * 1664525u + 1013904223u;
      const auto noise = static_cast<std::uint8_t>(state >> 24);
      const auto ramp = static_cast<std::uint8_t>(16 * x);
      Rgba straight;
      switch (y) {
      case 0:
      case 1:
        straight = {ramp, ramp, ramp, 255};
        break;
      case 2:
        straight = {noise, static_cast<std::uint8_t>(255 - noise), ramp, noise};
        break;
      case 3:
        straight = {0, 0, 0, 0};
        break;
      default:
        straight = {static_cast<std::uint8_t>(8 * (x + y)), noise, 200,
                    static_cast<std::uint8_t>(100 + 9 * x)};
      }
      image.at(x, y) = premultiplied(straight);
    }
  }
  const Bytes png = encodeRgbaPng(image);
  const Bytes header = {0x00, 0x00, 0x00, 0x0D, 0x49, 0x48, 0x44, 0x52, 0x00, 0x00, 0x00, 0x10, 0x00,
                        0x00, 0x00, 0x08, 0x08, 0x06, 0x00, 0x00, 0x00, 0xF0, 0x76, 0x7F, 0x97};
  EXPECT_EQ(slice(png, 0, 8 + header.size()), kSignature + header);
  ASSERT_GE(png.size(), kEnd.size());
  EXPECT_EQ(slice(png, png.size() - kEnd.size(), kEnd.size()), kEnd);

  const Decoded d = decode(png);
  ASSERT_EQ(d.width, 16);
  ASSERT_EQ(d.height, 8);
  std::vector<Rgba> expected;
  for (const Rgba& p : image.pixels)
    expected.push_back(straightened(p));
  EXPECT_EQ(d.pixels, expected);
}

class WrittenFile : public testing::FolderTest {
protected:
  std::vector<std::string> names() const {
    std::vector<std::string> found;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
      found.push_back(entry.path().filename().string());
    return found;
  }
};

TEST_F(WrittenFile, ReplacesAnOlderFileWhole) {
  writeFile(folder / "a.png", Bytes(1000, 1));
  writeFile(folder / "a.png", Bytes{2, 3});
  EXPECT_EQ(testing::readBytes(folder / "a.png"), (Bytes{2, 3}));
  EXPECT_EQ(names(), std::vector<std::string>{"a.png"});
}

TEST_F(WrittenFile, ThatCannotBeWrittenLeavesWhatWasThere) {
  std::filesystem::create_directories(folder / "taken" / "inside");
  EXPECT_THROW(writeFile(folder / "taken", Bytes{1}), std::runtime_error) << "a folder stands there";
  EXPECT_TRUE(std::filesystem::exists(folder / "taken" / "inside"));
  EXPECT_THROW(writeFile(folder / "missing" / "a.png", Bytes{1}), std::runtime_error);
  EXPECT_EQ(names(), std::vector<std::string>{"taken"});
}

} // namespace
} // namespace orvel::artwork
