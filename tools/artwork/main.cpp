// orvel-artwork: draws the editor's bitmaps.
//   orvel-artwork --out resources                 writes the nine PNGs
//   orvel-artwork --preview panel.png [--frame N]  the whole panel at 1x, new-instance frames or frame N
// Exit status: 0 done, 1 fonts missing or a file not written, other non-zero for a bad command line.
#include "tools/artwork/Bitmaps.h"
#include "tools/artwork/Fonts.h"
#include "tools/artwork/PngFile.h"
#include "tools/artwork/Preview.h"

#include <CLI/CLI.hpp>

#include <exception>
#include <filesystem>
#include <iostream>
#include <optional>
#include <vector>

namespace {

constexpr const char* kDebianRobotoFolder = "/usr/share/fonts/truetype/roboto/unhinted/RobotoTTF";

} // namespace

int main(int argc, char** argv) {
  CLI::App app{"Draws the editor's bitmaps of Orvel"};
  std::filesystem::path out, preview, fonts = kDebianRobotoFolder;
  std::optional<int> frame;
  bool fullSize = false;
  app.add_option("--out", out, "Folder that receives the nine PNGs (created when missing)");
  auto* previewOption = app.add_option("--preview", preview, "Write the composed panel to this PNG");
  app.add_option("--frame", frame, "Show every control at this frame (1-based) instead of the defaults")
      ->check(CLI::PositiveNumber)
      ->needs(previewOption);
  app.add_flag("--full-size", fullSize, "Keep the preview at 2x")->needs(previewOption);
  app.add_option("--fonts", fonts, "Folder with Debian's Roboto TTF files")->check(CLI::ExistingDirectory);
  try {
    app.parse(argc, argv);
    if (out.empty() && preview.empty()) {
      throw CLI::RequiredError("--out or --preview");
    }
  } catch (const CLI::ParseError& e) {
    return app.exit(e);
  }

  try {
    const orvel::artwork::Fonts faces(fonts);
    std::vector<orvel::artwork::RenderedBitmap> rendered;
    for (const orvel::artwork::BitmapDesign& design : orvel::artwork::bitmapSpecs()) {
      rendered.push_back(orvel::artwork::renderBitmap(design, faces));
    }
    if (!out.empty()) {
      std::filesystem::create_directories(out);
      for (const orvel::artwork::RenderedBitmap& bitmap : rendered) {
        orvel::artwork::writeFile(out / bitmap.design->file(), bitmap.png);
      }
    }
    if (!preview.empty()) {
      const auto panel = orvel::artwork::composePanel(rendered, frame, !fullSize);
      orvel::artwork::writeFile(preview, orvel::artwork::encodeRgbaPng(panel));
    }
  } catch (const std::exception& e) {
    std::cerr << "orvel-artwork: " << e.what() << '\n';
    return 1;
  }
  return 0;
}
