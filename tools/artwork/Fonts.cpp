/*
 * Loads the three lettering faces through FreeType into cairo, and lays text out as unhinted glyph
 * runs with extra tracking. Fonts owns one cairo face per Face value, stored in enum order. layOut
 * sets the face, size and font options on the given context, converts UTF-8 to glyphs, spaces them
 * by the tracking and measures their ink. addTextPath moves that run so its ink is centred on x
 * and then adds the outlines to the current path. textWidth only measures, but it still leaves the
 * font settings on the context.
 */
#include "tools/artwork/Fonts.h"

#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <stdexcept>
#include <string>
#include <vector>

namespace orvel::artwork {
namespace {

// Cairo may keep a face in its caches after we let go of it, so the FreeType face is released by
// Cairo itself, and the library stays for the life of the process.
FT_Library freeType() {
  // Initialised once on the first call. If FreeType fails to start, the exception escapes and no
  // library is stored.
  static FT_Library library = [] {
    FT_Library lib = nullptr;
    if (FT_Init_FreeType(&lib) != 0) {
      throw std::runtime_error("FreeType does not start");
    }
    return lib;
  }();
  return library;
}

// Only this object's address matters: it is the key under which each cairo face keeps its FreeType
// face.
const cairo_user_data_key_t kFaceKey{};

cairo_font_face_t* loadFace(const std::filesystem::path& file) {
  FT_Face ftFace = nullptr;
  if (FT_New_Face(freeType(), file.c_str(), 0, &ftFace) != 0) {
    throw std::runtime_error("cannot load the font " + file.string());
  }
  cairo_font_face_t* face = cairo_ft_font_face_create_for_ft_face(ftFace, 0);
  // Cairo calls this callback when it finally drops the face, and the callback frees the FreeType
  // face then.
  cairo_font_face_set_user_data(face, &kFaceKey, ftFace,
                                [](void* p) { FT_Done_Face(static_cast<FT_Face>(p)); });
  return face;
}

struct Glyphs {
  std::vector<cairo_glyph_t> glyphs;
  cairo_text_extents_t ink{};
};

// Outline-exact, unhinted glyph positions: the panel must come out the same at any size.
Glyphs layOut(cairo_t* cr, const Fonts& fonts, const TextStyle& style, std::string_view text) {
  cairo_set_font_face(cr, fonts.face(style.face));
  cairo_set_font_size(cr, style.size);
  cairo_font_options_t* options = cairo_font_options_create();
  cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
  cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
  cairo_set_font_options(cr, options);
  cairo_font_options_destroy(options);

  cairo_glyph_t* raw = nullptr;
  int count = 0;
  cairo_scaled_font_t* font = cairo_get_scaled_font(cr);
  // Glyphs are laid out from origin 0, 0, and addTextPath moves them into place afterwards.
  if (cairo_scaled_font_text_to_glyphs(font, 0.0, 0.0, text.data(), static_cast<int>(text.size()), &raw,
                                       &count, nullptr, nullptr, nullptr) != CAIRO_STATUS_SUCCESS) {
    throw std::runtime_error("text is not UTF-8: " + std::string(text));
  }
  Glyphs out;
  out.glyphs.assign(raw, raw + count);
  cairo_glyph_free(raw);
  for (std::size_t i = 0; i < out.glyphs.size(); ++i) {
    // Glyph i is shifted by i times the tracking. For example, with 2.2 points of tracking the
    // fifth glyph moves 8.8 points, and the ink extents are measured after this spacing.
    out.glyphs[i].x += style.tracking * static_cast<double>(i);
  }
  cairo_glyph_extents(cr, out.glyphs.data(), static_cast<int>(out.glyphs.size()), &out.ink);
  return out;
}

} // namespace

Fonts::Fonts(const std::filesystem::path& folder) {
  // The file order must match the Face enum (Medium, Bold, MediumItalic), because face() indexes
  // faces_ by the enum value.
  const std::array<const char*, 3> files{"Roboto-Medium.ttf", "Roboto-Bold.ttf", "Roboto-MediumItalic.ttf"};
  for (std::size_t i = 0; i < files.size(); ++i) {
    try {
      faces_[i] = loadFace(folder / files[i]);
    } catch (...) {
      // Releases the faces loaded so far before rethrowing, so the caller gets the error naming
      // the file.
      for (cairo_font_face_t* face : faces_) {
        cairo_font_face_destroy(face);
      }
      throw;
    }
  }
}

Fonts::~Fonts() {
  for (cairo_font_face_t* face : faces_) {
    cairo_font_face_destroy(face);
  }
}

double addTextPath(cairo_t* cr, const Fonts& fonts, const TextStyle& style, std::string_view text, double x,
                   double y, Anchor anchor) {
  Glyphs laid = layOut(cr, fonts, style, text);
  // The run is moved so the centre of its ink lands on x. For example, with an x_bearing of 0.5
  // and a width of 40, the glyphs move by x - 20.5.
  const double dx = x - (laid.ink.x_bearing + laid.ink.width / 2.0);
  // With Baseline, y is used directly as the baseline. With Middle, the run moves so the vertical
  // centre of its ink sits on y.
  const double dy = anchor == Anchor::Baseline ? y : y - (laid.ink.y_bearing + laid.ink.height / 2.0);
  for (cairo_glyph_t& g : laid.glyphs) {
    g.x += dx;
    g.y += dy;
  }
  cairo_glyph_path(cr, laid.glyphs.data(), static_cast<int>(laid.glyphs.size()));
  return laid.ink.width;
}

double textWidth(cairo_t* cr, const Fonts& fonts, const TextStyle& style, std::string_view text) {
  // This runs the full layout to measure the text and adds nothing to the path.
  return layOut(cr, fonts, style, text).ink.width;
}

} // namespace orvel::artwork
