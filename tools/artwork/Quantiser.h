#pragma once

#include "tools/artwork/RgbaImage.h"

#include <cstdint>
#include <vector>

namespace orvel::artwork {

// A palette image as a PNG of colour type 3 stores it.
struct IndexedImage {
  int width = 0;
  int height = 0;
  std::vector<Rgba> palette; // straight alpha; every entry below full alpha comes before the opaque ones
  std::vector<std::uint8_t> indices;
};

// Fits at most `maxColours` (2 to 256) colours to the image: median cut over its distinct colours, then a
// few rounds of k-means, all in premultiplied space so that what is fitted is what a composite shows.
// An image with no more distinct colours than that is kept exactly. Deterministic.
IndexedImage quantise(const RgbaImage& image, int maxColours = 256);

// The premultiplied image that decoding the palette image gives back.
RgbaImage expand(const IndexedImage& image);

} // namespace orvel::artwork
