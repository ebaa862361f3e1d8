/*
 * Builds PNG files as byte vectors: an eight-byte signature, then chunks that each hold a
 * big-endian length, a four-letter type, the data, and a CRC-32 of the type and data. Palette
 * images are stored with every row unfiltered. RGBA images pass each pixel through straightened,
 * and then each row takes its cheapest filter. zlib deflates the image data at its best level.
 * writeFile puts the finished bytes on disk by writing a side file and renaming it over the
 * target.
 */
#include "tools/artwork/PngFile.h"

#include <unistd.h>
#include <zlib.h>

#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <string>
#include <system_error>

namespace orvel::artwork {
namespace {

constexpr std::uint8_t kColourTypePalette = 3;
constexpr std::uint8_t kColourTypeRgba = 6;

void putBigEndian(std::vector<std::uint8_t>& out, std::uint32_t v) {
  // The most significant byte goes first: 13 is written as 00 00 00 0D.
  for (int shift = 24; shift >= 0; shift -= 8) {
    out.push_back(static_cast<std::uint8_t>(v >> shift));
  }
}

void putChunk(std::vector<std::uint8_t>& out, const char (&type)[5], const std::vector<std::uint8_t>& data) {
  putBigEndian(out, static_cast<std::uint32_t>(data.size()));
  // The CRC covers the type and the data but not the length, so it starts after the length bytes.
  const std::size_t start = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data.begin(), data.end());
  const uLong crc = crc32(0L, out.data() + start, static_cast<uInt>(out.size() - start));
  putBigEndian(out, static_cast<std::uint32_t>(crc));
}

std::vector<std::uint8_t> header(int width, int height, std::uint8_t colourType) {
  std::vector<std::uint8_t> ihdr;
  putBigEndian(ihdr, static_cast<std::uint32_t>(width));
  putBigEndian(ihdr, static_cast<std::uint32_t>(height));
  ihdr.insert(ihdr.end(), {8, colourType, 0, 0, 0}); // depth, type, deflate, adaptive filters, no interlace
  return ihdr;
}

std::vector<std::uint8_t> deflated(const std::vector<std::uint8_t>& raw) {
  // compressBound is deflate's worst case, so a single compress2 call always has room. compress2
  // sets `size` to the number of bytes used, and the resize keeps only those.
  uLongf size = compressBound(static_cast<uLong>(raw.size()));
  std::vector<std::uint8_t> out(size);
  if (compress2(out.data(), &size, raw.data(), static_cast<uLong>(raw.size()), Z_BEST_COMPRESSION) != Z_OK) {
    throw std::runtime_error("deflate failed");
  }
  out.resize(size);
  return out;
}

int paeth(int a, int b, int c) {
  const int p = a + b - c;
  const int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
  // Picks whichever of left, above and upper left lies nearest to a + b - c, with ties going to
  // left and then to above. For 10, 20 and 15 the estimate is 15, so upper left wins.
  return (pa <= pb && pa <= pc) ? a : (pb <= pc ? b : c);
}

// Each row gets the filter whose output has the smallest sum of magnitudes (the usual heuristic).
std::vector<std::uint8_t> filteredRows(const std::vector<std::uint8_t>& pixels, std::size_t rowBytes,
                                       std::size_t bytesPerPixel) {
  const std::size_t rows = pixels.size() / rowBytes;
  std::vector<std::uint8_t> out;
  out.reserve(rows * (rowBytes + 1));
  std::vector<std::uint8_t> candidate(rowBytes), best(rowBytes);
  // Zeros stand in for the row above the first row. Bytes of the first pixel have no left or
  // upper-left neighbour, so those read as 0.
  const std::vector<std::uint8_t> zeros(rowBytes, 0);
  for (std::size_t y = 0; y < rows; ++y) {
    const std::uint8_t* row = pixels.data() + y * rowBytes;
    const std::uint8_t* above = y > 0 ? row - rowBytes : zeros.data();
    long bestScore = -1;
    std::uint8_t bestFilter = 0;
    for (std::uint8_t filter = 0; filter < 5; ++filter) {
      long score = 0;
      for (std::size_t i = 0; i < rowBytes; ++i) {
        const int a = i >= bytesPerPixel ? row[i - bytesPerPixel] : 0;
        const int b = above[i];
        const int c = i >= bytesPerPixel ? above[i - bytesPerPixel] : 0;
        // Filters 0 to 4 are PNG's None, Sub, Up, Average and Paeth.
        const int predictor = filter == 0   ? 0
                              : filter == 1 ? a
                              : filter == 2 ? b
                              : filter == 3 ? (a + b) / 2
                                            : paeth(a, b, c);
        candidate[i] = static_cast<std::uint8_t>(row[i] - predictor);
        // Each byte is scored as a signed value, so 0xFF counts as 1, not 255, and small negative
        // residues score as cheaply as small positive ones.
        score += std::abs(static_cast<int>(static_cast<std::int8_t>(candidate[i])));
      }
      // The strict comparison keeps the lowest-numbered filter on a tie.
      if (bestScore < 0 || score < bestScore) {
        bestScore = score;
        bestFilter = filter;
        // The swap keeps the winner in `best`. The old buffer becomes the next candidate, and
        // every byte of it is rewritten.
        best.swap(candidate);
      }
    }
    out.push_back(bestFilter);
    out.insert(out.end(), best.begin(), best.end());
  }
  return out;
}

std::vector<std::uint8_t> signature() {
  return {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
}

} // namespace

std::vector<std::uint8_t> encodePalettePng(const IndexedImage& image) {
  std::vector<std::uint8_t> png = signature();
  putChunk(png, "IHDR", header(image.width, image.height, kColourTypePalette));
  std::vector<std::uint8_t> plte, trns;
  for (const Rgba& entry : image.palette) {
    plte.insert(plte.end(), {entry.r, entry.g, entry.b});
    // tRNS gives alphas by palette position from index 0, so listing only translucent entries
    // relies on them leading the palette, which storedPalette's sort by alpha provides.
    if (entry.a < 255) {
      trns.push_back(entry.a);
    }
  }
  putChunk(png, "PLTE", plte);
  if (!trns.empty()) {
    putChunk(png, "tRNS", trns);
  }
  // Palette indices do not predict one another: every row is stored unfiltered.
  std::vector<std::uint8_t> raw;
  raw.reserve(image.indices.size() + static_cast<std::size_t>(image.height));
  for (int y = 0; y < image.height; ++y) {
    raw.push_back(0);
    const auto row = image.indices.begin() + static_cast<std::ptrdiff_t>(y) * image.width;
    raw.insert(raw.end(), row, row + image.width);
  }
  putChunk(png, "IDAT", deflated(raw));
  putChunk(png, "IEND", {});
  return png;
}

std::vector<std::uint8_t> encodeRgbaPng(const RgbaImage& image) {
  std::vector<std::uint8_t> png = signature();
  putChunk(png, "IHDR", header(image.width, image.height, kColourTypeRgba));
  std::vector<std::uint8_t> pixels;
  pixels.reserve(image.pixels.size() * 4);
  for (const Rgba& p : image.pixels) {
    const Rgba s = straightened(p);
    pixels.insert(pixels.end(), {s.r, s.g, s.b, s.a});
  }
  putChunk(png, "IDAT", deflated(filteredRows(pixels, static_cast<std::size_t>(image.width) * 4, 4)));
  putChunk(png, "IEND", {});
  return png;
}

void writeFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
  // Written beside the target and renamed over it: a failed write leaves no half-written file and
  // keeps the one it was to replace.
  const std::filesystem::path partial = path.string() + ".partial-" + std::to_string(::getpid());
  std::ofstream file(partial, std::ios::binary | std::ios::trunc);
  file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // Closing flushes the stream, so the state checked next covers both the write and the flush.
  file.close();
  std::error_code error;
  if (file) {
    std::filesystem::rename(partial, path, error);
  }
  if (!file || error) {
    // The same error_code is passed so that a failed removal does not throw and hide the message
    // below.
    std::filesystem::remove(partial, error);
    throw std::runtime_error("cannot write " + path.string());
  }
}

} // namespace orvel::artwork
