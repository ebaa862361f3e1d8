/*
 * Reduces an RGBA image to at most maxColours palette entries and back. quantise first counts the
 * distinct colours. If they fit, each becomes an entry as it is. Otherwise median cut splits the
 * count-weighted colour list into boxes, and their means seed four rounds of nearest-entry
 * refinement. The fitted means are rounded to stored entries, each distinct colour is mapped once
 * to the nearest entry as that entry decodes, and each pixel then finds its index by binary search
 * over sorted keys.
 */
#include "tools/artwork/Quantiser.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <numeric>
#include <stdexcept>
#include <tuple>

namespace orvel::artwork {
namespace {

using Vec4 = std::array<double, 4>;

struct Colour {
  Rgba value;
  std::uint32_t count;
};

std::uint32_t keyOf(Rgba c) {
  // Red lands in the top byte, so sorting keys orders colours by red, then green, blue and alpha.
  return (std::uint32_t{c.r} << 24) | (std::uint32_t{c.g} << 16) | (std::uint32_t{c.b} << 8) | c.a;
}

int channel(Rgba c, int i) {
  switch (i) {
  case 0:
    return c.r;
  case 1:
    return c.g;
  case 2:
    return c.b;
  default:
    return c.a;
  }
}

std::vector<Colour> distinctColours(const RgbaImage& image) {
  std::vector<std::uint32_t> keys(image.pixels.size());
  std::transform(image.pixels.begin(), image.pixels.end(), keys.begin(), keyOf);
  std::sort(keys.begin(), keys.end());
  std::vector<Colour> colours;
  // After sorting, equal colours form one run, and the run's length is that colour's pixel count.
  for (std::size_t i = 0; i < keys.size();) {
    std::size_t j = i;
    while (j < keys.size() && keys[j] == keys[i]) {
      ++j;
    }
    const std::uint32_t k = keys[i];
    colours.push_back({Rgba{static_cast<std::uint8_t>(k >> 24), static_cast<std::uint8_t>(k >> 16),
                            static_cast<std::uint8_t>(k >> 8), static_cast<std::uint8_t>(k)},
                       static_cast<std::uint32_t>(j - i)});
    i = j;
  }
  return colours;
}

// A box of median cut: a run of the colour list, with the spread that decides which box splits next.
struct Box {
  std::size_t begin, end;
  double error; // count-weighted squared distance from the box mean
  int widestChannel;
};

Box makeBox(const std::vector<Colour>& colours, std::size_t begin, std::size_t end) {
  Vec4 sum{}, sumSq{};
  double n = 0.0;
  for (std::size_t i = begin; i < end; ++i) {
    const double w = colours[i].count;
    n += w;
    for (int c = 0; c < 4; ++c) {
      const double v = channel(colours[i].value, c);
      sum[c] += w * v;
      sumSq[c] += w * v * v;
    }
  }
  Box box{begin, end, 0.0, 0};
  double widest = -1.0;
  for (int c = 0; c < 4; ++c) {
    // sumSq - sum^2 / n is the weighted squared distance from the mean. Two colours with red 0 and
    // 10, one pixel each, give 100 - 50 = 50, which is 25 + 25.
    const double spread = sumSq[c] - sum[c] * sum[c] / n;
    box.error += spread;
    if (spread > widest) {
      widest = spread;
      box.widestChannel = c;
    }
  }
  return box;
}

std::vector<Vec4> medianCut(std::vector<Colour>& colours, int maxColours) {
  std::vector<Box> boxes{makeBox(colours, 0, colours.size())};
  while (static_cast<int>(boxes.size()) < maxColours) {
    auto splittable = [](const Box& b) { return b.end - b.begin > 1; };
    // Single-colour boxes score -1, so the box chosen is the splittable one with the most error.
    auto it = std::max_element(boxes.begin(), boxes.end(), [&](const Box& a, const Box& b) {
      return (splittable(a) ? a.error : -1.0) < (splittable(b) ? b.error : -1.0);
    });
    // The loop ends early, with fewer boxes than maxColours, when the worst box that can split has
    // no spread.
    if (!splittable(*it) || it->error <= 0.0) {
      break;
    }
    const Box box = *it;
    const int c = box.widestChannel;
    // Breaking ties by key keeps the result deterministic. The sort reorders `colours` in place.
    std::sort(colours.begin() + static_cast<std::ptrdiff_t>(box.begin),
              colours.begin() + static_cast<std::ptrdiff_t>(box.end), [c](const Colour& a, const Colour& b) {
                const int ca = channel(a.value, c), cb = channel(b.value, c);
                return ca != cb ? ca < cb : keyOf(a.value) < keyOf(b.value);
              });
    std::uint64_t total = 0;
    for (std::size_t i = box.begin; i < box.end; ++i) {
      total += colours[i].count;
    }
    std::uint64_t running = 0;
    std::size_t split = box.begin + 1;
    for (std::size_t i = box.begin; i + 1 < box.end; ++i) {
      running += colours[i].count;
      split = i + 1;
      // The split falls after the colour at which the running count reaches half the total, and
      // both halves always keep at least one colour. With counts 1, 1, 5, 1 the running counts are
      // 1, 2 and 7 against a total of 8, so the first box holds three colours.
      if (2 * running >= total) {
        break;
      }
    }
    *it = makeBox(colours, box.begin, split);
    boxes.push_back(makeBox(colours, split, box.end));
  }
  std::vector<Vec4> means;
  for (const Box& box : boxes) {
    Vec4 sum{};
    double n = 0.0;
    for (std::size_t i = box.begin; i < box.end; ++i) {
      n += colours[i].count;
      for (int c = 0; c < 4; ++c) {
        sum[c] += double(colours[i].count) * channel(colours[i].value, c);
      }
    }
    for (double& v : sum) {
      v /= n;
    }
    means.push_back(sum);
  }
  return means;
}

// Nearest palette entry by squared distance. Entries are sorted by their channel sum, and the search
// walks outward from the query's sum: (difference of sums)^2 / 4 never exceeds the squared distance.
class NearestEntry {
public:
  // The palette is held by reference, so it must outlive the searcher and stay unchanged while the
  // searcher is used.
  explicit NearestEntry(const std::vector<Vec4>& palette) : palette_(palette), order_(palette.size()) {
    std::iota(order_.begin(), order_.end(), 0);
    sums_.resize(palette.size());
    for (std::size_t i = 0; i < palette.size(); ++i) {
      sums_[i] = palette[i][0] + palette[i][1] + palette[i][2] + palette[i][3];
    }
    std::sort(order_.begin(), order_.end(), [this](std::size_t a, std::size_t b) {
      return sums_[a] != sums_[b] ? sums_[a] < sums_[b] : a < b;
    });
    sortedSums_.resize(order_.size());
    for (std::size_t i = 0; i < order_.size(); ++i) {
      sortedSums_[i] = sums_[order_[i]];
    }
  }

