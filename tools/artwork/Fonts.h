#pragma once

#include <cairo.h>

#include <array>
#include <filesystem>
#include <string_view>

namespace orvel::artwork {

enum class Face { Medium, Bold, MediumItalic };

// The Roboto faces the panel is lettered in, loaded from Debian's font folder.
class Fonts {
public:
  // Throws std::runtime_error naming the first file that is missing or unreadable.
  explicit Fonts(const std::filesystem::path& folder);
  ~Fonts();
  Fonts(const Fonts&) = delete;
  Fonts& operator=(const Fonts&) = delete;

  cairo_font_face_t* face(Face f) const { return faces_[static_cast<std::size_t>(f)]; }

private:
  std::array<cairo_font_face_t*, 3> faces_{};
};

struct TextStyle {
  Face face = Face::Medium;
  double size = 8.0;     // points
  double tracking = 0.0; // extra points between letters
};

enum class Anchor {
  Baseline, // y is the baseline
  Middle    // y is the middle of the ink
};

// Adds the outline of `text` (UTF-8), centred on x, to the current path. Returns the ink width.
double addTextPath(cairo_t* cr, const Fonts& fonts, const TextStyle& style, std::string_view text, double x,
                   double y, Anchor anchor);

// The ink width of `text` in that style.
double textWidth(cairo_t* cr, const Fonts& fonts, const TextStyle& style, std::string_view text);

} // namespace orvel::artwork
