#include "tools/layout-compare/PngPicture.h"

#include <memory>

// Kept to this file, so that a program that also links the editor toolkit's decoder has one of each.
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb/stb_image.h>

namespace orvel::compare {

std::optional<RgbaImage> ReadPng(const std::string& path) {
  int width = 0;
  int height = 0;
  int channels = 0;
  const std::unique_ptr<stbi_uc, void (*)(void*)> data(stbi_load(path.c_str(), &width, &height, &channels, 4),
                                                       &stbi_image_free);
  if (!data || width <= 0 || height <= 0)
    return std::nullopt;
  RgbaImage image{width, height, {}};
  image.pixels.assign(data.get(), data.get() + static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
  return image;
}

} // namespace orvel::compare
