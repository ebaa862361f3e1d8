#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace orvel::compare {

// An 8-bit RGBA picture, rows top to bottom.
struct RgbaImage {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> pixels; // width * height * 4
};

// Decodes a PNG file with stb_image; nothing when it cannot be read or decoded.
std::optional<RgbaImage> ReadPng(const std::string& path);

} // namespace orvel::compare
