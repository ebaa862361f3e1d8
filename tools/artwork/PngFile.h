#pragma once

#include "tools/artwork/Quantiser.h"
#include "tools/artwork/RgbaImage.h"

#include <cstdint>
#include <filesystem>
#include <vector>

namespace orvel::artwork {

// 8-bit palette PNG (colour type 3), with a tRNS chunk when any entry is translucent.
std::vector<std::uint8_t> encodePalettePng(const IndexedImage& image);

// 8-bit RGBA PNG (colour type 6) with straight alpha.
std::vector<std::uint8_t> encodeRgbaPng(const RgbaImage& image);

// Throws std::runtime_error naming the path when the file cannot be written whole; the path then
// holds what it held before.
void writeFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes);

} // namespace orvel::artwork