  std::size_t operator()(Rgba c) const {
    const Vec4 q{double(c.r), double(c.g), double(c.b), double(c.a)};
    const double sum = q[0] + q[1] + q[2] + q[3];
    const auto start = static_cast<std::ptrdiff_t>(
        std::lower_bound(sortedSums_.begin(), sortedSums_.end(), sum) - sortedSums_.begin());
    // When the query's sum exceeds every entry's sum, the start is clamped to the last entry.
    std::size_t best = order_[std::min<std::size_t>(static_cast<std::size_t>(start), order_.size() - 1)];
    double bestDistance = distance(q, palette_[best]);
    const auto n = static_cast<std::ptrdiff_t>(order_.size());
    for (std::ptrdiff_t up = start, down = start - 1; up < n || down >= 0;) {
      bool progressed = false;
      if (up < n) {
        const double gap = sortedSums_[static_cast<std::size_t>(up)] - sum;
        // With a gap of 40 the bound is 400, so an entry is ruled out once the best distance is
        // under 400. Sums only grow away from the start, so the first entry that fails ends that
        // direction.
        if (gap * gap / 4.0 <= bestDistance) {
          consider(q, order_[static_cast<std::size_t>(up)], best, bestDistance);
          ++up;
          progressed = true;
        } else {
          up = n;
        }
      }
      if (down >= 0) {
        const double gap = sum - sortedSums_[static_cast<std::size_t>(down)];
        if (gap * gap / 4.0 <= bestDistance) {
          consider(q, order_[static_cast<std::size_t>(down)], best, bestDistance);
          --down;
          progressed = true;
        } else {
          down = -1;
        }
      }
      if (!progressed) {
        break;
      }
    }
    return best;
  }

private:
  static double distance(const Vec4& a, const Vec4& b) {
    double d = 0.0;
    for (int c = 0; c < 4; ++c) {
      d += (a[c] - b[c]) * (a[c] - b[c]);
    }
    return d;
  }
  void consider(const Vec4& q, std::size_t entry, std::size_t& best, double& bestDistance) const {
    const double d = distance(q, palette_[entry]);
    // Equal distances go to the lower index, so the answer does not depend on the order of the
    // walk.
    if (d < bestDistance || (d == bestDistance && entry < best)) {
      best = entry;
      bestDistance = d;
    }
  }

