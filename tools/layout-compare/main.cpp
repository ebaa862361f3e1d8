// Compares two pictures of the editor drawn by different back ends (the Windows one against the
// Linux one): the same pixel size, and the background and each of the twelve controls in the same
// place showing the same frame: orvel-layout-compare A.png B.png [--tolerance T] [--radius R].
// In each region the mean channel error (0 to 255) of the smoothed pictures in every tile of 8 by 8
// points must stay within T (default 15), and no shift of up to R pixels (default 6) may match the
// region better. Exits 0 when all match, 1 otherwise, 2 on bad input.
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "tools/layout-compare/LayoutComparison.h"

int main(int argc, char** argv) {
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  std::vector<std::string> files;
  double tolerance = 15.0;
  int radius = 6;
  try {
    for (size_t i = 0; i < arguments.size(); ++i) {
      if (arguments[i] == "--tolerance" && i + 1 < arguments.size())
        tolerance = std::stod(arguments[++i]);
      else if (arguments[i] == "--radius" && i + 1 < arguments.size())
        radius = std::stoi(arguments[++i]);
      else
        files.push_back(arguments[i]);
    }
  } catch (const std::exception&) {
    files.clear();
  }
  if (files.size() != 2 || radius < 0) {
    std::cerr << "usage: orvel-layout-compare A.png B.png [--tolerance T] [--radius R]\n";
    return 2;
  }
  const auto a = orvel::compare::ReadPng(files[0]);
  const auto b = orvel::compare::ReadPng(files[1]);
  if (!a || !b) {
    std::cerr << "orvel-layout-compare: cannot read \"" << (a ? files[1] : files[0]) << "\" as a PNG\n";
    return 2;
  }
  const orvel::compare::LayoutComparison result = orvel::compare::CompareLayouts(*a, *b, radius);
  if (result.regions.empty()) {
    std::cout << "the pictures differ in size or are no editor: " << a->width << " x " << a->height
              << " against " << b->width << " x " << b->height << "\n";
    return 1;
  }
  bool allMatch = true;
  std::cout << a->width << " x " << a->height << " pixels, " << result.pixelsPerPoint << " per point\n";
  for (const orvel::compare::RegionComparison& region : result.regions) {
    const bool matches = orvel::compare::RegionMatches(region, tolerance);
    allMatch = allMatch && matches;
    char line[200];
    std::snprintf(line, sizeof line,
                  "%-28s mean error %5.2f, worst tile %5.2f at %4d,%3d, best shift %+d,%+d (%5.2f)%s",
                  region.name.c_str(), region.meanError, region.worstTileError, region.worstTileX,
                  region.worstTileY, region.bestDx, region.bestDy, region.bestError,
                  matches ? "" : "  MISMATCH");
    std::cout << line << '\n';
  }
  return allMatch ? 0 : 1;
}