  const std::vector<Vec4>& palette_;
  std::vector<std::size_t> order_;
  std::vector<double> sums_, sortedSums_;
};

void refine(const std::vector<Colour>& colours, std::vector<Vec4>& palette, int rounds) {
  for (int round = 0; round < rounds; ++round) {
    const NearestEntry nearest(palette);
    std::vector<Vec4> sums(palette.size(), Vec4{});
    std::vector<double> weights(palette.size(), 0.0);
    for (const Colour& colour : colours) {
      const std::size_t k = nearest(colour.value);
      weights[k] += colour.count;
      for (int c = 0; c < 4; ++c) {
        sums[k][c] += double(colour.count) * channel(colour.value, c);
      }
    }
    for (std::size_t k = 0; k < palette.size(); ++k) {
      // An entry that no colour chose keeps its place.
      if (weights[k] > 0.0) {
        for (int c = 0; c < 4; ++c) {
          palette[k][c] = sums[k][c] / weights[k];
        }
      }
    }
  }
}

// Rounds fitted premultiplied means to stored straight entries: distinct, translucent ones first.
std::vector<Rgba> storedPalette(const std::vector<Vec4>& fitted) {
  std::vector<Rgba> entries;
  for (const Vec4& m : fitted) {
    auto byte = [](double v) { return static_cast<std::uint8_t>(std::clamp(std::lround(v), 0L, 255L)); };
    const std::uint8_t a = byte(m[3]);
    // Colour channels are capped at alpha, so the rounded value is a valid premultiplied colour
    // before straightened is applied.
    const Rgba p{std::min(byte(m[0]), a), std::min(byte(m[1]), a), std::min(byte(m[2]), a), a};
    entries.push_back(straightened(p));
  }
  auto order = [](const Rgba& x, const Rgba& y) {
    return std::tuple(x.a, x.r, x.g, x.b) < std::tuple(y.a, y.r, y.g, y.b);
  };
  // Sorting by alpha first puts every translucent entry ahead of the opaque ones. std::unique then
  // drops entries that rounded to the same value, so the palette can be shorter than `fitted`.
  std::sort(entries.begin(), entries.end(), order);
  entries.erase(std::unique(entries.begin(), entries.end()), entries.end());
  return entries;
}

} // namespace

IndexedImage quantise(const RgbaImage& image, int maxColours) {
  // Indices are single bytes, so a palette can hold at most 256 entries.
  if (maxColours < 2 || maxColours > 256) {
    throw std::invalid_argument("a palette holds 2 to 256 colours");
  }
  std::vector<Colour> colours = distinctColours(image);
  std::vector<Vec4> fitted;
  if (colours.size() <= static_cast<std::size_t>(maxColours)) {
    for (const Colour& c : colours) {
      fitted.push_back({double(c.value.r), double(c.value.g), double(c.value.b), double(c.value.a)});
    }
  } else {
    fitted = medianCut(colours, maxColours);
    refine(colours, fitted, 4);
  }

  IndexedImage out;
  out.width = image.width;
  out.height = image.height;
  out.palette = storedPalette(fitted);

  // Map against what each stored entry decodes to, so rounding is accounted for.
  std::vector<Vec4> shown;
  for (const Rgba& entry : out.palette) {
    const Rgba p = premultiplied(entry);
    shown.push_back({double(p.r), double(p.g), double(p.b), double(p.a)});
  }
  const NearestEntry nearest(shown);
  // medianCut reordered `colours`, so they are sorted by key again for the binary search below.
  std::sort(colours.begin(), colours.end(),
            [](const Colour& a, const Colour& b) { return keyOf(a.value) < keyOf(b.value); });
  std::vector<std::uint32_t> keys(colours.size());
  std::vector<std::uint8_t> indexOfColour(colours.size());
  for (std::size_t i = 0; i < colours.size(); ++i) {
    keys[i] = keyOf(colours[i].value);
    // The palette has at most maxColours, and so at most 256, entries, so each index fits in a
    // byte.
    indexOfColour[i] = static_cast<std::uint8_t>(nearest(colours[i].value));
  }
  out.indices.resize(image.pixels.size());
  for (std::size_t i = 0; i < image.pixels.size(); ++i) {
    // Every pixel's key is among `keys`, so lower_bound lands on that pixel's exact colour.
    const auto at = std::lower_bound(keys.begin(), keys.end(), keyOf(image.pixels[i])) - keys.begin();
    out.indices[i] = indexOfColour[static_cast<std::size_t>(at)];
  }
  return out;
}

RgbaImage expand(const IndexedImage& image) {
  RgbaImage out(image.width, image.height);
  for (std::size_t i = 0; i < image.indices.size(); ++i) {
    out.pixels[i] = premultiplied(image.palette[image.indices[i]]);
  }
  return out;
}

} // namespace orvel::artwork
